#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Mci;
}

namespace mci_test {

// One overdub on a loopback rig: a click file plays on f0 while f1 records in the same format,
// as the transport sends it; then stop and save, and the take's clicks are matched to the file's.
struct ClickRun {
    uint32_t error = 0;                  // the first command that failed, 0 when none did
    std::vector<int64_t> played;         // click onsets in the file (samples)
    std::vector<int64_t> found;          // click onsets in the take
    std::vector<int64_t> offsets;        // take onset minus file onset, per click found
    double playToSoundMs = -1;           // from "play" until the device reports sound heard
};

ClickRun RunClickLoopback(platform::Mci& mci, const std::string& folder, int bitsPerSample, int rate);

}  // namespace mci_test
