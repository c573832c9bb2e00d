/*
 * Checks how play and record start, run and end on three levels: the transport on a scripted media
 * control, the transport on the real media control over virtual sound, and the whole main window.
 * On the first two a test fills TransportInput, calls Play or Record, moves the time on and calls
 * Tick itself, then compares state, commands and boxes. In the window tests, clicks and the
 * timer's signal take the place of these calls. The switches of FakeMci (playedMs, soundAvailable,
 * serverLost) stay as set until a test changes them.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <sndfile.h>

#include <functional>

#include "../mci/WaveFiles.h"
#include "Program.h"
#include "common/modMCI.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/VirtualAudio.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/Transport.h"
#include "recorder/frmMain.h"
#include "support/FakeMci.h"
#include "support/Fakes.h"

namespace {

using sonveld::Transport;
using sonveld::TrackModes;
using testing_support::FakeMci;
using testing_support::TestPlatform;
using Lamps = std::array<bool, 3>;
using Strings = std::vector<std::string>;

// The values double as list indexes: SetModes hands them to SetListIndex and Modes reads them
// back, so their order has to match the entries of the track mode boxes.
enum Mode { P = 0, R = 1, M = 2 };

// Writes each slash twice, "/a/b" becoming "//a//b", the form in which a recording run sends its
// paths. The fake's QuotedPath undoes it.
std::string Doubled(const std::string& path)
{
    std::string doubled;
    for (char c : path)
        doubled += c == '/' ? std::string("//") : std::string(1, c);
    return doubled;
}

// What the window would do for the transport, kept for the test.
struct RecordingView final : Transport::View {
    int changes = 0;
    int times = 0;
    std::vector<Strings> reports;  // first line, then the others
    // Runs inside TransportChanged, so a test can look at other state at the very moment of the
    // notification; left empty, it is skipped.
    std::function<void()> onChange;
    void TransportChanged() override
    {
        ++changes;
        if (onChange)
            onChange();
    }
    void TimeChanged() override { ++times; }
    void ShowReport(const std::string& firstLine, const Strings& lines) override
    {
        reports.push_back({firstLine});
        reports.back().insert(reports.back().end(), lines.begin(), lines.end());
    }
};

// The transport alone on the scripted media control; the test ticks it.
struct TransportRun : ::testing::Test {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // transport goes before the view, the media control and the platform it was built on.
    TestPlatform fakes;
    FakeMci mci;
    RecordingView view;
    std::unique_ptr<Transport> transport;
    sonveld::TransportInput input;
    std::string folder;

    TransportRun()
    {
        fakes.platform.mci = &mci;
        transport = std::make_unique<Transport>(fakes.platform, view);
        folder = fakes.folder.path().toStdString();
    }
    const Transport::State& State() const { return transport->state(); }

    // A record whose four tracks have these lengths in ms (a negative length: the file is missing).
    void OpenRecord(const std::array<long, 4>& lengths, const TrackModes& modes = {P, P, P, P})
    {
        // Only the input and the fake's table of lengths are filled; no file is written and no
        // command sent before Play or Record. A negative length leaves the path out of the table,
        // so opening it fails with kNoFile. Entries of an earlier call in the same test remain.
        input.recordOpen = true;
        input.modes = modes;
        for (int i = 0; i < 4; ++i) {
            input.trackFiles[i] = folder + "/song" + std::to_string(i) + ".wav";
            if (lengths[i] >= 0)
                mci.fileLengths[input.trackFiles[i]] = lengths[i];
        }
    }
};

TEST_F(TransportRun, PlayRunsEveryTrackButTheMutedAndTurnsRecordIntoPlay)
{
    OpenRecord({1000, 2000, 500, 0}, {P, R, M, P});
    transport->Play(input);
    // Take("f1") returns the commands for one alias but marks the whole log as read, which is why
    // the check for f2 below searches mci.commands instead of calling Take again.
    EXPECT_EQ(mci.Take("f1"), (Strings{"open \"" + input.trackFiles[1] + "\" alias f1",
                                       "set f1 time format milliseconds", "Status f1 length", "play f1 from 0"}));
    EXPECT_EQ(std::count(mci.commands.begin(), mci.commands.end(), "play f2 from 0"), 0);
    EXPECT_EQ(State().run, Transport::Run::Playing);
    EXPECT_EQ(State().TransportLamps, (Lamps{true, false, false}));
    EXPECT_EQ(State().modes, (TrackModes{P, P, M, P}));
    EXPECT_EQ(State().playLength, 2000);
    EXPECT_EQ(view.changes, 1);

    transport->Stop();
    // The muted f2 is stopped and closed as well, since it was opened with the others. All stops
    // come before the first close.
    EXPECT_EQ(mci.Take(), (Strings{"stop f0", "stop f1", "stop f2", "stop f3", "close f0", "close f1", "close f2",
                                   "close f3"}));
    EXPECT_EQ(State().run, Transport::Run::Stopped);
    EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
    EXPECT_EQ(view.changes, 2);
}

TEST_F(TransportRun, RecordPlaysPlayTracksAndSavesOnlyRecordTracksUnderTheirDoubledPaths)
{
    OpenRecord({1000, 0, 0, 0}, {P, R, M, R});
    // Quality 3 is expected to give 44100 samples a second; with 16 bits and one channel that
    // makes 44100 * 2 = 88200 bytes a second.
    input.quality = 3;
    transport->Record(input);
    const std::string format = " TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200";
    // Only the play track opens its file. The others get a new device without a name, even the
    // muted f2, which is then neither played nor recorded. Every device is open and set before the
    // first one starts, and the file names of record tracks appear only in the save commands.
    EXPECT_EQ(mci.Take(), (Strings{"open \"" + Doubled(input.trackFiles[0]) + "\" alias f0",
                                   "open new type waveaudio alias f1", "set f1" + format,
                                   "open new type waveaudio alias f2", "set f2" + format,
                                   "open new type waveaudio alias f3", "set f3" + format, "play f0", "record f1",
                                   "record f3"}));
    EXPECT_EQ(State().TransportLamps, (Lamps{true, true, false}));
    EXPECT_EQ(State().modes, (TrackModes{P, R, M, R}));
    transport->Tick();  // a recording asks for no positions, only whether the sound server is still there
    EXPECT_TRUE(transport->Running());
    EXPECT_EQ(mci.Take(), (Strings{"status f0 mode"}));

    transport->Stop();
    EXPECT_EQ(mci.Take(), (Strings{"stop f0", "stop f1", "stop f2", "stop f3",
                                   "save f1 \"" + Doubled(input.trackFiles[1]) + "\"",
                                   "save f3 \"" + Doubled(input.trackFiles[3]) + "\"", "close f0", "close f1",
                                   "close f2", "close f3"}));
    EXPECT_EQ(mci.saved, (Strings{input.trackFiles[1], input.trackFiles[3]}));  // the muted track is untouched
    // A recorded track turns to play after the stop while the muted one keeps its mode: {P, R, M,
    // R} becomes {P, P, M, P}.
    EXPECT_EQ(State().modes, (TrackModes{P, P, M, P}));
}

TEST_F(TransportRun, RefusedStartsChangeNothingButTellWhy)
{
    // The third case fails on both counts and so fixes the order of the checks: Record looks for a
    // track in record mode before it asks whether a record is open.
    struct Case {
        bool open;
        TrackModes modes;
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
        input.recordOpen = c.open;
        input.modes = c.modes;
        fakes.dialogs.boxes.clear();
        view.changes = 0;
        // Marks earlier commands as read, so that the empty Take after the call speaks for this
        // case alone.
        mci.Take();
        c.record ? transport->Record(input) : transport->Play(input);
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, c.message);
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, c.icon);
        EXPECT_TRUE(mci.Take().empty());
        EXPECT_FALSE(transport->Running());
        EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
        EXPECT_EQ(State().modes, c.modes);
        EXPECT_EQ(view.changes, 1);  // redrawn
    }
}

TEST_F(TransportRun, PlayEndsItselfWhenTheLongestPlayingTrackIsThrough)
{
    OpenRecord({1000, 400, 0, 0});
    transport->Play(input);
    // 500 ms is past the end of the 400 ms track but not of the 1000 ms one. The fake caps each
    // position at its track's length, so the two report 400 and 500, and the run goes on.
    mci.playedMs = 500;
    transport->Tick();
    EXPECT_TRUE(transport->Running());
    mci.playedMs = 1000;
    transport->Tick();
    EXPECT_FALSE(transport->Running());
    EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
}

TEST_F(TransportRun, MutedLongerTrackKeepsThePlayRunningAndEmptyTracksStopAtOnce)
{
    OpenRecord({1000, 5000, 0, 0}, {P, M, P, P});
    transport->Play(input);
    // The played track is capped at 1000. The muted one was never started and reports 0, so
    // nothing reaches the 5000 ms that the longest track sets as the end.
    mci.playedMs = 100000;
    transport->Tick();
    EXPECT_TRUE(transport->Running());
    transport->Stop();

    // With no length at all the end lies at 0, which the first tick already finds reached.
    OpenRecord({0, 0, 0, 0});
    transport->Play(input);
    transport->Tick();
    EXPECT_FALSE(transport->Running());
}

TEST_F(TransportRun, MissingTrackIsToldOnceAndNotOnEveryTick)
{
    // The open of the second track fails, so the fake knows no alias f1. Asking for its position
    // on a tick would fail each time, and a box for each failure would pile up.
    OpenRecord({1000, -1, 0, 0});
    transport->Play(input);
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
    transport->Tick();
    transport->Tick();
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(transport->Running());
    mci.playedMs = 1000;
    transport->Tick();
    EXPECT_FALSE(transport->Running());
}

TEST_F(TransportRun, ElapsedTimeCountsOnPastMidnight)
{
    OpenRecord({100000, 0, 0, 0});
    // 1.5 seconds after 23:59:59.800 it is 00:00:01.300 on the next day. A plain difference of the
    // times of day would give -86398.5 instead of 1.5.
    fakes.clock.now = {2006, 6, 15, 23, 59, 59, 800};
    transport->Play(input);
    fakes.clock.AdvanceSeconds(1.5);
    transport->Tick();
    EXPECT_NEAR(State().elapsedSeconds, 1.5, 0.01);
    EXPECT_EQ(view.times, 1);
    transport->Stop();
    EXPECT_NEAR(State().elapsedSeconds, 1.5, 0.01);  // kept after the stop
}

TEST_F(TransportRun, RecordThatCannotStartIsReportedWithTaskAndFile)
{
    OpenRecord({1000, 0, 0, 1000}, {P, R, P, P});
    // The fake still opens and sets devices without sound; only play and record are refused. The
    // failure therefore comes after all four aliases are taken.
    mci.soundAvailable = false;
    transport->Record(input);
    ASSERT_EQ(view.reports.size(), 1u);
    const Strings& report = view.reports[0];
    // The first line and four more. The fifth entry is counted but not compared, and the assertion
    // also keeps begin() + 4 within the vector.
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(Strings(report.begin(), report.begin() + 4),
              (Strings{"録音しようとしてエラーが発生しました。", "作業内容:トラック2の録音",
                       "ファイル:" + input.trackFiles[1],
                       "ファイルパスがデスクトップやc:\\などになっている場合は、Sonveldをc:\\Sonveld等に"
                       "インストールしてください。"}));
    EXPECT_FALSE(transport->Running());
    EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
    mci.soundAvailable = true;
    // Had an alias been left open, the fake would refuse to open it a second time and this start
    // would fail too.
    transport->Record(input);  // the devices of the failed start were closed: a new start works
    EXPECT_TRUE(transport->Running());
}

TEST_F(TransportRun, TakeThatCannotBeSavedIsKeptBesideItsTrack)
{
    OpenRecord({1000, 0, 0, 0}, {P, R, P, P});
    // The plain path is right here, as the fake compares after turning doubled slashes back into
    // single ones.
    mci.refusedSavePaths.insert(input.trackFiles[1]);
    transport->Record(input);
    // 99 is a count the test cannot reach, so a notification that never came is told apart from
    // one that came before the box. The callback is set after Record and thus sees only the
    // changes made by the stop.
    size_t boxesWhenStopped = 99;
    view.onChange = [&] { boxesWhenStopped = fakes.dialogs.boxes.size(); };
    transport->Stop();
    EXPECT_EQ(boxesWhenStopped, 0u);  // the stopped state shows before the box
    ASSERT_EQ(mci.saved.size(), 1u);
    const std::string kept = mci.saved[0];
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // name and leaves what follows the date open.
    EXPECT_EQ(kept.rfind(folder + "/song1-take-20060615-", 0), 0u) << kept;
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    const std::string& text = fakes.dialogs.boxes[0].text;
    EXPECT_NE(text.find("トラック2"), std::string::npos);
    EXPECT_NE(text.find(input.trackFiles[1]), std::string::npos);
    EXPECT_NE(text.find(kept), std::string::npos);
}

TEST_F(TransportRun, TakeOfATrackWhoseNameHoldsAQuoteIsKeptUnderANameWithout)
{
    OpenRecord({1000, 0, 0, 0}, {P, R, P, P});
    // A recording opens its device without a file name, so the quote first matters at the save.
    // The fallback name drops the quotes, and the take of say "hi".wav starts with "say hi-take-".
    input.trackFiles[1] = folder + "/say \"hi\".wav";  // a quote cannot reach the media control
    mci.refusedSavePaths.insert(input.trackFiles[1]);
    transport->Record(input);
    transport->Stop();
    ASSERT_EQ(mci.saved.size(), 1u);
    EXPECT_EQ(mci.saved[0].rfind(folder + "/say hi-take-", 0), 0u) << mci.saved[0];
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(mci.saved[0]), std::string::npos);
}

TEST_F(TransportRun, PlayThatNoTrackCouldStartStaysStopped)
{
    OpenRecord({1000, 1000, 0, 0}, {P, R, M, P});
    mci.soundAvailable = false;
    transport->Play(input);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "音を出せませんでした。サウンドサーバーが動いているか確かめてください。");
    EXPECT_FALSE(transport->Running());
    EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
    // A play that starts turns record mode into play; this one did not start, so the second track
    // keeps R.
    EXPECT_EQ(State().modes, (TrackModes{P, R, M, P}));
    const Strings sent = mci.Take();
    // Here each device is stopped and closed in turn, unlike the end of a run, where all stops
    // come first. Only the last eight commands are compared, as the opens and refused plays stand
    // before them.
    EXPECT_EQ(Strings(sent.end() - 8, sent.end()), (Strings{"stop f0", "close f0", "stop f1", "close f1", "stop f2",
                                                            "close f2", "stop f3", "close f3"}));
    EXPECT_EQ(view.changes, 1);

    mci.soundAvailable = true;  // the devices were closed: the next play starts
    transport->Play(input);
    EXPECT_TRUE(transport->Running());
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
}

TEST_F(TransportRun, LostServerStopsTheRunOnceAndKeepsTheTake)
{
    // Both rounds use the same transport, so the recording also shows that the lost play left no
    // alias open behind it.
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "playing");
        OpenRecord({5000, 0, 0, 0}, {P, R, P, P});
        fakes.dialogs.boxes.clear();
        mci.saved.clear();
        record ? transport->Record(input) : transport->Play(input);
        mci.playedMs = 300;
        transport->Tick();
        ASSERT_TRUE(transport->Running());
        mci.serverLost = true;
        size_t boxesWhenStopped = 99;
        view.onChange = [&] { boxesWhenStopped = fakes.dialogs.boxes.size(); };
        transport->Tick();
        // The callback refers to a variable of this round. Left in place, it would be called by
        // the next round's start, when that variable no longer exists.
        view.onChange = nullptr;
        EXPECT_FALSE(transport->Running());
        EXPECT_EQ(State().TransportLamps, (Lamps{false, false, true}));
        EXPECT_EQ(boxesWhenStopped, 0u);
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);  // once, and no box of a failed position query
        EXPECT_EQ(fakes.dialogs.boxes[0].text.rfind("サウンドサーバーとの接続が切れたため、停止しました。", 0), 0u)
            << fakes.dialogs.boxes[0].text;
        EXPECT_EQ(mci.saved, record ? Strings{input.trackFiles[1]} : Strings{});
        EXPECT_EQ(State().modes, (TrackModes{P, P, P, P}));
        // A tick after the end finds no run and must not bring the box up again, even though the
        // server is still lost.
        transport->Tick();
        EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
        mci.serverLost = false;
    }
}

TEST_F(TransportRun, TrackPathWithAQuoteIsRefusedByNameAndNeverSent)
{
    OpenRecord({1000, 1000, 1000, 1000});
    const std::string quoted = folder + "/say \"hi\".wav";
    input.trackFiles[2] = quoted;
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "playing");
        // The quoted track is in play mode in both rounds, so its file would have to be opened.
        // The record round adds a second track in record mode, without which Record would refuse
        // to start.
        input.modes = {P, record ? R : P, P, P};
        fakes.dialogs.boxes.clear();
        record ? transport->Record(input) : transport->Play(input);
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text,
                  "ファイル名にダブルクォーテーション(\")を含むトラックは使えません。\r\nトラック3:" + quoted);
        EXPECT_TRUE(transport->Running());  // the other tracks run
        // Looks through everything sent in this round. The Take after the stop then clears the
        // stop and close commands, so the next round is judged on its own.
        for (const std::string& command : mci.Take())
            EXPECT_EQ(command.find("say \"hi\""), std::string::npos) << command;
        transport->Stop();
        mci.Take();
    }
}

// The transport on the real media control over the virtual sound device, whose clock the test runs.
struct TransportOnVirtualSound : ::testing::Test {
    TestPlatform fakes;
    // Borrowed: the device belongs to mci once it is moved in, so the pointer is taken before the
    // move and holds only as long as mci lives.
    platform::mci::VirtualAudio* sound = nullptr;
    std::unique_ptr<platform::mci::MciSystem> mci;
    RecordingView view;
    std::unique_ptr<Transport> transport;
    sonveld::TransportInput input;

    TransportOnVirtualSound()
    {
        auto audio = std::make_unique<platform::mci::VirtualAudio>();
        sound = audio.get();
        mci = std::make_unique<platform::mci::MciSystem>(std::move(audio));
        fakes.platform.mci = mci.get();
        transport = std::make_unique<Transport>(fakes.platform, view);
        input.recordOpen = true;
        for (int i = 0; i < 4; ++i)
            input.trackFiles[i] = fakes.folder.path().toStdString() + "/t" + std::to_string(i) + ".wav";
    }
    // One channel at 44100 Hz, so 4410 frames last a tenth of a second. The constant 0.25 makes
    // the sum readable in the output: four tracks together give 1.0, one alone gives 0.25.
    void WriteTrack(int i, size_t frames)
    {
        mci_test::WriteWave(input.trackFiles[i], std::vector<float>(frames, 0.25f), 44100, 1, SF_FORMAT_PCM_16);
    }
};

TEST_F(TransportOnVirtualSound, PlayEndsWhenTheVirtualClockReachesTheEnd)
{
    for (int i = 0; i < 4; ++i)
        WriteTrack(i, i == 2 ? 44100 : 4410);
    transport->Play(input);
    ASSERT_TRUE(transport->Running());
    // Half a second: the three short tracks of 4410 frames are through, while the 44100 frames of
    // track 3 are half played.
    sound->Advance(22050);
    EXPECT_EQ(sonveld::MciDirectStatus(*mci, "f0", "mode"), "stopped");  // played through
    EXPECT_EQ(sonveld::MciDirectStatus(*mci, "f2", "mode"), "playing");
    transport->Tick();
    EXPECT_TRUE(transport->Running());
    // The other 22050 frames bring track 3 to its end, and 512 more carry the clock beyond it
    // before the tick asks for the position.
    sound->Advance(22050 + 512);
    transport->Tick();
    EXPECT_FALSE(transport->Running());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    // All four tracks sound together for their first tenth of a second, then track 3 alone.
    ASSERT_GT(sound->Output().size(), 20000u);
    EXPECT_NEAR(sound->Output()[1000], 1.0f, 0.01f);
    EXPECT_NEAR(sound->Output()[20000], 0.25f, 0.01f);
}

// The server lost in the middle of a recording: the run ends, the take so far is saved.
TEST_F(TransportOnVirtualSound, LostServerEndsTheRecordingAndSavesTheTakeSoFar)
{
    input.modes = {P, R, M, M};
    WriteTrack(0, 44100);
    transport->Record(input);
    ASSERT_TRUE(transport->Running());
    // A quarter of a second at 44100 frames. The saved file has to hold exactly these 11025
    // samples, so nothing recorded before the loss is dropped.
    sound->Advance(11025);
    transport->Tick();
    EXPECT_TRUE(transport->Running());
    EXPECT_EQ(sonveld::MciDirectStatus(*mci, "f1", "mode"), "recording");
    sound->SetServerPresent(false);
    EXPECT_EQ(sonveld::MciDirectStatus(*mci, "f1", "mode"), "not ready");
    EXPECT_EQ(sonveld::MciDirectStatus(*mci, "f2", "mode"), "stopped");  // muted: it never sounded
    transport->Tick();
    EXPECT_FALSE(transport->Running());
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(mci_test::ReadSamples(input.trackFiles[1]).size(), 11025u);
}

// ---- The main window around the transport

struct TransportWindow : ::testing::Test {
    TestPlatform fakes;
    FakeMci mci;
    // Declared after mci and fakes so that it is destroyed before them. The pointers main and ui
    // lead into the program and are not owned here.
    std::unique_ptr<sonveld::Program> program;
    sonveld::frmMain* main = nullptr;
    sonveld::frmMain::Ui* ui = nullptr;

    TransportWindow()
    {
        fakes.platform.mci = &mci;
        program = std::make_unique<sonveld::Program>(fakes.platform);
        main = &program->Main();
        main->Show();
        ui = &main->Controls();
    }
    void OpenRecord(long length)
    {
        // Sets the window's fields directly instead of opening a record file, and gives all four
        // tracks the same length in the fake.
        main->recordOpen = true;
        for (int i = 0; i < 4; ++i) {
            main->TrackFiles[i] = fakes.folder.path().toStdString() + "/song" + std::to_string(i) + ".wav";
            mci.fileLengths[main->TrackFiles[i]] = length;
        }
    }
    void SetModes(const TrackModes& modes)
    {
        for (int i = 0; i < 4; ++i)
            ui->cmbTrackMode[i]->SetListIndex(modes[i]);
    }
    TrackModes Modes() const
    {
        TrackModes modes{};
        for (int i = 0; i < 4; ++i)
            modes[i] = ui->cmbTrackMode[i]->ListIndex();
        return modes;
    }
    // Running: the controls of a run; not running: those of the stopped state.
    void ExpectControls(bool running)
    {
        // The stop button and the timer go with the run, the controls of the first list against
        // it, and those of the second stay usable in both states. The first and the last track
        // stand for all four.
        EXPECT_EQ(ui->cmdStop->isEnabled(), running);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmdPlay, ui->cmdRec, ui->cmdMix, ui->cmdEffect,
                                                          ui->Command1, ui->Command2, ui->cmbTrackMode[0],
                                                          ui->cmbTrackMode[3], ui->cmdImportWAV[0], ui->cmdImportWAV[3]})
            EXPECT_EQ(w->isEnabled(), !running) << w->metaObject()->className();
        for (QWidget* w : std::initializer_list<QWidget*>{ui->cmbQuality, ui->cmdConfig, ui->cmdVer})
            EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(ui->Timer1->isActive(), running);
    }
    // Samples one pixel per lamp, at x = 2, 132 and 262 in row 64, black meaning lit. The order is
    // that of TransportLamps: play, record, stop.
    bool LampLit(int lamp) const { return ui->picFileInfo->Image().pixelColor(2 + 130 * lamp, 64) == Qt::black; }
    // Fires the timer's signal by name, as code outside QTimer cannot emit it directly. No real
    // time has to pass, and the interval does not matter.
    void Tick() { QMetaObject::invokeMethod(ui->Timer1, "timeout"); }
};

TEST_F(TransportWindow, ControlsModesAndLampsFollowTheRuns)
{
    OpenRecord(1000);
    SetModes({P, R, M, P});
    ui->cmdPlay->click();
    ExpectControls(true);
    EXPECT_EQ(Modes(), (TrackModes{P, P, M, P}));
    EXPECT_TRUE(LampLit(0) && !LampLit(1) && !LampLit(2));
    ui->cmdStop->click();
    ExpectControls(false);
    EXPECT_TRUE(!LampLit(0) && !LampLit(1) && LampLit(2));

    SetModes({P, R, M, R});
    ui->cmdRec->click();
    ExpectControls(true);
    EXPECT_EQ(Modes(), (TrackModes{P, R, M, R}));
    EXPECT_TRUE(LampLit(0) && LampLit(1) && !LampLit(2));
    // Far beyond the 1000 ms of the tracks, yet the run goes on, because a recording is not ended
    // by positions. 75.5 has an exact float value, so the time can be compared for equality.
    fakes.clock.AdvanceSeconds(75.5);
    Tick();  // the window's timer drives the transport's tick and shows its time
    EXPECT_EQ(main->transport().state().elapsedSeconds, 75.5f);
    ui->cmdStop->click();
    ExpectControls(false);
    EXPECT_EQ(Modes(), (TrackModes{P, P, M, P}));
    EXPECT_EQ(mci.saved, (Strings{main->TrackFiles[1], main->TrackFiles[3]}));
}

// Boxes answered by the test's dialogs, with a look at the window as each one shows.
struct WatchingDialogs final : platform::Dialogs {
    platform::Dialogs& answers;
    std::function<void()> look;
    // Keeps a reference only, so the inner dialogs have to outlive this object.
    explicit WatchingDialogs(platform::Dialogs& inner) : answers(inner) {}
    platform::MsgResult MessageBox(const std::string& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                   const std::string& title) override
    {
        // The look comes before the answer, so it sees the window in the state over which the box
        // would appear.
        if (look)
            look();
        return answers.MessageBox(text, buttons, icon, title);
    }
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& text) override
    {
        return answers.InputBox(prompt, title, text);
    }
    std::string AskFile(const platform::FileDialogRequest& request) override { return answers.AskFile(request); }
};

TEST_F(TransportWindow, EveryBoxOfAnEndingRunShowsOverTheStoppedWindow)
{
    WatchingDialogs watching(fakes.dialogs);
    fakes.platform.dialogs = &watching;
    std::vector<std::string> seen;
    watching.look = [&] {
        // Writes down whatever still looks like a run. A box shown too early in a recording would
        // leave "timer REC  stop-enabled" instead of "STOP".
        seen.push_back(std::string(ui->Timer1->isActive() ? "timer " : "") + (LampLit(1) ? "REC " : "") +
                       (LampLit(2) ? "STOP" : "") + (ui->cmdStop->isEnabled() ? " stop-enabled" : ""));
    };
    OpenRecord(5000);
    SetModes({P, R, P, P});
    mci.refusedSavePaths.insert(main->TrackFiles[1]);
    ui->cmdRec->click();
    ui->cmdStop->click();  // the take cannot be saved under its name
    // The stop has turned the second track back to play, so record mode has to be chosen again.
    // Its path is still refused, so the lost server brings a second box for the kept take.
    SetModes({P, R, P, P});
    ui->cmdRec->click();
    mci.serverLost = true;
    Tick();
    // Taken back so that the missing sound alone makes the play fail; the fake answers both
    // conditions with the same error.
    mci.serverLost = false;
    mci.soundAvailable = false;
    ui->cmdPlay->click();  // nothing can sound
    EXPECT_EQ(seen, (Strings{"STOP", "STOP", "STOP", "STOP"}));  // kept take, lost server and its kept take, no sound
    ExpectControls(false);
    // The watching dialogs end with this test body, but the program lives on until the fixture is
    // destroyed and must not be left with a pointer to them.
    fakes.platform.dialogs = &fakes.dialogs;
}

TEST_F(TransportWindow, PlayEndsByTheWindowsTimer)
{
    OpenRecord(1000);
    ui->cmdPlay->click();
    mci.playedMs = 1000;
    Tick();
    ExpectControls(false);
}

TEST_F(TransportWindow, RecordModeTrackTitleIsBlankedAndMarkedAtTheNextRedraw)
{
    SetModes({P, R, P, P});
    ui->cmdRec->click();  // no record open: refused, but redrawn
    const QImage panel = ui->picTrackInfo->Image();
    const int w2 = ui->picTrackInfo->TextWidth("Track 1(REC)");
    // Two neighbouring pixels pin the edge of the blanked strip to one column. Row 46 belongs to
    // the second track and row 6 to the first, whose title is still black just past its plain
    // width and so was not widened.
    EXPECT_EQ(panel.pixelColor(w2 + 4, 46), QColor(Qt::black));
    EXPECT_EQ(panel.pixelColor(w2 + 3, 46), QColor(143, 176, 143));
    EXPECT_EQ(panel.pixelColor(ui->picTrackInfo->TextWidth("Track 1") + 4, 6), QColor(Qt::black));
}

TEST_F(TransportWindow, ClosingDuringARecordingSavesTheTakeFirst)
{
    OpenRecord(1000);
    SetModes({P, R, P, P});
    ui->cmdRec->click();
    // No stop button is clicked: closing the window has to end the run itself, and the saved path
    // shows that the take was written.
    main->Window().close();
    EXPECT_FALSE(main->IsLoaded());
    EXPECT_EQ(mci.saved, (Strings{main->TrackFiles[1]}));
    EXPECT_EQ(fakes.settings->GetSetting("Sonveld", "sound", "quality", ""), "0");
}

}  // namespace
