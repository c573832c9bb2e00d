/*
 * Runs the file dialog shared with opening, asking for its save kind and passing the other
 * arguments on unchanged.
 */
#include "common/modCMSave.h"

#include "common/modOPENFILE.h"

namespace sonveld {

std::string ShowSaveDialog(platform::Dialogs& owner, int titleOnly, const std::string& filter,
                           const std::string& initialDir, const std::string& title)
{
    return ShowFileDialog(owner, platform::FileDialogRequest::Kind::Save, titleOnly, filter, initialDir, title);
}

}  // namespace sonveld
