/*
 * Drives the recorder's main window and its new-record dialog by clicks and keys, and checks what
 * reaches the record file, the message boxes and the media control. The fakes stand between the
 * program and the outside: answers are queued in fakes.dialogs before a click, and the requests,
 * boxes and mci.commands are read back after it. Windows that open during a click are handled by a
 * callback set with WhenWindowShows before that click. Expected record files are built with
 * FormatRecordInfo, so byte comparisons cover path, order and quality together. The last two tests
 * put a real MciSystem on a virtual sound device in place of the fake, to see the track files
 * themselves.
 */
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <map>

#include <cerrno>

#include "RecordFixture.h"
#include "platform/files/FileErrors.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/VirtualAudio.h"
#include "recorder/QualityTable.h"
#include "recorder/frmMsg.h"
#include "recorder/frmNewProject.h"

namespace {

using namespace record_testing;
using platform::MsgIcon;
using sonveld::kModeMute;
using sonveld::kModePlay;
using sonveld::kModeRecord;

using RecordFiles = RecordWindow;

// Picks a row of a drop-down list as a user does: opens it with F4, moves with the arrow keys and
// takes the row with Return.
void Pick(platform::toolkit::ChoiceList& list, int row)
{
    // The choice goes through key events because SetListIndex counts as a change from code, which
    // writes nothing to the record file.
    QTest::keyClick(&list, Qt::Key_F4);
    QAbstractItemView* popup = list.view();
    ASSERT_TRUE(popup->isVisible());
    // One key goes out for each row between the current one and the target: from 1 to 4 that is
    // Down three times, from 5 to 0 Up five times. If the row is already current, no arrow is sent
    // and Return takes the same row again.
    for (int at = list.currentIndex(); at != row; at += row > at ? 1 : -1)
        QTest::keyClick(popup, row > at ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Return);
    // The closed list shows that Return was taken as a choice. The ASSERT above leaves only this
    // helper, not the test that called it.
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(RecordFiles, OpenTakesTheRecordAsItIsAndWritesNothing)
{
    // Two tracks leave play mode first, so that four play modes afterwards show that opening a
    // record resets them.
    Ui().cmbTrackMode[1]->SetListIndex(kModeRecord);
    Ui().cmbTrackMode[3]->SetListIndex(kModeMute);
    const std::string snv = In("曲.snv");
    const std::string text = "written elsewhere\r\n/a/曲0.wav\r\n/a/曲1.wav\r\n/a/曲2.wav\r\n/a/曲3.wav\r\n5\r\n";
    WriteFile(snv, text);
    fakes.dialogs.fileAnswers = {snv};
    Ui().Command1->click();

    ASSERT_EQ(fakes.dialogs.fileRequests.size(), 1u);
    const auto& request = fakes.dialogs.fileRequests[0];
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "ファイルを開く");
    EXPECT_EQ(request.filters, (decltype(request.filters){{"Sonveld Record Info (*.snv)", "*.snv"}}));
    EXPECT_TRUE(main->recordOpen);
    EXPECT_EQ(main->recordPath, snv);
    EXPECT_EQ(main->TrackFiles, (sonveld::TrackFiles{"/a/曲0.wav", "/a/曲1.wav", "/a/曲2.wav", "/a/曲3.wav"}));
    EXPECT_EQ(Modes(), (std::vector<int>{kModePlay, kModePlay, kModePlay, kModePlay}));
    EXPECT_EQ(Ui().cmbQuality->ListIndex(), 5);
    EXPECT_EQ(Contents(snv), text);  // missing track files do not matter, and nothing is written
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(RecordFiles, CancelOrAFileOutsideTheLimitChangesNothing)
{
    const std::string open = OpenRecord("song", 3);
    // A successful open would put this track back to play, so the mode kept here shows that a
    // refused file leaves the window alone.
    Ui().cmbTrackMode[2]->SetListIndex(kModeRecord);
    const auto before = main->TrackFiles;
    const std::string openText = Contents(open);

    const std::pair<const char*, std::string> bad[] = {
        {"few.snv", "\r\n/x0.wav\r\n/x1.wav\r\n"},
        {"quality.snv", "\r\n/x0.wav\r\n/x1.wav\r\n/x2.wav\r\n/x3.wav\r\n 9 \r\n"},
        {"empty6.snv", "\r\n/x0.wav\r\n/x1.wav\r\n/x2.wav\r\n/x3.wav\r\n\r\n"},
    };
    // The answers are used in the order they are queued: the empty one is the cancel, then come
    // the three bad files and last the missing one.
    fakes.dialogs.fileAnswers = {""};
    for (const auto& [name, text] : bad) {
        WriteFile(In(name), text);
        fakes.dialogs.fileAnswers.push_back(In(name));
    }
    fakes.dialogs.fileAnswers.push_back(In("missing.snv"));
    // Five clicks for five answers. The cancel shows no box, so box k belongs to bad[k] and box 3
    // to the missing file.
    for (size_t k = 0; k < 5; ++k)
        Ui().Command1->click();

    ASSERT_EQ(fakes.dialogs.boxes.size(), 4u);  // the cancel says nothing
    for (size_t k = 0; k < 3; ++k) {
        const auto& box = fakes.dialogs.boxes[k];
        EXPECT_NE(box.text.find(In(bad[k].first)), std::string::npos) << box.text;
        // Searching backwards from position 0 can match only at the very start, so the result 0
        // means that the text begins with this sentence.
        EXPECT_EQ(box.text.rfind("レコードファイルを開けませんでした。", 0), 0u) << box.text;
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(Contents(In(bad[k].first)), bad[k].second);
    }
    EXPECT_NE(fakes.dialogs.boxes[3].text.find(platform::FileErrorReason(ENOENT)), std::string::npos);
    EXPECT_EQ(main->recordPath, open);
    EXPECT_EQ(main->TrackFiles, before);
    EXPECT_EQ(Ui().cmbQuality->ListIndex(), 3);
    EXPECT_EQ(Modes(), (std::vector<int>{kModePlay, kModePlay, kModeRecord, kModePlay}));
    EXPECT_EQ(Contents(open), openText);
}

TEST_F(RecordFiles, OnlyTheUsersQualityChangeRewritesTheRecord)
{
    // No record open: the choice alone changes.
    Pick(*Ui().cmbQuality, 2);
    // The folder is still empty, so a choice made with no record open creates no file.
    EXPECT_TRUE(QDir(records.path()).isEmpty());

    const std::string snv = OpenRecord("song", 1, "a first line");
    const std::string opened = Contents(snv);
    Ui().cmbQuality->SetListIndex(4);  // from code: nothing written
    EXPECT_EQ(Contents(snv), opened);

    Pick(*Ui().cmbQuality, 5);
    EXPECT_EQ(Contents(snv), sonveld::FormatRecordInfo({main->TrackFiles, 5}));  // six lines, line 1 empty
    // OpenRecord gave each track file a short text of its own. Finding it unchanged shows that a
    // new quality goes into the record file and leaves existing takes as they are.
    for (int i = 0; i < sonveld::kTrackCount; ++i)
        EXPECT_EQ(Contents(main->TrackFiles[i]), "take " + std::to_string(i));
    EXPECT_TRUE(fakes.dialogs.boxes.empty());

    // A record file that can no longer be written: the user is told which.
    main->recordPath = In("gone/song.snv");
    // The folder "gone" does not exist, so the write fails. The row must differ from the 5 chosen
    // before, since picking the row already shown tries no write.
    Pick(*Ui().cmbQuality, 0);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(In("gone/song.snv")), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].text.rfind("レコードファイルを保存できませんでした。", 0), 0u);
}

