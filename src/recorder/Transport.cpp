/*
 * Runs the four tracks as media devices, one alias each, through a cycle of open, start, stop,
 * save and close. Play and Record copy the window's input into state_, open the devices, start
 * them and only then mark the run as begun; EndRun ends it, for Stop and for a lost sound server
 * alike. In between, Tick keeps the elapsed time and finds the end of a play. The window reads
 * state_ when a View call tells it to, so state_ is brought up to date before such a call.
 */
#include "recorder/Transport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "common/modMCI.h"
#include "platform/Platform.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/mci/Mci.h"
#include "recorder/QualityTable.h"

namespace sonveld {

namespace {

// The number a length or position reply holds; 0 when it holds none.
long ReplyNumber(const std::string& reply)
{
    // stol throws on a text without a number, such as an empty reply.
    try {
        return std::stol(reply);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

Transport::Transport(platform::Platform& platform, View& view) : platform_(platform), view_(view) {}

// Keeps the command's error in lastMciError_, to be tested right after, as the next call
// overwrites it. DirectSend returns its error instead and leaves lastMciError_ alone.
std::string Transport::SendMciString(const std::string& command)
{
    return sonveld::SendMciString(*platform_.mci, *platform_.dialogs, command, &lastMciError_);
}

uint32_t Transport::DirectSend(const std::string& command) { return MciDirectSend(*platform_.mci, command); }

double Transport::TimeOfDay() const { return platform_.clock->Now().SecondsSinceMidnight(); }

void Transport::StartRun(Run run)
{
    state_.run = run;
    state_.TransportLamps = {true, run == Run::Recording, false};
    state_.startSeconds = static_cast<float>(TimeOfDay());
}

// Tracks whose path holds a double-quote: it would end the path inside the command, so the path is
// never sent, and the user is told which tracks are left out.
std::array<bool, kTrackCount> Transport::RefuseQuotedPaths(const std::array<bool, kTrackCount>& opened)
{
    std::array<bool, kTrackCount> refused{};
    std::string text = "ファイル名にダブルクォーテーション(\")を含むトラックは使えません。";
    for (int i = 0; i < kTrackCount; ++i) {
        refused[i] = opened[i] && state_.trackFiles[i].find('"') != std::string::npos;
        if (refused[i])
            text += "\r\nトラック" + std::to_string(i + 1) + ":" + state_.trackFiles[i];
    }
    if (std::find(refused.begin(), refused.end(), true) != refused.end())
        platform_.dialogs->MessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, "");
    return refused;
}

// Clears up after a start that failed. Errors are ignored, as some aliases may not be open, and
// the run state is not touched because StartRun has not been reached.
void Transport::CloseAll()
{
    for (int i = 0; i < kTrackCount; ++i) {
        DirectSend("stop " + TrackAlias(i));
        DirectSend("close " + TrackAlias(i));
    }
}

void Transport::Play(const TransportInput& input)
{
    // Taken before any refusal: TransportChanged sets the window's mode lists from these, and
    // would otherwise put back the modes of an earlier run.
    state_.modes = input.modes;
    if (!input.recordOpen) {
        platform_.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK, platform::MsgIcon::None, "");
        view_.TransportChanged();
        return;
    }
    state_.trackFiles = input.trackFiles;
    const std::array<bool, kTrackCount> refused = RefuseQuotedPaths({true, true, true, true});
    state_.playLength = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string alias = TrackAlias(i);
        bool& readable = state_.trackReadable[i];
        readable = false;
        state_.trackLengths[i] = 0;
        if (refused[i])
            continue;
        MciOpenFile(*platform_.mci, state_.trackFiles[i], alias);
        // A track that cannot be opened is told once, here, and left out of the position queries.
        SendMciString("set " + alias + " time format milliseconds");
        readable = lastMciError_ == 0;
        state_.trackLengths[i] = readable ? ReplyNumber(SendMciString("Status " + alias + " length")) : 0;
        // lastMciError_ now belongs to the length query, so a track that opened but gave no length
        // is dropped too.
        readable = readable && lastMciError_ == 0;
        // The longest track sets the length of the play in milliseconds: 3000 and 5000 give 5000,
        // the position at which Tick stops.
        state_.playLength = std::max(state_.playLength, state_.trackLengths[i]);
    }
    int tried = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        state_.started[i] = false;
        if (state_.modes[i] != kModeMute && state_.trackReadable[i]) {
            ++tried;
            state_.started[i] = MciPlayFromStart(*platform_.mci, TrackAlias(i));
        }
    }
    const int started = static_cast<int>(std::count(state_.started.begin(), state_.started.end(), true));
    if (started < tried)
        ReportPlayFailure();
    // Nothing sounds: the play does not start, as a recording that cannot start does not.
    if (tried > 0 && started == 0) {
        // With all tracks muted tried is 0, and the run starts all the same. Here no run begins,
        // so the devices opened above must be closed at once.
        CloseAll();
        view_.TransportChanged();
        return;
    }
    StartRun(Run::Playing);
    // A track set to record was played from its file like the others. Its mode must change,
    // because EndRun sends a save to that file for each track still in kModeRecord.
    for (int& mode : state_.modes)
        if (mode != kModeMute)
            mode = kModePlay;
    view_.TransportChanged();
}

