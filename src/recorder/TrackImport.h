#pragma once

#include <string>

namespace platform {
class Dialogs;
}

namespace sonveld {

// The import into the track with this index: asks, lets the user choose a wave file and copies it
// over the track's file, then tells how it went. With no record open it only says so.
void ImportTrack(platform::Dialogs& dialogs, bool recordOpen, int index, const std::string& trackFile);

}  // namespace sonveld