TEST_F(RecordFiles, PickingTheQualityAlreadyShownWritesNothing)
{
    const std::string snv = OpenRecord("song", 1, "a first line");
    const std::string opened = Contents(snv);
    Pick(*Ui().cmbQuality, 1);
    EXPECT_EQ(Contents(snv), opened);
    chmod(snv.c_str(), 0444);  // nor is a read-only record refused for a choice that changed nothing
    Pick(*Ui().cmbQuality, 1);
    EXPECT_EQ(Contents(snv), opened);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// The list moves to the new row before the write is tried, so a failed write has to move it back.
// Otherwise the window and the record file would disagree about the quality.
TEST_F(RecordFiles, AFailedQualityRewriteShowsTheQualityTheFileHolds)
{
    const std::string snv = OpenRecord("song", 1);
    const std::string opened = Contents(snv);
    chmod(snv.c_str(), 0444);
    Pick(*Ui().cmbQuality, 4);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(Ui().cmbQuality->ListIndex(), 1);
    EXPECT_EQ(Contents(snv), opened);

    // The next take is made in the quality that the record file holds and the list shows.
    Ui().cmbTrackMode[2]->SetListIndex(kModeRecord);
    // Cleared so that the search below sees only the commands of this take.
    mci.commands.clear();
    Ui().cmdRec->click();
    Ui().cmdStop->click();
    // Alias f2 is the track at index 2, the one set to record. The format must be that of quality
    // 1; if the refused 4 had stuck, this exact text would not be found.
    EXPECT_NE(std::find(mci.commands.begin(), mci.commands.end(),
                        "set f2 TIME FORMAT MS " + sonveld::MciFormatOf(1)),
              mci.commands.end());
}

// ---- The new-record dialog and the record it makes

using NewRecord = RecordWindow;

// The commands that make one track file, in the order in which they must be sent: a new recording
// is opened, given its format, started, stopped at once, saved and closed. They are compared as
// exact text, so letter case counts: SET is in capitals here, while a take sends it in small
// letters. The file name is expected with its slashes already doubled.
std::vector<std::string> CommandsFor(int i, const std::string& format, const std::string& doubledFile)
{
    const std::string f = "f" + std::to_string(i);
    return {"open new type waveaudio alias " + f, "SET " + f + " TIME FORMAT MS " + format, "record " + f,
            "stop " + f, "save " + f + " \"" + doubledFile + "\"", "close " + f};
}

TEST_F(NewRecord, TheDialogMakesTheRecordAndReportsIt)
{
    // The record open before has quality 5, and the new one gets 3, so a quality left over from
    // the old record would show.
    const std::string other = OpenRecord("old", 5);
    const std::string otherText = Contents(other);
    for (const std::string& track : main->TrackFiles)
        mci.fileLengths[track] = 100000;
    Ui().cmdPlay->click();  // a play of 12.5 s, whose time the new record leaves shown
    fakes.clock.AdvanceSeconds(12.5);
    // The fake clock moves without real time passing, so the timer's signal is raised by hand to
    // make the window take up the 12.5 s.
    QMetaObject::invokeMethod(Ui().Timer1, "timeout");
    Ui().cmdStop->click();
    mci.commands.clear();
    const std::string snv = In("新曲.snv");
    fakes.dialogs.fileAnswers = {snv};
    std::string report;
    bool emptyRefused = false;
    // Set before the click on Command2, because the dialog runs inside that click and the code
    // after it continues only when the dialog has closed.
    WhenWindowShows("新しいレコード", [&](QWidget& window) {
        auto& ui = program->NewProject().Controls();
        EXPECT_EQ(window.size(), QSize(480, 206));
        EXPECT_EQ(ui.lblPath->text(), "");
        EXPECT_EQ(ui.lstQuality->count(), 6);
        EXPECT_EQ(ui.lstQuality->ListIndex(), 0);
        EXPECT_EQ(ui.lstQuality->item(0)->text(), "8Bit 44.100kHz");
        // With no path chosen, OK must show one box and leave the dialog open, so that the user
        // can go on and choose a path.
        ui.cmdOK->click();  // no path yet
        emptyRefused = fakes.dialogs.boxes.size() == 1 && fakes.dialogs.boxes[0].text == "レコードファイル名を選んでください" &&
                       program->NewProject().IsLoaded();
        ui.cmdRef->click();
        EXPECT_EQ(ui.lblPath->text().toStdString(), snv);
        ui.lstQuality->setCurrentRow(3);
        // The report window opens while OK is being handled, so its callback has to be in place
        // before the second click.
        WhenWindowShows("Sonveld", [&](QWidget&) {
            report = program->Msg().Text();
            program->Msg().Controls().Command1->click();
        });
        ui.cmdOK->click();
    });
    Ui().Command2->click();

    EXPECT_TRUE(emptyRefused);
    EXPECT_FALSE(program->NewProject().IsLoaded());
    const auto& request = fakes.dialogs.fileRequests.back();
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, "ファイルを名前を付けて保存する");
    EXPECT_EQ(request.filters, (decltype(request.filters){{"レコードファイル(*.snv)", "*.snv"}}));

    const std::string folder = records.path().toStdString() + "/";
    std::string doubled;
    // Only the separators are doubled, so "/tmp/x/" becomes "//tmp//x//". The file name is added
    // afterwards, as it holds no slash.
    for (char c : folder)
        doubled += c == '/' ? std::string("//") : std::string(1, c);
    std::vector<std::string> expected;
    sonveld::TrackFiles tracks;
    // Each track is finished before the next one is opened, which gives four runs of six commands,
    // 24 in all. The old record's commands were cleared above, so nothing else may be in the list.
    for (int i = 0; i < 4; ++i) {
        tracks[i] = folder + "新曲" + std::to_string(i) + ".wav";
        const auto track = CommandsFor(i, sonveld::MciFormatOf(3), doubled + "新曲" + std::to_string(i) + ".wav");
        expected.insert(expected.end(), track.begin(), track.end());
    }
    EXPECT_EQ(mci.commands, expected);
    // Written out in full because the expected list is built with MciFormatOf itself and would not
    // show an error in it. For 16 bits and one channel the byte rate is 44100 * 1 * 16 / 8 =
    // 88200.
    EXPECT_EQ(mci.commands[1], "SET f0 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200");
    EXPECT_EQ(main->TrackFiles, tracks);
    EXPECT_EQ(Contents(snv), sonveld::FormatRecordInfo({tracks, 3}));
    EXPECT_EQ(report, "レコードファイルの新規作成\r\nトラック1:" + tracks[0] + "\r\nトラック2:" + tracks[1] +
                          "\r\nトラック3:" + tracks[2] + "\r\nトラック4:" + tracks[3] + "\r\nレコードファイル名:" + snv);
    EXPECT_TRUE(main->recordOpen);
    EXPECT_EQ(main->recordPath, snv);
    EXPECT_EQ(Ui().cmbQuality->ListIndex(), 3);
    EXPECT_EQ(Modes(), (std::vector<int>{kModePlay, kModePlay, kModePlay, kModePlay}));
    // Making a record does not set the time back: the 12.5 s of the play before it stay.
    EXPECT_EQ(main->transport().state().elapsedSeconds, 12.5f);
    EXPECT_EQ(Contents(other), otherText);  // the record open before, byte for byte
}

