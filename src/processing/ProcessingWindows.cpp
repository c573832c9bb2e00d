/*
 * Reports load refusals in a message box and writes an image out in growing prefixes, with
 * written_ marking where the next write starts.
 */
#include "processing/ProcessingWindows.h"

#include "Program.h"
#include "platform/dialogs/Dialogs.h"

namespace sonveld {

void TellError(Program& program, const std::string& text)
{
    program.platform.dialogs->MessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                         platform::kProgramTitle);
}

bool LoadProcessingTracks(Program& program, const TrackFiles& paths, Tracks& tracks)
{
    const auto refusal = LoadTracks(paths, tracks);
    if (refusal)
        TellError(program, *refusal);
    return !refusal;
}

void ImageWriter::Final(size_t bytes)
{
    // A failed write leaves written_ alone, so the next call offers the same bytes again.
    if (bytes > written_ && file_.Write(image_.data() + written_, bytes - written_))
        written_ = bytes;
}

bool ImageWriter::Finish(std::string& error)
{
    // Commit runs only if the remaining bytes were written.
    if (file_.Write(image_.data() + written_, image_.size() - written_) && file_.Commit())
        return true;
    error = file_.Error();
    return false;
}

}  // namespace sonveld
