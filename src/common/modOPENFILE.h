#pragma once

#include <string>

#include "platform/dialogs/Dialogs.h"

namespace sonveld {

// The file dialogs take the filter as one text of description and pattern pairs, each followed by a
// NUL ("Wave (*.wav)\0*.wav\0"); the last NUL may be left out. They run modally over the active
// window, through the dialog service that stands for the owner window. titleOnly other than 0 gives
// the chosen file's name without its folder. Cancel or close gives the empty text.
std::string ShowFileDialog(platform::Dialogs& owner, platform::FileDialogRequest::Kind kind, int titleOnly,
                           const std::string& filter, const std::string& initialDir, const std::string& title);

// Gives only files that exist.
std::string ShowOpenDialog(platform::Dialogs& owner, int titleOnly, const std::string& filter,
                           const std::string& initialDir, const std::string& title);

}  // namespace sonveld
