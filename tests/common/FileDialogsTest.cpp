/*
 * Tests the open and save calls twice over: against a fake that records the requests and gives set
 * answers, and against the real Qt dialog. For the real one, Script stores the steps and starts a
 * timer, then Save or Open blocks in the dialog's own event loop, where the timer hands each step
 * the modal window on top. So Script must come before the call, and the steps must end by closing
 * the dialog, or the call does not return.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/modCMSave.h"
#include "common/modOPENFILE.h"
#include "platform/dialogs/Dialogs.h"
#include "support/Fakes.h"

namespace {

using namespace std::string_literals;
using platform::FileDialogRequest;
using testing_support::ScriptedDialogs;

TEST(FileDialogCalls, FilterTextBecomesTheDialogsEntries)
{
    ScriptedDialogs dialogs;
    // Three answers for four calls: the last call finds none left and gets the empty text of a
    // cancelled dialog.
    dialogs.fileAnswers = {"/rec/take.wav", "/rec/song.snv", "/rec/mix.ogg"};
    EXPECT_EQ(sonveld::ShowOpenDialog(dialogs, 0, "WAVE AUDIO FILE(*.wav)\0*.wav\0"s, "", "ファイルを開く"),
              "/rec/take.wav");
    EXPECT_EQ(sonveld::ShowSaveDialog(dialogs, 0, "レコードファイル(*.snv)\0*.snv"s, "/rec", "保存"), "/rec/song.snv");
    // Without the last NUL, and with a file title only.
    EXPECT_EQ(sonveld::ShowSaveDialog(dialogs, 1, "Wave\0*.wav;*.WAV\0Ogg\0*.ogg;*.OGG"s, "", "保存"), "mix.ogg");
    EXPECT_EQ(sonveld::ShowOpenDialog(dialogs, 0, "Record\0*.snv\0"s, "", "開く"), "");  // cancelled

    ASSERT_EQ(dialogs.fileRequests.size(), 4u);
    const FileDialogRequest& open = dialogs.fileRequests[0];
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::Open);
    // The NUL that ends the filter text adds no empty entry after the last pair.
    EXPECT_EQ(open.filters, (decltype(open.filters){{"WAVE AUDIO FILE(*.wav)", "*.wav"}}));
    EXPECT_EQ(open.title, "ファイルを開く");
    EXPECT_EQ(open.initialDir, "");
    const FileDialogRequest& save = dialogs.fileRequests[1];
    EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(save.filters, (decltype(save.filters){{"レコードファイル(*.snv)", "*.snv"}}));
    EXPECT_EQ(save.initialDir, "/rec");
    EXPECT_EQ(dialogs.fileRequests[2].filters,
              (decltype(save.filters){{"Wave", "*.wav;*.WAV"}, {"Ogg", "*.ogg;*.OGG"}}));
}

// The real dialog, answered as a user would: a name typed into its name field, then its accept.
class RealFileDialog : public ::testing::Test {
protected:
    QTemporaryDir folder;
    platform::QtDialogs dialogs;
    std::vector<QString> warnings;  // texts of the boxes the dialog asked from inside
    std::vector<std::function<void(QWidget&)>> steps_;
    std::unique_ptr<QTimer> poll_;

    std::string In(const QString& name) const { return QDir(folder.path()).filePath(name).toStdString(); }

    // Runs steps in turn, each once the dialog (or a box over it) is the active modal window.
    void Script(std::vector<std::function<void(QWidget&)>> steps)
    {
        steps_ = std::move(steps);
        // Replaces the timer of an earlier Script in the same test, so that two never run side by
        // side.
        poll_ = std::make_unique<QTimer>();
        poll_->setInterval(10);
        QObject::connect(poll_.get(), &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Ticks before the dialog is up are skipped, and the step waits for a later one.
            if (!modal || !modal->isVisible() || steps_.empty())
                return;
            // Copied first, since erasing its slot would destroy the function before it runs.
            auto step = steps_.front();
            steps_.erase(steps_.begin());
            step(*modal);
        });
        poll_->start();
    }
    static std::function<void(QWidget&)> Type(const QString& name)
    {
        return [name](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            // Finds the line edit by the object name it has in Qt's own dialog; a native one has
            // no such child.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            // Queued, since accept may open a warning box with its own event loop; called directly
            // it would not return to the timer, and the step that answers the box would not come.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        };
    }
    std::function<void(QWidget&)> Answer(QMessageBox::StandardButton button)
    {
        return [this, button](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            // Read before the click, which closes the box.
            warnings.push_back(box->text());
            box->button(button)->click();
        };
    }
    std::function<void(QWidget&)> CloseWarning() { return Answer(QMessageBox::Ok); }
    static std::function<void(QWidget&)> Cancel()
    {
        return [](QWidget& modal) {
            ASSERT_NE(qobject_cast<QFileDialog*>(&modal), nullptr);
            // Rejects once the step has returned; with the dialog as context the call is dropped
            // if the dialog goes first.
            QTimer::singleShot(0, &modal, [&modal] { static_cast<QFileDialog&>(modal).reject(); });
        };
    }
    std::string Save()
    {
        return sonveld::ShowSaveDialog(dialogs, 0, "レコードファイル(*.snv)\0*.snv"s, folder.path().toStdString(),
                                       "ファイルを名前を付けて保存する");
    }
    std::string Open()
    {
        return sonveld::ShowOpenDialog(dialogs, 0, "WAVE AUDIO FILE(*.wav)\0*.wav\0"s, folder.path().toStdString(),
                                       "ファイルを開く");
    }
    void MakeFile(const QString& name)
    {
        QFile file(QString::fromStdString(In(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(RealFileDialog, SaveAddsTheFiltersExtensionToANameTypedWithoutOne)
{
    // "song" takes the extension of the only entry, *.snv, while "other.snv" has one already and
    // gets no second.
    Script({Type("song")});
    EXPECT_EQ(Save(), In("song.snv"));
    Script({Type("other.snv")});
    EXPECT_EQ(Save(), In("other.snv"));
}

TEST_F(RealFileDialog, TheExtensionIsTheSelectedEntrys)
{
    Script({[](QWidget& modal) {
                auto* types = modal.findChild<QComboBox*>("fileTypeCombo");
                ASSERT_NE(types, nullptr);
                EXPECT_EQ(types->itemText(0), "Wave形式(*.wav)");
                // setCurrentIndex does not emit activated, the signal the dialog acts on when a
                // user picks an entry, so the next line sends it.
                types->setCurrentIndex(1);
                emit types->activated(1);
            },
            Type("mix")});
    EXPECT_EQ(sonveld::ShowSaveDialog(dialogs, 0, "Wave形式(*.wav)\0*.wav;*.WAV\0OggVorbis形式(*.ogg)\0*.ogg;*.OGG"s,
                                      folder.path().toStdString(), "ファイルを名前を付けて保存する"),
              In("mix.ogg"));
}

TEST_F(RealFileDialog, SaveAsksBeforeItReplacesAFile)
{
    MakeFile("old.snv");
    // No keeps the dialog open; Yes gives the path.
    Script({Type("old"), Answer(QMessageBox::No), Type("old"), Answer(QMessageBox::Yes)});
    EXPECT_EQ(Save(), In("old.snv"));
    // One box for each typed "old": the first was answered No.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(RealFileDialog, SaveRefusesAFolderThatDoesNotExist)
{
    // The warning leaves the dialog open, so Cancel is needed to end the call.
    Script({Type(QDir(folder.path()).filePath("missing/song")), CloseWarning(), Cancel()});
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(QDir(QDir(folder.path()).filePath("missing")).exists());
}

TEST_F(RealFileDialog, OpenGivesOnlyFilesThatExist)
{
    MakeFile("take.wav");
    Script({Type("none.wav"), CloseWarning(), Type("take.wav")});
    EXPECT_EQ(Open(), In("take.wav"));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(RealFileDialog, CancelGivesTheEmptyText)
{
    Script({Cancel()});
    EXPECT_EQ(Open(), "");
}

}  // namespace
