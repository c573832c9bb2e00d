#pragma once

#include <string>

namespace platform {

class Dialogs;
class Shell;
class Clock;
class SettingsStore;
class Mci;
class Internet;

// The services the system's forms and modules reach the desktop through. main() fills it with the
// real layers; tests put their own in. The pointers are not owned.
struct Platform {
    Dialogs* dialogs = nullptr;
    Shell* shell = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    Mci* mci = nullptr;
    Internet* internet = nullptr;
    // The running program's folder, without a trailing separator except at the root ("/").
    std::string programFolder;
};

}  // namespace platform
