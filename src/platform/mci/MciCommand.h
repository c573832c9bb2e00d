#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::mci {

// One command string, parsed. The forms:
//   open "path" alias A            open new type waveaudio alias A
//   set A time format ms|milliseconds [bitspersample N] [channels N] [samplespersec N] [bytespersec N]
//   status A length|position|mode  play A [from MS]       record A
//   stop A       save A "path"     close A
// Keywords and aliases in any letter case (aliases come back in lower case); a path quoted or a
// single word, with runs of '/' taken as one. Set items may stand in any order.
struct MciCommand {
    enum class Verb { OpenFile, OpenNew, Set, Status, Play, Record, Stop, Save, Close };
    enum class StatusItem { Length, Position, Mode };

    Verb verb = Verb::Close;
    std::string alias;
    std::string path;                          // OpenFile, Save
    StatusItem item = StatusItem::Length;      // Status
    std::optional<int64_t> fromMs;             // Play
    bool timeFormatMs = false;                 // Set
    std::optional<int> bitsPerSample, channels, samplesPerSec, bytesPerSec;  // Set
};

// kMciOk, or kMciBadCommand / kMciBadQuoting. A double quote anywhere but around a path is a
// quoting error, so a path that holds one can never pass as another command.
uint32_t ParseMciCommand(const std::string& text, MciCommand* command);

}  // namespace platform::mci