TEST_F(NewRecord, TheDialogsLayoutAndKeyboardOrder)
{
    auto& ui = program->NewProject().Controls();
    const std::pair<QWidget*, QRect> places[] = {
        {ui.Label1, {8, 8, 213, 17}},    {ui.lblPath, {8, 24, 429, 21}},     {ui.cmdRef, {440, 24, 29, 21}},
        {ui.Frame1, {8, 56, 465, 97}},   {ui.lstQuality, {12, 20, 441, 64}}, {ui.cmdOK, {143, 168, 93, 25}},
        {ui.cmdCancel, {244, 168, 93, 25}},
    };
    for (const auto& [widget, place] : places)
        EXPECT_EQ(widget->geometry(), place) << widget->metaObject()->className();
    // Follows Qt's focus chain to the next widget that the Tab key can reach, passing over those
    // without tab focus, such as labels. The chain is a ring, so the loop ends as long as one
    // widget in it takes tab focus. The step comes before the test, so the start widget is not
    // returned at once.
    auto nextTabStop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // The four stops make a full circle: browse button, Cancel, quality list, OK and back to the
    // browse button.
    EXPECT_EQ(nextTabStop(ui.cmdRef), ui.cmdCancel);
    EXPECT_EQ(nextTabStop(ui.cmdCancel), ui.lstQuality);
    EXPECT_EQ(nextTabStop(ui.lstQuality), ui.cmdOK);
    EXPECT_EQ(nextTabStop(ui.cmdOK), ui.cmdRef);
    EXPECT_EQ(program->NewProject().Window().windowTitle(), "新しいレコード");
    // The dialog was loaded by asking for its controls and never shown, so no button or close box
    // unloads it here.
    program->NewProject().Unload();
}

