/*
 * Replaces the user, the clock and the settings location, so that windows can be tested
 * unattended. A dialog call is recorded first and then takes the next queued answer, or a default
 * when the queue is empty. TestPlatform gathers the fakes in one platform structure, and
 * WhenModalShows answers real modal windows, which do not go through the scripted dialogs.
 */
#include "support/Fakes.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace testing_support {

platform::MsgResult ScriptedDialogs::MessageBox(const std::string& text, platform::MsgButtons buttons,
                                                platform::MsgIcon icon, const std::string& title)
{
    boxes.push_back({text, buttons, icon, title});
    // The default is the agreeing answer, Yes or OK, so a test queues something only when it wants
    // another one.
    if (boxAnswers.empty())
        return buttons == platform::MsgButtons::YesNo ? platform::MsgResult::Yes : platform::MsgResult::OK;
    const auto answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

std::string ScriptedDialogs::InputBox(const std::string& prompt, const std::string&, const std::string&)
{
    inputPrompts.push_back(prompt);
    if (inputAnswers.empty())
        return {};
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::string ScriptedDialogs::AskFile(const platform::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // An empty name stands for a cancelled dialog.
    if (fileAnswers.empty())
        return {};
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

void FixedClock::AdvanceSeconds(double seconds)
{
    const double total = now.SecondsSinceMidnight() + seconds;
    // Rounding to whole milliseconds first keeps floating-point error out of the divisions below.
    // A total of 86401.3 s gives 86401300 ms, which is one day and a rest of 1300 ms, or
    // 00:00:01.300.
    const long long ms = std::llround(total * 1000.0);
    const long long dayMs = 24LL * 3600 * 1000;
    now.day += static_cast<int>(ms / dayMs);  // tests stay inside one month
    const long long rest = ms % dayMs;
    now.hour = static_cast<int>(rest / 3600000);
    now.minute = static_cast<int>(rest / 60000 % 60);
    now.second = static_cast<int>(rest / 1000 % 60);
    now.millisecond = static_cast<int>(rest % 1000);
}

// The settings file lies in the temporary folder, so folder has to be declared before settings in
// the class to exist by then.
TestPlatform::TestPlatform() : settings(std::make_unique<platform::IniSettingsStore>(folder.path().toStdString()))
{
    // The platform points at members of this object, which must therefore outlive every user of
    // the platform.
    platform.dialogs = &dialogs;
    platform.shell = &shell;
    platform.clock = &clock;
    platform.settings = settings.get();
    platform.programFolder = "/opt/sonveld";
}

void WhenModalShows(std::function<void(QWidget&)> answer)
{
    // On the heap because it outlives this call. It polls until a modal window is visible, so call
    // this before the step that opens the window and blocks.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            // Stopped before the answer runs, so that an event loop inside the answer cannot
            // trigger it twice. Deletion is deferred because this code runs from the timer's own
            // signal.
            poll->stop();
            poll->deleteLater();
            answer(*modal);
        }
    });
    poll->start();
}

}  // namespace testing_support
