#pragma once

#include <string>
#include <vector>

namespace platform {

enum class WindowStyle { NormalFocus, MinimizedFocus, MinimizedNoFocus };

// Starting things on the desktop. Nothing started is awaited or watched.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address or a file with the desktop's handler for it.
    virtual void Open(const std::string& target) = 0;
    // Starts a program with its arguments, no shell between; false when it could not be started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              WindowStyle style) = 0;
};

struct ProgramStart {
    std::string program;
    std::vector<std::string> arguments;
};

// What a command line starts here, as candidates to try in order. A control panel applet given as
// "rundll32.exe shell32.dll,Control_RunDLL <applet>" maps to the desktop's settings programs for it
// (the sound settings for "Mmsys.cpl"); any other command line is split at blanks.
std::vector<ProgramStart> MapCommandLine(const std::string& commandLine);

// Starts the first candidate of MapCommandLine that can be started; false when none could.
bool StartCommandLine(Shell& shell, const std::string& commandLine, WindowStyle style);

class DesktopShell final : public Shell {
public:
    void Open(const std::string& target) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      WindowStyle style) override;
};

}  // namespace platform
