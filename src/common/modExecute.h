#pragma once

#include <string>

namespace platform {
class Shell;
}

namespace sonveld {

// Opens a file or web address with the desktop's handler. A failure is not reported and nothing
// waits for the opened program.
void ShellOpen(platform::Shell& shell, const std::string& target);

}  // namespace sonveld
