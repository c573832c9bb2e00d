#pragma once

#include <string>

namespace platform {
class Dialogs;
}

namespace sonveld {

// The save dialog, with the parameters of ShowOpenDialog. Gives only paths in folders that exist,
// asks before it replaces a file, and adds the selected filter's extension to a name typed without.
std::string ShowSaveDialog(platform::Dialogs& owner, int titleOnly, const std::string& filter,
                           const std::string& initialDir, const std::string& title);

}  // namespace sonveld
