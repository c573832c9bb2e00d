#pragma once

#include <string>

namespace platform {

// Opens a file for reading without ever waiting on it: a path that names a folder, a pipe, a device
// or a socket is refused (a pipe would hold the caller until someone writes to it). Gives the
// descriptor, or -1 with *error set to an errno value or kNotRegularFile.
int OpenRegularFile(const std::string& path, int* error);

}  // namespace platform
