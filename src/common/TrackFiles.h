#pragma once

#include <array>
#include <string>

namespace sonveld {

constexpr int kTrackCount = 4;

// The four track wave file paths of the open record, track 1 first.
using TrackFiles = std::array<std::string, kTrackCount>;

// A track's mode: the entry selected in its mode list.
enum TrackMode { kModePlay = 0, kModeRecord = 1, kModeMute = 2 };

// The four tracks' modes, track 1 first.
using TrackModes = std::array<int, kTrackCount>;

}  // namespace sonveld
