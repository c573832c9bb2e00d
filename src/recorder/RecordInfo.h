#pragma once

#include <string>

#include "common/TrackFiles.h"

namespace sonveld {

// A record file (.snv): an empty line, the four track paths, then " N " with the quality index, each
// line ending in CR LF, in the locale's encoding. The quality line may be missing (quality 0).
struct RecordInfo {
    sonveld::TrackFiles trackFiles;
    int quality = 0;
};

struct RecordRead {
    bool ok = false;
    RecordInfo record;
    std::string message;  // why the file was refused, for the user
};

// Reads a record's text: at least five lines, and a sixth, when there is one, holding a whole
// number from 0 to 5 with or without blanks around it. Line 1 and lines after the sixth are ignored.
RecordRead ParseRecordInfo(const std::string& text);
std::string FormatRecordInfo(const RecordInfo& record);

RecordRead ReadRecordFile(const std::string& path);

// Replaces the file at path only once the whole new text is written. False with a message for the
// user when it cannot be written.
bool WriteRecordFile(const std::string& path, const RecordInfo& record, std::string* message);

}  // namespace sonveld
