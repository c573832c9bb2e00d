#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/TrackFiles.h"
#include "processing/FileMemory.h"

namespace sonveld {

// One track's wave file in memory. Sample k is fileBytes[dataOffset + k].
struct TrackBuffer {
    int32_t sampleRate = 0;
    int32_t channelCount = 0;
    int32_t bitsPerSample = 0;
    int32_t dataLength = 0;
    int32_t dataOffset = 0;
    Bytes fileBytes;
};

using Tracks = std::array<TrackBuffer, kTrackCount>;

// The four bytes at position as a little-endian value; empty when they do not all lie inside bytes
// or the value is 2^31 or more.
std::optional<int32_t> ReadDword(const Bytes& bytes, int32_t position);

// The one format the processing windows handle: mono, 8 bits, 44100 samples per second.
bool PassesFormatTest(const TrackBuffer& track);

// Shown when a track is not in that format.
extern const char* const kRefusalMessage;

// Reads the file whole into bytes. On failure, why, in the user's words.
bool ReadTrackFile(const std::string& path, Bytes& bytes, std::string& why);

// Takes the header values from fixed offsets and finds the first "data" in fileBytes. A data chunk
// that claims more than the file holds is cut to what it holds. On failure, why, in the user's words.
bool ExamineTrack(TrackBuffer& track, std::string& why);

// Reads the four files, then examines them in order and applies the format test. Empty when all
// four passed; otherwise the message for the user about the first track that did not.
std::optional<std::string> LoadTracks(const TrackFiles& paths, Tracks& tracks);

}  // namespace sonveld
