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
    try {
        return std::stol(reply);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

Transport::Transport(platform::Platform& platform, View& view) : platform_(platform), view_(view) {}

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

void Transport::Play(const TransportInput& input)
{
    state_.modes = input.modes;
    if (!input.recordOpen) {
        platform_.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK, platform::MsgIcon::None, "");
        view_.TransportChanged();
        return;
    }
    state_.trackFiles = input.trackFiles;
    state_.playLength = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string alias = TrackAlias(i);
        MciOpenFile(*platform_.mci, state_.trackFiles[i], alias);
        // A track that cannot be opened is told once, here, and left out of the position queries.
        SendMciString("set " + alias + " time format milliseconds");
        bool& readable = state_.trackReadable[i];
        readable = lastMciError_ == 0;
        state_.trackLengths[i] = readable ? ReplyNumber(SendMciString("Status " + alias + " length")) : 0;
        readable = readable && lastMciError_ == 0;
        state_.playLength = std::max(state_.playLength, state_.trackLengths[i]);
    }
    bool silent = false;
    for (int i = 0; i < kTrackCount; ++i)
        if (state_.modes[i] != kModeMute && state_.trackReadable[i] && !MciPlayFromStart(*platform_.mci, TrackAlias(i)))
            silent = true;
    if (silent)
        ReportPlayFailure();
    StartRun(Run::Playing);
    for (int& mode : state_.modes)
        if (mode != kModeMute)
            mode = kModePlay;
    view_.TransportChanged();
}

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
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        if (state_.modes[j] == kModePlay) {
            task = "トラック" + std::to_string(j + 1) + "の再生";
            file = DoubledSeparators(state_.trackFiles[j]);
            DirectSend("open \"" + file + "\" alias " + alias);
        } else {
            task = "トラック" + std::to_string(j + 1) + "の作成";
            file = "NULL";
            MciOpenNewWave(*platform_.mci, alias, format);
        }
    }
    // A recording that does not start (no sound device) must not look as if it ran.
    uint32_t recordError = 0;
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        if (state_.modes[j] == kModePlay)
            DirectSend("play " + alias);
        else if (state_.modes[j] == kModeRecord)
            if (const uint32_t error = DirectSend("record " + alias); error && !recordError)
                recordError = error;
    }
    if (recordError) {
        ReportRecordFailure(task, file, recordError);
        return;
    }
    StartRun(Run::Recording);
    view_.TransportChanged();
}

void Transport::ReportRecordFailure(const std::string& task, const std::string& file, uint32_t error)
{
    for (int i = 0; i < kTrackCount; ++i) {
        DirectSend("stop " + TrackAlias(i));
        DirectSend("close " + TrackAlias(i));
    }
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

void Transport::Stop()
{
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("stop " + TrackAlias(i));
    for (int i = 0; i < kTrackCount; ++i)
        if (state_.modes[i] == kModeRecord &&
            DirectSend("save " + TrackAlias(i) + " \"" + DoubledSeparators(state_.trackFiles[i]) + "\"") != 0)
            KeepTake(i);
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("close " + TrackAlias(i));
    state_.run = Run::Stopped;
    state_.TransportLamps = {false, false, true};
    for (int& mode : state_.modes)
        if (mode == kModeRecord)
            mode = kModePlay;
    view_.TransportChanged();
}

// The take could not be written to its track file: it is saved beside it under a new name, or in
// the user's home folder when that folder takes no file, and the user is told where.
void Transport::KeepTake(int track)
{
    const platform::LocalDateTime t = platform_.clock->Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-take-%04d%02d%02d-%02d%02d%02d.wav", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string& trackFile = state_.trackFiles[track];
    const QFileInfo info(QString::fromStdString(trackFile));
    // A double-quote in the name may be why the save failed; the kept take's name goes without.
    const std::string name = info.completeBaseName().remove('"').toStdString() + stamp;
    std::string kept;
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
    text += kept.empty() ? "録音はどこにも保存できませんでした。ディスクの空きと書き込み権限を確かめてください。"
                         : "録音は次のファイルに保存しました:\r\n" + kept;
    platform_.dialogs->MessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

void Transport::Tick()
{
    // The timer goes on while a box of this tick is open; those ticks wait for it.
    if (tickBusy_ || !Running())
        return;
    tickBusy_ = true;
    double passed = TimeOfDay() - static_cast<double>(state_.startSeconds);
    if (passed < 0)
        passed += 24 * 3600;  // the run passed midnight
    state_.elapsedSeconds = static_cast<float>(passed);
    view_.TimeChanged();
    if (state_.run == Run::Playing) {
        long largest = 0;
        for (int i = 0; i < kTrackCount; ++i)
            if (state_.trackReadable[i])
                largest = std::max(largest, ReplyNumber(SendMciString("status " + TrackAlias(i) + " position")));
        if (largest == state_.playLength)
            Stop();
    }
    tickBusy_ = false;
}

}  // namespace sonveld
