#pragma once

#include <string>

namespace platform {

// Not an errno value: the path names a pipe, a device or a socket, which is never read or written
// as a file.
constexpr int kNotRegularFile = -1;

// Why a file could not be used, in the user's words, for an errno value (or kNotRegularFile).
// The errors that files meet have their own sentence; any other gives its number.
std::string FileErrorReason(int error);

// The path on one line and the reason on the next, for the end of a message.
std::string FileErrorText(const std::string& path, int error);

}  // namespace platform
