#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TrackFiles.h"

namespace platform {
struct Platform;
}

namespace sonveld {

// What a run works on, as the main window holds it when Play or Record is pressed.
struct TransportInput {
    bool recordOpen = false;
    sonveld::TrackFiles trackFiles;
    TrackModes modes{};
    int quality = 0;  // the selected quality row; -1 for none
};

// Play, record and stop of the four tracks through the media commands, with the elapsed time. The
// window hands it what a run works on and shows what it reports.
class Transport {
public:
    enum class Run { Stopped, Playing, Recording };

    // What the window does for the transport.
    class View {
    public:
        virtual ~View() = default;
        // A run started or ended, or a start was refused: the controls, the timer and the track
        // modes follow the state, and both panels are drawn.
        virtual void TransportChanged() = 0;
        // A tick set the elapsed time: the file panel is drawn.
        virtual void TimeChanged() = 0;
        // A report of several lines in the message window, shown modally.
        virtual void ShowReport(const std::string& firstLine, const std::vector<std::string>& lines) = 0;
    };

    // Everything the transport holds, in one place.
    struct State {
        Run run = Run::Stopped;
        std::array<bool, 3> TransportLamps{false, false, true};  // PLAY, REC, STOP
        sonveld::TrackFiles trackFiles;                          // of the run
        TrackModes modes{};                                      // of the run, as it changed them
        std::array<long, kTrackCount> trackLengths{};
        long playLength = 0;
        float startSeconds = 0;
        float elapsedSeconds = 0;
        // Tracks whose length could be asked for in this play run; only they are asked for positions.
        std::array<bool, kTrackCount> trackReadable{};
        std::array<bool, kTrackCount> started{};  // tracks that began to play or record
    };

    Transport(platform::Platform& platform, View& view);

    void Play(const TransportInput& input);
    void Record(const TransportInput& input);
    void Stop();
    // One tick of the window's timer during a run.
    void Tick();

    const State& state() const { return state_; }
    bool Running() const { return state_.run != Run::Stopped; }

private:
    std::string SendMciString(const std::string& command);
    uint32_t DirectSend(const std::string& command);
    double TimeOfDay() const;
    void StartRun(Run run);
    std::array<bool, kTrackCount> RefuseQuotedPaths(const std::array<bool, kTrackCount>& opened);
    void CloseAll();
    void ReportRecordFailure(const std::string& task, const std::string& file, uint32_t error);
    void ReportPlayFailure();
    // Ends the run and shows it ended; gives the texts on takes that could not be saved under their
    // names, which are shown only after that.
    std::vector<std::string> EndRun();
    void TellUnsaved(const std::vector<std::string>& texts);
    std::string KeepTake(int track);
    bool ServerLost();

    platform::Platform& platform_;
    View& view_;
    State state_;
    uint32_t lastMciError_ = 0;
    bool tickBusy_ = false;
};

}  // namespace sonveld