// Opens all devices before it starts any, so that the tracks begin close together. The run is
// marked as begun, and its start time taken, only after the last start.
void Transport::Record(const TransportInput& input)
{
    state_.modes = input.modes;
    if (std::find(input.modes.begin(), input.modes.end(), kModeRecord) == input.modes.end()) {
        platform_.dialogs->MessageBox("「録音」モードのトラックがありません。", platform::MsgButtons::OK,
                                      platform::MsgIcon::Information, "");
        view_.TransportChanged();
        return;
    }
    const std::string format = MciFormatOf(input.quality);
    std::string task = "ファイルを開く";
    std::string file = "NULL";
    if (!input.recordOpen) {
        platform_.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK, platform::MsgIcon::None, "");
        view_.TransportChanged();
        return;
    }
    state_.trackFiles = input.trackFiles;
    // Only play tracks are opened from their path here; a recording track opens as a new wave.
    std::array<bool, kTrackCount> fromFile{};
    for (int j = 0; j < kTrackCount; ++j)
        fromFile[j] = state_.modes[j] == kModePlay;
    const std::array<bool, kTrackCount> refused = RefuseQuotedPaths(fromFile);
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        if (refused[j])
            continue;
        if (state_.modes[j] == kModePlay) {
            task = "トラック" + std::to_string(j + 1) + "の再生";
            file = DoubledSeparators(state_.trackFiles[j]);
            DirectSend("open \"" + file + "\" alias " + alias);
        } else {
            // A muted track comes here too and gets an empty device, which is neither started nor
            // saved.
            task = "トラック" + std::to_string(j + 1) + "の作成";
            file = "NULL";
            MciOpenNewWave(*platform_.mci, alias, format);
        }
    }
    // A recording that does not start (no sound device) must not look as if it ran; the report names
    // the first track whose recording could not start.
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        state_.started[j] = false;
        if (refused[j] || state_.modes[j] == kModeMute)
            continue;
        const uint32_t error = DirectSend((state_.modes[j] == kModePlay ? "play " : "record ") + alias);
        state_.started[j] = error == 0;
        // Only a failed recording ends the attempt; a play track that fails stays silent and the
        // rest go on.
        if (error && state_.modes[j] == kModeRecord) {
            ReportRecordFailure("トラック" + std::to_string(j + 1) + "の録音", state_.trackFiles[j], error);
            return;
        }
    }
    StartRun(Run::Recording);
    view_.TransportChanged();
}

void Transport::ReportRecordFailure(const std::string& task, const std::string& file, uint32_t error)
{
    // Tracks before the failing one may already be recording, so they are closed before the modal
    // report holds things up.
    CloseAll();
    view_.ShowReport("録音しようとしてエラーが発生しました。",
                     {"作業内容:" + task, "ファイル:" + file,
                      "ファイルパスがデスクトップやc:\\などになっている場合は、Sonveldをc:\\Sonveld等にインストールしてください。",
                      "(" + MciErrorText(*platform_.mci, error) + ")"});
}

void Transport::ReportPlayFailure()
{
    platform_.dialogs->MessageBox("音を出せませんでした。サウンドサーバーが動いているか確かめてください。",
                                  platform::MsgButtons::OK, platform::MsgIcon::Exclamation, "");
}

void Transport::Stop() { TellUnsaved(EndRun()); }

