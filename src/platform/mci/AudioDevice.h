#pragma once

#include <cstdint>

namespace platform::mci {

class AudioEngine;

// The engine's streams are stereo both ways, the layout of a desktop's sink: a mono track sounds
// on both sides, a stereo one with its own two channels, and neither server mixes channels on the
// way to the sink or back from its monitor, so what is played at a level comes back at it.
struct StereoFrame {
    float left = 0;
    float right = 0;
};
static_assert(sizeof(StereoFrame) == 2 * sizeof(float), "servers and resamplers take it as interleaved float");

// The sound server, or a stand-in for tests: runs the engine's real-time side (AudioEngine's
// Render and Capture) on its own clock and tells it how that clock relates output to input.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the output stream (and the input stream when capture) for engine; called again with
    // capture while output runs, it adds the input. False when no sound server answers.
    virtual bool Start(AudioEngine& engine, bool capture) = 0;
    // No device needs sound any longer: the input ends; the output may run on in silence for a
    // while, so that a start soon after sounds as soon as on a running stream, and then ends.
    virtual void Release() = 0;
    // Takes back a release: true when the output still runs, and it then stays.
    virtual bool Keep() = 0;
    // Ends both streams; the engine's real-time side is not called after it returns.
    virtual void Stop() = 0;
    // Started, and the server has not gone away since.
    virtual bool Running() const = 0;
    virtual bool Capturing() const = 0;
    // The engine's frame rate while running.
    virtual int Rate() const = 0;
    // Frames from the moment an output frame is rendered to the moment it is heard.
    virtual int64_t OutputLatency() = 0;
    // The input frame captured while output frame x is heard is x + *frames. False while the
    // streams have only just started and the server's reports are not yet those of running
    // streams: *frames is then a first estimate.
    virtual bool CaptureOffset(int64_t* frames) = 0;
    // How far past the rendered frames a start is placed, so that the starts of one handler,
    // sent one after another, all land on the same frame.
    virtual int64_t StartMargin() const = 0;
    // How many frames past that start frame a start still joins it (skipping what it missed, so
    // that it stays in time with the others) instead of beginning a new start frame.
    virtual int64_t JoinWindow() const = 0;
    // Whether Render and Capture may be running on another thread at this moment.
    virtual bool Concurrent() const = 0;
    // How often the server has reported that the output ran dry, since the device was made.
    virtual int64_t Underflows() const = 0;
};

}  // namespace platform::mci
