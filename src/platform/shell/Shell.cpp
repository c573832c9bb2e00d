/*
 * Turns command lines into programs to start and hands them, with files and addresses, to the
 * desktop through Qt. StartCommandLine walks the candidates from MapCommandLine in order and stops
 * at the first that starts; an empty list makes it return false.
 */
#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace platform {

namespace {

const std::string kControlPanelPrefix = "rundll32.exe shell32.dll,Control_RunDLL ";

std::string Lower(std::string s)
{
    // std::tolower is undefined for negative values, so bytes above 127 must arrive as unsigned
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<ProgramStart> MapCommandLine(const std::string& commandLine)
{
    // Searching back from position 0 tests only the start of the line.
    if (Lower(commandLine).rfind(Lower(kControlPanelPrefix), 0) == 0) {
        const std::string applet = Lower(commandLine.substr(kControlPanelPrefix.size()));
        // The whole remainder must match, so an applet name followed by further parameters gives
        // no candidates.
        if (applet == "mmsys.cpl")
            return {{"pavucontrol", {}}, {"gnome-control-center", {"sound"}}, {"systemsettings", {"kcm_pulseaudio"}}};
        return {};
    }
    // Quotes have no special meaning here: a "b c" becomes three words, with the quote marks kept.
    std::istringstream words(commandLine);
    ProgramStart start;
    words >> start.program;
    for (std::string word; words >> word;)
        start.arguments.push_back(word);
    if (start.program.empty())
        return {};
    return {start};
}

bool StartCommandLine(Shell& shell, const std::string& commandLine, WindowStyle style)
{
    for (const ProgramStart& candidate : MapCommandLine(commandLine))
        if (shell.StartProgram(candidate.program, candidate.arguments, style))
            return true;
    return false;
}

void DesktopShell::Open(const std::string& target)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)));
}

// The window style cannot be imposed on another program's windows here; it opens as it chooses.
bool DesktopShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments, WindowStyle)
{
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args);
}

}  // namespace platform
