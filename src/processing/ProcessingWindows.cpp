/*
 * Brings loading failures to the user: the text LoadTracks gives back goes through TellError into
 * a message box.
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
    // No refusal means success; after false, tracks may be partly filled.
    return !refusal;
}

}  // namespace sonveld
