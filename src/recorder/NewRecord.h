#pragma once

#include <string>
#include <vector>

#include "recorder/RecordInfo.h"

namespace platform {
class Mci;
}

namespace sonveld {

struct NewRecord {
    bool made = false;  // false: nothing was made, for the reason in message
    RecordInfo record;
    std::vector<std::string> report;  // the lines that tell what was made
    std::string message;
    std::string trackErrors;  // the tracks whose files could not be made, and why; empty when none
};

// A new record at snvPath: its tracks lie in its folder, named after its base name and the track's
// index (song.snv: song0.wav to song3.wav).
RecordInfo NewRecordInfo(const std::string& snvPath, int quality);

// Makes a new record: the record file at snvPath, then its four empty track files in the quality's
// format beside it, through the media control.
NewRecord MakeRecordFiles(platform::Mci& mci, const std::string& snvPath, int quality);

}  // namespace sonveld
