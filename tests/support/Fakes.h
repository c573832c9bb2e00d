#pragma once

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/Shell.h"

class QWidget;

namespace testing_support {

// Answers every box and dialog from queues and keeps what was asked. An empty queue answers OK (or
// Yes), an empty text and no file.
class ScriptedDialogs final : public platform::Dialogs {
public:
    struct Box {
        std::string text;
        platform::MsgButtons buttons;
        platform::MsgIcon icon;
        std::string title;
    };
    std::vector<Box> boxes;
    std::vector<platform::FileDialogRequest> fileRequests;
    std::deque<platform::MsgResult> boxAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::string> fileAnswers;
    std::vector<std::string> inputPrompts;

    platform::MsgResult MessageBox(const std::string& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                   const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string AskFile(const platform::FileDialogRequest& request) override;
};

class RecordingShell final : public platform::Shell {
public:
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    bool startSucceeds = true;

    void Open(const std::string& target) override { opened.push_back(target); }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      platform::WindowStyle) override
    {
        started.emplace_back(program, arguments);
        return startSucceeds;
    }
};

class FixedClock final : public platform::Clock {
public:
    platform::LocalDateTime now{2006, 6, 15, 12, 0, 0, 0};
    platform::LocalDateTime Now() const override { return now; }
    void AdvanceSeconds(double seconds);
};

// A platform of fakes with a settings store in a folder of its own. Fields may be replaced.
struct TestPlatform {
    TestPlatform();
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock;
    std::unique_ptr<platform::IniSettingsStore> settings;
    platform::Platform platform;
};

// Calls answer with the next application-modal window once it shows (polled every 10 ms).
void WhenModalShows(std::function<void(QWidget&)> answer);

}  // namespace testing_support