// Works in three passes. All devices stop before the first save, so that no track runs on while
// another is written, and all stay open until the last save, since KeepTake sends its own save to
// the same alias.
std::vector<std::string> Transport::EndRun()
{
    std::vector<std::string> unsaved;
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("stop " + TrackAlias(i));
    for (int i = 0; i < kTrackCount; ++i)
        if (state_.modes[i] == kModeRecord &&
            DirectSend("save " + TrackAlias(i) + " \"" + DoubledSeparators(state_.trackFiles[i]) + "\"") != 0)
            unsaved.push_back(KeepTake(i));
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("close " + TrackAlias(i));
    state_.run = Run::Stopped;
    state_.TransportLamps = {false, false, true};
    // With the mode back at play, another press of Record leaves these takes alone unless the user
    // picks recording for the track again.
    for (int& mode : state_.modes)
        if (mode == kModeRecord)
            mode = kModePlay;
    view_.TransportChanged();
    return unsaved;
}

void Transport::TellUnsaved(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        platform_.dialogs->MessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

// The take could not be written to its track file: it is saved beside it under a new name, or in
// the user's home folder when that folder takes no file. The text tells where.
std::string Transport::KeepTake(int track)
{
    const platform::LocalDateTime t = platform_.clock->Now();
    char stamp[32];
    // With a four-digit year this makes 25 characters and the final zero, within the 32. A take of
    // song0.wav kept at 14:07:09 ends in "-140709.wav".
    std::snprintf(stamp, sizeof stamp, "-take-%04d%02d%02d-%02d%02d%02d.wav", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string& trackFile = state_.trackFiles[track];
    const QFileInfo info(QString::fromStdString(trackFile));
    // A double-quote in the name may be why the save failed; the kept take's name goes without.
    const std::string name = info.completeBaseName().remove('"').toStdString() + stamp;
    std::string kept;
    // The first folder that takes the save wins. A folder with a double-quote in its path is
    // passed over, and kept stays empty when neither works.
    for (const std::string& folder : {info.absolutePath().toStdString(), QDir::homePath().toStdString()}) {
        const std::string candidate = folder + "/" + name;
        if (candidate.find('"') == std::string::npos &&
            DirectSend("save " + TrackAlias(track) + " \"" + candidate + "\"") == 0) {
            kept = candidate;
            break;
        }
    }
    std::string text = "トラック" + std::to_string(track + 1) + "の録音をファイルに保存できませんでした。\r\n" +
                       "ファイル:" + trackFile + "\r\n";
    return text + (kept.empty() ? "録音はどこにも保存できませんでした。ディスクの空きと書き込み権限を確かめてください。"
                                : "録音は次のファイルに保存しました:\r\n" + kept);
}

// A device that was sounding is "not ready" once the sound server has gone: the engine stopped it.
bool Transport::ServerLost()
{
    // Asks the first started track alone and lets it stand for all; with none started the answer
    // is false.
    for (int i = 0; i < kTrackCount; ++i)
        if (state_.started[i])
            return MciDirectStatus(*platform_.mci, TrackAlias(i), "mode") == "not ready";
    return false;
}

void Transport::Tick()
{
    // The timer goes on while a box of this tick is open; those ticks wait for it.
    if (tickBusy_ || !Running())
        return;
    // Stays set until the last box is closed. A return added before the end would leave it set,
    // and all later ticks would be ignored.
    tickBusy_ = true;
    double passed = TimeOfDay() - static_cast<double>(state_.startSeconds);
    // A run started at 86390 and seen at 5 gives 5 - 86390 + 86400 = 15 seconds.
    if (passed < 0)
        passed += 24 * 3600;  // the run passed midnight
    state_.elapsedSeconds = static_cast<float>(passed);
    view_.TimeChanged();
    if (ServerLost()) {
        // Read before EndRun, which sets the run to Stopped.
        const bool recording = state_.run == Run::Recording;
        const std::vector<std::string> unsaved = EndRun();
        platform_.dialogs->MessageBox(
            std::string("サウンドサーバーとの接続が切れたため、停止しました。") +
                (recording && unsaved.empty() ? "\r\nそれまでの録音は保存しました。" : ""),
            platform::MsgButtons::OK, platform::MsgIcon::Exclamation, "");
        TellUnsaved(unsaved);
    } else if (state_.run == Run::Playing) {
        long largest = 0;
        for (int i = 0; i < kTrackCount; ++i)
            if (state_.trackReadable[i])
                largest = std::max(largest, ReplyNumber(SendMciString("status " + TrackAlias(i) + " position")));
        // When no track is readable both are 0, and the play ends at its first tick.
        if (largest == state_.playLength)
            Stop();
    }
    tickBusy_ = false;
}

}  // namespace sonveld