TEST_F(NewRecord, TheDialogStartsFreshAndKeepsWhatItShows)
{
    const std::string accepted = "/" + std::string(254, 'a');
    // The answers are a path of 255 characters, one of 256 and a cancel. After each of them the
    // label must show the first path, so neither a refusal nor a cancel clears an earlier choice.
    fakes.dialogs.fileAnswers = {accepted, "/" + std::string(255, 'b'), ""};
    std::vector<std::string> shown;
    WhenWindowShows("新しいレコード", [&](QWidget&) {
        auto& ui = program->NewProject().Controls();
        for (int k = 0; k < 3; ++k) {
            ui.cmdRef->click();
            shown.push_back(ui.lblPath->text().toStdString());
        }
        // Moves the list off its first row, so that row 0 on the next opening is a reset and not
        // just a list nobody touched.
        ui.lstQuality->setCurrentRow(4);
        ui.cmdCancel->click();
    });
    Ui().Command2->click();
    EXPECT_EQ(shown, (std::vector<std::string>(3, accepted)));  // 255 characters taken, 256 refused
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "ファイル名が長すぎます。\r\nファイルパスが長い場合には、違うフォルダを選んでください。");
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, MsgIcon::Critical);

    // The close box, on the next opening: nothing of the last one shows, and nothing is made.
    bool fresh = false;
    WhenWindowShows("新しいレコード", [&](QWidget& window) {
        auto& ui = program->NewProject().Controls();
        fresh = ui.lblPath->text().isEmpty() && ui.lstQuality->ListIndex() == 0;
        window.close();
    });
    Ui().Command2->click();
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(program->NewProject().IsLoaded());
    EXPECT_TRUE(mci.commands.empty());
    EXPECT_FALSE(main->recordOpen);
}

