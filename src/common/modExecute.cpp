/*
 * Hands the target unchanged to the shell service's Open.
 */
#include "common/modExecute.h"

#include "platform/shell/Shell.h"

namespace sonveld {

void ShellOpen(platform::Shell& shell, const std::string& target) { shell.Open(target); }

}  // namespace sonveld
