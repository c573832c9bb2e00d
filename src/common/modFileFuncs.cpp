/*
 * Cuts a path at its last slash and the remaining name at its first dot: "/a/b.c.wav" gives "/a/"
 * and "b".
 */
#include "common/modFileFuncs.h"

namespace sonveld {

namespace {
constexpr char kSeparator = '/';
}

std::string GetFolderPath(const std::string& path)
{
    const auto last = path.rfind(kSeparator);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string GetBaseName(const std::string& path)
{
    if (path.find('.') == std::string::npos)
        return {};
    const std::string name = path.substr(GetFolderPath(path).size());
    // Without a dot in the name, find gives npos and substr keeps it whole.
    return name.substr(0, name.find('.'));
}

}  // namespace sonveld
