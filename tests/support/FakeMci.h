#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/mci/Mci.h"

namespace testing_support {

// A media control that keeps every command and plays by the test's word: files have the lengths
// the test gives them, played devices stand at `playedMs` (never past their length), and a save
// writes a small file unless its path is refused.
class FakeMci final : public platform::Mci {
public:
    std::vector<std::string> commands;
    std::map<std::string, long> fileLengths;  // paths that open, with their length in ms
    long playedMs = 0;
    bool soundAvailable = true;
    // The sound server has gone away: a device that sounded is "not ready", and nothing sounds.
    bool serverLost = false;
    std::set<std::string> refusedSavePaths;
    std::vector<std::string> saved;  // paths written by save

    uint32_t SendString(const std::string& command, char* returnString, uint32_t returnLength) override;
    void GetErrorString(uint32_t error, char* text, uint32_t length) override;

    // The commands sent since the last call, for one alias when given.
    std::vector<std::string> Take(const std::string& alias = {});

    static constexpr uint32_t kNoFile = 275, kUnknownAlias = 263, kNoDevice = 6, kCannotSave = 264;

private:
    struct Device {
        long length = 0;
        bool started = false;
        bool recording = false;
    };
    std::map<std::string, Device> devices_;
    size_t taken_ = 0;
};

}  // namespace testing_support
