#pragma once

#include <cstddef>
#include <string>

#include "common/TrackFiles.h"
#include "platform/files/ReplaceFile.h"
#include "processing/TrackBuffer.h"

namespace sonveld {

class Program;

// A message box with the error icon and the program's title.
void TellError(Program& program, const std::string& text);

// Loads the four track files; when one cannot be processed, tells the user why and gives back false.
bool LoadProcessingTracks(Program& program, const TrackFiles& paths, Tracks& tracks);

// A file image written to its file while it is being made, so that the disk need not wait for the
// work: the bytes that are final go as soon as they are told, the rest at the end, and the file
// takes the target's place only whole (as platform::ReplaceFile).
class ImageWriter {
public:
    ImageWriter(const std::string& path, const Bytes& image) : file_(path), image_(image) {}
    // Bytes 0 to bytes - 1 of the image will not change again.
    void Final(size_t bytes);
    // The rest of the image, then the file in the target's place. On failure, why.
    bool Finish(std::string& error);

private:
    platform::ReplaceFile file_;
    const Bytes& image_;
    size_t written_ = 0;
};

}  // namespace sonveld