TEST_F(NewRecord, PathsThatCannotMakeARecordAreRefusedBeforeAnythingIsMade)
{
    // The save command puts the file name in quotes, so a quote within the path would end the name
    // too early. The second path lies in a folder that does not exist.
    const std::string paths[] = {In("say \"hi\".snv"), In("gone/song.snv")};
    for (const std::string& path : paths) {
        main->MakeNewProject(path, 0);
        ASSERT_FALSE(fakes.dialogs.boxes.empty());
        EXPECT_NE(fakes.dialogs.boxes.back().text.find(path), std::string::npos) << fakes.dialogs.boxes.back().text;
        EXPECT_EQ(fakes.dialogs.boxes.back().icon, MsgIcon::Critical);
    }
    EXPECT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_TRUE(mci.commands.empty());
    EXPECT_TRUE(QDir(records.path()).isEmpty());
    EXPECT_FALSE(main->recordOpen);
    // The window keeps the texts it shows when no record is open, in the path and in the track
    // names.
    EXPECT_EQ(main->recordPath, "ファイルが開かれていません");
    EXPECT_EQ(main->TrackFiles[0], "-Empty-");
    EXPECT_FALSE(program->Msg().IsLoaded());
}

TEST_F(NewRecord, ANameWithoutADotOfItsOwnNamesTheTracksAfterIt)
{
    // The only dot in this path belongs to the folder. Cutting the whole path at its last dot
    // would leave "my" and put the tracks beside the folder as my0.wav; the dot has to be looked
    // for in the file name alone.
    QDir(records.path()).mkdir("my.dir");
    const std::string snv = In("my.dir/song");
    // The report opens inside MakeNewProject, which goes on only when it is closed. The callback
    // is therefore set again before each call.
    WhenWindowShows("Sonveld", [&](QWidget& window) { window.close(); });
    main->MakeNewProject(snv, 2);
    EXPECT_EQ(main->TrackFiles[0], In("my.dir/song0.wav"));
    EXPECT_EQ(main->TrackFiles[3], In("my.dir/song3.wav"));
    EXPECT_EQ(Contents(snv), sonveld::FormatRecordInfo({main->TrackFiles, 2}));

    // No dot at all: still named after the record, never "0.wav".
    WhenWindowShows("Sonveld", [&](QWidget& window) { window.close(); });
    main->MakeNewProject(In("tune"), 2);
    EXPECT_EQ(main->TrackFiles[1], In("tune1.wav"));

    // A name that begins with its dot has an empty base name: the tracks are 0.wav to 3.wav.
    WhenWindowShows("Sonveld", [&](QWidget& window) { window.close(); });
    main->MakeNewProject(In(".snv"), 2);
    EXPECT_EQ(main->TrackFiles[0], In("0.wav"));
    EXPECT_EQ(main->TrackFiles[3], In("3.wav"));
}

