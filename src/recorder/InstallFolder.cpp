/*
 * Tests a folder path by exact match and by substring search.
 */
#include "recorder/InstallFolder.h"

namespace sonveld {

bool InstallFolderNeedsWarning(const std::string& programFolder)
{
    return programFolder == "C:\\" || programFolder.find("デスクトップ") != std::string::npos;
}

}  // namespace sonveld
