/*
 * Provides the fixture for tests on record files: a shown main window on fake services, a
 * temporary folder and helpers to fill it. OpenRecord writes a record with its tracks and opens it
 * by way of the open button, as a user would. WhenWindowShows answers modal windows by polling and
 * has to be called before the step that opens the window, because that step blocks until the
 * window closes.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "platform/toolkit/ChoiceList.h"
#include "recorder/RecordInfo.h"
#include "recorder/frmMain.h"
#include "support/FakeMci.h"
#include "support/Fakes.h"

namespace record_testing {

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The main window, shown, with a folder for records and a media control that keeps the commands.
struct RecordWindow : ::testing::Test {
    // Members are destroyed in reverse order: the timers go first, then the program, and only then
    // the fakes it was using.
    testing_support::TestPlatform fakes;
    testing_support::FakeMci mci;
    QTemporaryDir records;
    std::unique_ptr<sonveld::Program> program;
    sonveld::frmMain* main = nullptr;
    std::vector<std::unique_ptr<QTimer>> polls;

    RecordWindow()
    {
        fakes.platform.mci = &mci;
        program = std::make_unique<sonveld::Program>(fakes.platform);
        main = &program->Main();
        main->Show();
    }
    sonveld::frmMain::Ui& Ui() { return main->Controls(); }
    std::string In(const QString& name) const { return QDir(records.path()).filePath(name).toStdString(); }

    // A record file with four track files of their own bytes; opened through the open command.
    std::string OpenRecord(const QString& name, int quality, const std::string& firstLine = "")
    {
        const std::string snv = In(name + ".snv");
        sonveld::TrackFiles tracks;
        for (int i = 0; i < sonveld::kTrackCount; ++i) {
            tracks[i] = In(name + QString::number(i) + ".wav");
            WriteFile(tracks[i], "take " + std::to_string(i));
        }
        WriteFile(snv, firstLine + sonveld::FormatRecordInfo({tracks, quality}));
        // The answer is queued first, since the click below asks for a file name at once.
        fakes.dialogs.fileAnswers.push_back(snv);
        Ui().Command1->click();
        return snv;
    }
    std::vector<int> Modes()
    {
        std::vector<int> modes;
        for (auto* mode : Ui().cmbTrackMode)
            modes.push_back(mode->ListIndex());
        return modes;
    }
    // Runs answer once a modal window with this title shows.
    void WhenWindowShows(const QString& title, std::function<void(QWidget&)> answer)
    {
        auto& poll = polls.emplace_back(std::make_unique<QTimer>());
        poll->setInterval(10);
        // The handler keeps the timer's own address, not the reference into polls: a handler may
        // arm another one, and the growing vector would move its elements.
        QTimer* timer = poll.get();
        QObject::connect(timer, &QTimer::timeout, [timer, title, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->windowTitle() == title) {
                // Stopped before answering, because the answer may open a further modal window
                // whose event loop would let this timer fire again and run the answer twice.
                timer->stop();
                answer(*modal);
            }
        });
        timer->start();
    }
};

}  // namespace record_testing
