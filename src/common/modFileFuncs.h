#pragma once

#include <string>

namespace sonveld {

// The folder of a path, up to and including its last separator; empty when it holds none.
std::string GetFolderPath(const std::string& path);

// The file name up to its first dot; empty when the path holds no dot or the name begins with one.
// A name without a dot of its own while a folder holds one gives the whole name, so that a record
// still names its tracks after it.
std::string GetBaseName(const std::string& path);

}  // namespace sonveld