// Through the real media control: a track file that cannot be made is told, with its reason, and
// the report does not claim it. What stands at the track's name stays.
TEST_F(NewRecord, TrackFilesThatCannotBeMadeAreToldAndNotClaimed)
{
    platform::mci::MciSystem real(std::make_unique<platform::mci::VirtualAudio>());
    fakes.platform.mci = &real;
    QString longName;
    // Each of these characters takes three bytes in UTF-8, so 83 of them make 249, and "ab" brings
    // the name to 251. With ".snv" it has 255 bytes, the usual limit for a file name; with "0.wav"
    // it has 256 and is refused.
    for (int k = 0; k < 83; ++k)
        longName += "曲";
    longName += "ab";  // 251 bytes: the record file's name fits, the tracks' names do not
    const std::string tooLong = "ファイル名が長すぎます。";
    struct Case {
        QString name;
        std::map<int, std::string> failing;  // track index, reason
    } cases[] = {
        {"song", {{1, "ファイルではなくフォルダです。"}, {2, "アクセスが許可されていません（読み取り専用のファイルか、書き込めないフォルダです）。"}}},
        {longName, {{0, tooLong}, {1, tooLong}, {2, tooLong}, {3, tooLong}}},
    };
    // A folder stands at the name of track index 1 and a read-only file at that of index 2.
    // Indexes 0 and 3 are free, so one failure must not keep the later tracks from being made.
    QDir(records.path()).mkdir("song1.wav");
    WriteFile(In("song2.wav"), "mine");
    chmod(In("song2.wav").c_str(), 0444);
    for (const Case& c : cases) {
        const std::string snv = In(c.name + ".snv");
        fakes.dialogs.boxes.clear();
        std::string report;
        WhenWindowShows("Sonveld", [&](QWidget& window) {
            report = program->Msg().Text();
            window.close();
        });
        main->MakeNewProject(snv, 0);
        sonveld::TrackFiles tracks;
        std::string expected = "レコードファイルの新規作成";
        for (int i = 0; i < 4; ++i) {
            tracks[i] = In(c.name + QString::number(i) + ".wav");
            // The report keeps a line for every track, but a failed one gets the failure text in
            // place of its path.
            expected += "\r\nトラック" + std::to_string(i + 1) + ":" + (c.failing.count(i) ? "作成できませんでした。" : tracks[i]);
        }
        EXPECT_EQ(report, expected + "\r\nレコードファイル名:" + snv);
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        const auto& box = fakes.dialogs.boxes[0];
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        for (int i = 0; i < 4; ++i) {
            const std::string told = "トラック" + std::to_string(i + 1) + ": " + tracks[i] + "\r\n";
            // Both sides are yes or no and must agree: a failed track has to be in the box with
            // its path and reason, and a track that was made must not appear there at all.
            EXPECT_EQ(box.text.find(told + (c.failing.count(i) ? c.failing.at(i) : "")) != std::string::npos,
                      c.failing.count(i) == 1)
                << box.text;
        }
        // The record file names all four tracks, including those that could not be made, and the
        // record becomes the open one.
        EXPECT_EQ(Contents(snv), sonveld::FormatRecordInfo({tracks, 0}));
        EXPECT_EQ(main->TrackFiles, tracks);
        EXPECT_EQ(main->recordPath, snv);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(In("song1.wav"))).isDir());
    EXPECT_EQ(Contents(In("song2.wav")), "mine");
    // 44 bytes are a wave header without samples, so the track after the two failed ones was
    // really made.
    EXPECT_EQ(Contents(In("song3.wav")).size(), 44u);
    // The MciSystem is a local of this test, so the platform must point at the fixture's fake
    // again before it goes away.
    fakes.platform.mci = &mci;
}

