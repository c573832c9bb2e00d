#pragma once

#include <string>

namespace sonveld {

// Folders in which the program may not work: the root of drive C (written so, upper case) and any
// folder on the desktop.
bool InstallFolderNeedsWarning(const std::string& programFolder);

}  // namespace sonveld
