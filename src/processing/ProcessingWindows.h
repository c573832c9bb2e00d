#pragma once

#include <string>

#include "common/TrackFiles.h"
#include "processing/TrackBuffer.h"

namespace sonveld {

class Program;

// A message box with the error icon and the program's title.
void TellError(Program& program, const std::string& text);

// Loads the four track files; when one cannot be processed, tells the user why and gives back false.
bool LoadProcessingTracks(Program& program, const TrackFiles& paths, Tracks& tracks);

}  // namespace sonveld
