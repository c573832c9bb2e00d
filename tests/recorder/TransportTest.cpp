/*
 * Tests playing, recording and stopping by clicking the main window's buttons and reading what
 * reaches the media control. Most tests use FakeMci, whose play position is set by hand; the last
 * one runs the real MciSystem over a virtual sound device. A run starts with cmdPlay or cmdRec, is
 * followed by Timer1 while it lasts, and ends through cmdStop, by itself when a play is through,
 * or when the window closes. Lamps, enabled controls and track modes tell which state the window
 * is in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sndfile.h>

#include "../mci/WaveFiles.h"
#include "Program.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/VirtualAudio.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/frmMain.h"
#include "recorder/frmMsg.h"
#include "support/FakeMci.h"
#include "support/Fakes.h"

namespace {

using sonveld::frmMain;
using testing_support::FakeMci;
using testing_support::TestPlatform;
using testing_support::WhenModalShows;
using Lamps = std::array<bool, 3>;
using Strings = std::vector<std::string>;

// The values are indexes into the track mode lists, as SetModes passes them to SetListIndex, so
// they must follow the order of the list entries.
enum Mode { P = 0, R = 1, M = 2 };

// The order of the members matters: program works with fakes and mci, so it is declared after them
// and destroyed before them. main and ui point into program and are valid only after SetUp.
struct Transport : ::testing::Test {
    TestPlatform fakes;
    FakeMci mci;
    std::unique_ptr<sonveld::Program> program;
    frmMain* main = nullptr;
    frmMain::Ui* ui = nullptr;
    std::string folder;

    void SetUp() override
    {
        // Set before the program is built from the platform, so that construction and Show already
        // find this media control.
        fakes.platform.mci = &mci;
        program = std::make_unique<sonveld::Program>(fakes.platform);
        main = &program->Main();
        main->Show();
        ui = &main->Controls();
        folder = fakes.folder.path().toStdString();
    }

    // A record whose four tracks have these lengths in ms (a negative length: the file is missing).
    void OpenRecord(const std::array<long, 4>& lengths)
    {
        // Sets the window's fields directly, with no record file behind them and no track files on
        // disk: FakeMci opens a path when fileLengths holds it. A negative length adds no entry,
        // but it does not remove one left by an earlier call either.
        main->recordOpen = true;
        for (int i = 0; i < 4; ++i) {
            main->TrackFiles[i] = folder + "/song" + std::to_string(i) + ".wav";
            if (lengths[i] >= 0)
                mci.fileLengths[main->TrackFiles[i]] = lengths[i];
        }
    }
    void SetModes(const std::array<int, 4>& modes)
    {
        for (int i = 0; i < 4; ++i)
            ui->cmbTrackMode[i]->SetListIndex(modes[i]);
    }
    std::array<int, 4> Modes() const
    {
        std::array<int, 4> modes{};
        for (int i = 0; i < 4; ++i)
            modes[i] = ui->cmbTrackMode[i]->ListIndex();
        return modes;
    }
    // Running: the controls of a run; not running: those of the stopped state.
    void ExpectControls(bool running)
    {
        // Tracks 1 and 4 stand for all four in the lists below.
        EXPECT_EQ(ui->cmdStop->isEnabled(), running);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmdPlay, ui->cmdRec, ui->cmdMix, ui->cmdEffect,
                                                          ui->Command1, ui->Command2, ui->cmbTrackMode[0],
                                                          ui->cmbTrackMode[3], ui->cmdImportWAV[0], ui->cmdImportWAV[3]})
            EXPECT_EQ(w->isEnabled(), !running) << w->metaObject()->className();
        // Quality, configuration and version stay usable in both states.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmbQuality, ui->cmdConfig, ui->cmdVer})
            EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(ui->Timer1->isActive(), running);
    }
    // Runs the event loop for one interval and 40 ms of slack, enough for a timeout of Timer1 to
    // be handled.
    void Tick() { QTest::qWait(ui->Timer1->interval() + 40); }
};

TEST_F(Transport, PlayRunsEveryTrackButTheMutedAndTurnsRecordIntoPlay)
{
    OpenRecord({1000, 2000, 500, 0});
    SetModes({P, R, M, P});
    // Drops what was sent so far, so that the next Take holds the commands of this click alone.
    mci.Take();
    ui->cmdPlay->click();
    // Take moves past the commands of every alias, not just f1. The check for f2 below therefore
    // searches the full log.
    EXPECT_EQ(mci.Take("f1"), (Strings{"open \"" + main->TrackFiles[1] + "\" alias f1",
                                       "set f1 time format milliseconds", "Status f1 length", "play f1 from 0"}));
    EXPECT_EQ(std::count(mci.commands.begin(), mci.commands.end(), "play f2 from 0"), 0);
    EXPECT_EQ(main->TransportLamps, (Lamps{true, false, false}));
    ExpectControls(true);
    // Starting the play turns track 2 from R into P, while the muted track keeps its mode.
    EXPECT_EQ(Modes(), (std::array<int, 4>{P, P, M, P}));

    ui->cmdStop->click();
    const Strings stop = mci.Take();
    // The muted track has an open device too, so it is stopped and closed with the rest. All
    // devices stop before the first one closes.
    EXPECT_EQ(stop, (Strings{"stop f0", "stop f1", "stop f2", "stop f3", "close f0", "close f1", "close f2", "close f3"}));
    EXPECT_EQ(main->TransportLamps, (Lamps{false, false, true}));
    ExpectControls(false);
}

TEST_F(Transport, RecordPlaysPlayTracksAndSavesOnlyRecordTracks)
{
    OpenRecord({1000, 0, 0, 0});
    SetModes({P, R, M, R});
    ui->cmbQuality->SetListIndex(3);
    mci.Take();
    ui->cmdRec->click();
    const Strings sent = mci.Take();
    // A recording opens its play tracks with every separator doubled, so /a/b.wav is sent as
    // //a//b.wav. The play start in the test above sends the path unchanged.
    std::string expectedOpen0 = "open \"";
    for (char c : main->TrackFiles[0])
        expectedOpen0 += c == '/' ? std::string("//") : std::string(1, c);
    expectedOpen0 += "\" alias f0";
    // The muted track gets a new device and a format like the recording ones, but neither a play
    // nor a record command. The byte rate follows from the other values: 44100 samples of 2 bytes
    // on 1 channel make 88200 bytes a second.
    EXPECT_EQ(sent, (Strings{expectedOpen0, "open new type waveaudio alias f1",
                             "set f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200",
                             "open new type waveaudio alias f2",
                             "set f2 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200",
                             "open new type waveaudio alias f3",
                             "set f3 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200",
                             "play f0", "record f1", "record f3"}));
    EXPECT_EQ(main->TransportLamps, (Lamps{true, true, false}));
    ExpectControls(true);
    EXPECT_EQ(Modes(), (std::array<int, 4>{P, R, M, R}));
    Tick();  // a recording asks for no positions
    EXPECT_TRUE(ui->cmdStop->isEnabled());
    EXPECT_EQ(mci.Take().size(), 0u);

    ui->cmdStop->click();
    EXPECT_EQ(mci.saved, (Strings{main->TrackFiles[1], main->TrackFiles[3]}));  // the muted track is untouched
    // Tracks just recorded turn from R to P, so another click on cmdRec would not record over
    // these takes.
    EXPECT_EQ(Modes(), (std::array<int, 4>{P, P, M, P}));
    ExpectControls(false);
}

TEST_F(Transport, RefusedStartsChangeNothingButTellWhy)
{
    // The third case has neither an open record nor a track in R and expects the message about the
    // track, so a recording start checks the modes before the record.
    struct Case {
        bool open;
        std::array<int, 4> modes;
        bool record;
        const char* message;
        platform::MsgIcon icon;
    } cases[] = {
        {false, {P, P, P, P}, false, "レコードが開かれていません", platform::MsgIcon::None},
        {false, {P, R, P, P}, true, "レコードが開かれていません", platform::MsgIcon::None},
        {false, {P, P, M, P}, true, "「録音」モードのトラックがありません。", platform::MsgIcon::Information},
        {true, {P, P, M, P}, true, "「録音」モードのトラックがありません。", platform::MsgIcon::Information},
    };
    for (const Case& c : cases) {
        main->recordOpen = c.open;
        SetModes(c.modes);
        // One window serves all the cases, so boxes and commands of the case before are dropped
        // first.
        fakes.dialogs.boxes.clear();
        mci.Take();
        (c.record ? ui->cmdRec : ui->cmdPlay)->click();
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, c.message);
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, c.icon);
        // A refused start sends no command at all, not even an open.
        EXPECT_TRUE(mci.Take().empty());
        EXPECT_EQ(main->TransportLamps, (Lamps{false, false, true}));
        ExpectControls(false);
        EXPECT_EQ(Modes(), c.modes);
    }
}

TEST_F(Transport, RecordModeTrackTitleIsBlankedAndMarkedAtTheNextRedraw)
{
    SetModes({P, R, P, P});
    ui->cmdRec->click();  // no record open: refused, but redrawn
    const QImage panel = ui->picTrackInfo->Image();
    const int w2 = ui->picTrackInfo->TextWidth("Track 1(REC)");
    // Two neighbouring pixels pin the edge: it lies between x = w2 + 3, still in the panel's
    // green, and x = w2 + 4, already black.
    EXPECT_EQ(panel.pixelColor(w2 + 4, 46), QColor(Qt::black));
    EXPECT_EQ(panel.pixelColor(w2 + 3, 46), QColor(143, 176, 143));
    // Track 1 is not in R, so its row is black 4 pixels after the plain title, where a marker
    // would otherwise stand.
    EXPECT_EQ(panel.pixelColor(ui->picTrackInfo->TextWidth("Track 1") + 4, 6), QColor(Qt::black));
}

TEST_F(Transport, PlayEndsItselfWhenTheLongestPlayingTrackIsThrough)
{
    OpenRecord({1000, 400, 0, 0});
    ui->cmdPlay->click();
    // Track 2 is through, as FakeMci reports no more than its 400 ms, but track 1 stands at 500 of
    // 1000 and keeps the play running.
    mci.playedMs = 500;
    Tick();
    EXPECT_TRUE(ui->cmdStop->isEnabled());
    // Position equal to length is enough to end the play; it need not go beyond.
    mci.playedMs = 1000;
    Tick();
    EXPECT_FALSE(ui->cmdStop->isEnabled());
    EXPECT_EQ(main->TransportLamps, (Lamps{false, false, true}));
}

TEST_F(Transport, MutedLongerTrackKeepsThePlayRunningAndEmptyTracksStopAtOnce)
{
    OpenRecord({1000, 5000, 0, 0});
    SetModes({P, M, P, P});
    ui->cmdPlay->click();
    // Track 1 now reports its end, 1000. The muted track 2 was opened but never started, so it
    // reports 0 of 5000 and holds the end back until cmdStop is clicked.
    mci.playedMs = 100000;
    Tick();
    EXPECT_TRUE(ui->cmdStop->isEnabled());
    ui->cmdStop->click();

    // With length 0 everywhere the first position asked for, 0, is already the end, so one tick
    // stops the play.
    OpenRecord({0, 0, 0, 0});
    SetModes({P, P, P, P});
    ui->cmdPlay->click();
    Tick();
    EXPECT_FALSE(ui->cmdStop->isEnabled());
}

TEST_F(Transport, MissingTrackIsToldOnceAndNotOnEveryTick)
{
    // The negative length keeps track 2 out of fileLengths, so its open fails with kNoFile and no
    // device f1 exists during the run.
    OpenRecord({1000, -1, 0, 0});
    ui->cmdPlay->click();
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
    Tick();
    Tick();
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(ui->cmdStop->isEnabled());
    // The missing track does not hold the end back: the play stops once track 1 is through.
    mci.playedMs = 1000;
    Tick();
    EXPECT_FALSE(ui->cmdStop->isEnabled());
}

TEST_F(Transport, ElapsedTimeCountsOnPastMidnight)
{
    OpenRecord({100000, 0, 0, 0});
    // The play starts 0.2 s before midnight and 1.5 s later the clock shows 00:00:01.300.
    // Subtracting the seconds of the day alone would give 1.3 - 86399.8 = -86398.5.
    fakes.clock.now = {2006, 6, 15, 23, 59, 59, 800};
    ui->cmdPlay->click();
    fakes.clock.AdvanceSeconds(1.5);
    Tick();
    EXPECT_NEAR(main->elapsedSeconds, 1.5, 0.01);
    ui->cmdStop->click();
    EXPECT_NEAR(main->elapsedSeconds, 1.5, 0.01);  // kept after the stop
}

TEST_F(Transport, RecordThatCannotStartIsReportedWithTaskAndFile)
{
    OpenRecord({1000, 0, 0, 1000});
    SetModes({P, R, P, P});
    // Devices still open, but play and record are refused. The report expected below names track
    // 4, although the play of track 1 would be refused as well.
    mci.soundAvailable = false;
    std::string report;
    // Has to be set up before the click, which does not return until the modal report is closed.
    // The text is read while that window is still open.
    WhenModalShows([&](QWidget& window) {
        report = program->Msg().Text();
        window.close();
    });
    ui->cmdRec->click();
    // The report shows the path as it was sent to the media control, with doubled separators.
    std::string doubled;
    for (char c : main->TrackFiles[3])
        doubled += c == '/' ? std::string("//") : std::string(1, c);
    EXPECT_EQ(report.rfind("録音しようとしてエラーが発生しました。\r\n作業内容:トラック4の再生\r\nファイル:" + doubled +
                               "\r\nファイルパスがデスクトップやc:\\などになっている場合は、Sonveldをc:\\Sonveld等に"
                               "インストールしてください。",
                           0),
              0u)
        << report;
    EXPECT_EQ(main->TransportLamps, (Lamps{false, false, true}));
    ExpectControls(false);
    mci.soundAvailable = true;
    // If an alias of the failed start were still open, FakeMci would refuse to open it a second
    // time and the new start would fail.
    mci.Take();
    ui->cmdRec->click();  // the devices of the failed start were closed: a new start works
    EXPECT_TRUE(ui->cmdStop->isEnabled());
}

TEST_F(Transport, TakeThatCannotBeSavedIsKeptBesideItsTrack)
{
    OpenRecord({1000, 0, 0, 0});
    SetModes({P, R, P, P});
    // The save to the track's own path is refused and a second one beside it goes through. FakeMci
    // lists only paths it has written, so saved holds just the second.
    mci.refusedSavePaths.insert(main->TrackFiles[1]);
    ui->cmdRec->click();
    ui->cmdStop->click();
    ASSERT_EQ(mci.saved.size(), 1u);
    const std::string kept = mci.saved[0];
    // The date is that of the test's clock. The rest of the name is left open here and taken from
    // saved for the checks below.
    EXPECT_EQ(kept.rfind(folder + "/song1-take-20060615-", 0), 0u) << kept;
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    const std::string& text = fakes.dialogs.boxes[0].text;
    EXPECT_NE(text.find("トラック2"), std::string::npos);
    EXPECT_NE(text.find(main->TrackFiles[1]), std::string::npos);
    EXPECT_NE(text.find(kept), std::string::npos);
}

TEST_F(Transport, TakeOfATrackWhoseNameHoldsAQuoteIsKeptUnderANameWithout)
{
    OpenRecord({1000, 0, 0, 0});
    main->TrackFiles[1] = folder + "/say \"hi\".wav";  // a quote cannot reach the media control
    SetModes({P, R, P, P});
    // FakeMci reads a path from the first quote to the last, so if this name were sent it would
    // arrive whole and be refused here.
    mci.refusedSavePaths.insert(main->TrackFiles[1]);
    ui->cmdRec->click();
    ui->cmdStop->click();
    ASSERT_EQ(mci.saved.size(), 1u);
    // The quotes are dropped from the new name and the rest is kept: say "hi" becomes say hi.
    EXPECT_EQ(mci.saved[0].rfind(folder + "/say hi-take-", 0), 0u) << mci.saved[0];
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(mci.saved[0]), std::string::npos);
}

TEST_F(Transport, ClosingDuringARecordingSavesTheTakeFirst)
{
    OpenRecord({1000, 0, 0, 0});
    SetModes({P, R, P, P});
    ui->cmdRec->click();
    // Closing takes the place of cmdStop here: the take must be written before the window is
    // unloaded.
    main->Window().close();
    EXPECT_FALSE(main->IsLoaded());
    EXPECT_EQ(mci.saved, (Strings{main->TrackFiles[1]}));
    EXPECT_EQ(fakes.settings->GetSetting("Sonveld", "sound", "quality", ""), "0");
}

}  // namespace

namespace {

// The same window on the real media control over the virtual sound device, whose clock the test runs.
TEST(TransportOnVirtualSound, PlayEndsWhenTheVirtualClockReachesTheEnd)
{
    TestPlatform fakes;
    // The media control takes the device over, so a reference is kept from before the move for
    // advancing its clock.
    auto audio = std::make_unique<platform::mci::VirtualAudio>();
    platform::mci::VirtualAudio& sound = *audio;
    platform::mci::MciSystem mci(std::move(audio));
    fakes.platform.mci = &mci;
    sonveld::Program program(fakes.platform);
    frmMain& main = program.Main();
    main.Show();
    auto& ui = main.Controls();
    const std::string folder = fakes.folder.path().toStdString();
    main.recordOpen = true;
    for (int i = 0; i < 4; ++i) {
        main.TrackFiles[i] = folder + "/t" + std::to_string(i) + ".wav";
        // Track 3 gets 44100 samples, one second at this rate, and the others 4410, a tenth of a
        // second.
        mci_test::WriteWave(main.TrackFiles[i], std::vector<float>(i == 2 ? 44100 : 4410, 0.25f), 44100, 1,
                            SF_FORMAT_PCM_16);
    }
    ui.cmdPlay->click();
    ASSERT_TRUE(ui.cmdStop->isEnabled());
    // Half a second in, the three short tracks are through and track 3 is halfway, so the play
    // must still run.
    sound.Advance(22050);
    QTest::qWait(ui.Timer1->interval() + 40);
    EXPECT_TRUE(ui.cmdStop->isEnabled());
    // Brings the clock to 22050 + 22050 + 512 = 44612 samples, 512 past the end of track 3.
    sound.Advance(22050 + 512);
    QTest::qWait(ui.Timer1->interval() + 40);
    EXPECT_FALSE(ui.cmdStop->isEnabled());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    // All four tracks sound together for their first tenth of a second, then track 3 alone.
    ASSERT_GT(sound.Output().size(), 20000u);
    // Index 1000 falls where all four tracks sound, and 4 x 0.25 adds up to 1.0. At 20000 only the
    // 0.25 of track 3 is left.
    EXPECT_NEAR(sound.Output()[1000], 1.0f, 0.01f);
    EXPECT_NEAR(sound.Output()[20000], 0.25f, 0.01f);
}

}  // namespace
