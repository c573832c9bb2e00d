#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Dialogs;
class Mci;
}  // namespace platform

namespace sonveld {

// The alias of track i (0 to 3): "f0" to "f3".
std::string TrackAlias(int track);

// A path as the commands that make, record or save a track hold it: every separator doubled.
std::string DoubledSeparators(const std::string& path);

// Sends a command with a reply buffer of 255 characters and looks at nothing but its result.
uint32_t MciDirectSend(platform::Mci& mci, const std::string& command);

// The reply to "status" alias item, sent like the direct send: no box; empty when it fails.
std::string MciDirectStatus(platform::Mci& mci, const std::string& alias, const std::string& item);

// Makes an empty wave file in the given format through a new device under the alias: open, set the
// format, record, stop, save at path (doubled), close. The result of the save.
uint32_t MciMakeEmptyWave(platform::Mci& mci, const std::string& alias, const std::string& format,
                          const std::string& path);

// Sends a command without a reply; true when the media control took it.
bool SendMciCommand(platform::Mci& mci, const std::string& command);

// Opens a wave file under an alias; the path goes in as it stands, between double quotes.
bool MciOpenFile(platform::Mci& mci, const std::string& path, const std::string& alias);

// Starts playing from the start.
bool MciPlayFromStart(platform::Mci& mci, const std::string& alias);

// Opens an empty wave device counting in milliseconds and recording in the given format.
void MciOpenNewWave(platform::Mci& mci, const std::string& alias, const std::string& format);

// Sends a command with a reply buffer of 255 characters. A failure shows the media control's text for
// it in a box; the reply is given back only for status queries. error, when given, receives the code.
std::string SendMciString(platform::Mci& mci, platform::Dialogs& dialogs, const std::string& command,
                          uint32_t* error = nullptr);

// The media control's text for an error code.
std::string MciErrorText(platform::Mci& mci, uint32_t error);

}  // namespace sonveld