// Through the real media control on a virtual sound device: four canonical empty wave files.
TEST_F(NewRecord, TheTracksAreEmptyWaveFilesOfTheChosenQuality)
{
    platform::mci::MciSystem real(std::make_unique<platform::mci::VirtualAudio>());
    fakes.platform.mci = &real;
    for (int quality : {0, 4}) {
        const std::string snv = In(QString("q%1.snv").arg(quality));
        WhenWindowShows("Sonveld", [&](QWidget& window) { window.close(); });
        main->MakeNewProject(snv, quality);
        const auto& row = sonveld::QualityTable[quality];
        // With one channel, a sample frame is just the bytes of one sample: 1 for 8 bits, 2 for
        // 16.
        const int blockAlign = row.bitsPerSample / 8;
        for (const std::string& track : main->TrackFiles) {
            const std::string bytes = Contents(track);
            ASSERT_EQ(bytes.size(), 44u) << track;
            // Reads four bytes, lowest first: 44100 is stored as 44 AC 00 00 in hex. Each char
            // goes through uint8_t, since a signed char such as AC would otherwise spread its sign
            // over the higher bits. The size check above keeps all the reads in range.
            auto u32 = [&](size_t at) {
                return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                             static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
            };
            auto u16 = [&](size_t at) { return u32(at) & 0xffff; };
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 when there are no
            // samples.
            EXPECT_EQ(u32(4), 36u);
            EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
            EXPECT_EQ(u32(16), 16u);
            EXPECT_EQ(u16(20), 1u);  // PCM
            EXPECT_EQ(u16(22), 1u);  // mono
            EXPECT_EQ(u32(24), static_cast<uint32_t>(row.sampleRate));
            EXPECT_EQ(u32(28), static_cast<uint32_t>(row.sampleRate * blockAlign));
            EXPECT_EQ(u16(32), static_cast<uint32_t>(blockAlign));
            EXPECT_EQ(u16(34), static_cast<uint32_t>(row.bitsPerSample));
            EXPECT_EQ(bytes.substr(36, 4), "data");
            EXPECT_EQ(u32(40), 0u);
        }
        EXPECT_EQ(Contents(snv), sonveld::FormatRecordInfo({main->TrackFiles, quality}));
    }
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    fakes.platform.mci = &mci;
}

}  // namespace
