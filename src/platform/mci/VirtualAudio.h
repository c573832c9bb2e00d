#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mci/AudioDevice.h"

namespace platform::mci {

// A sound server for tests, on a clock the test drives: nothing happens between calls of Advance,
// which renders output frames, keeps them, and captures as many input frames from the test's
// buffer (or, as a loopback, from the output as heard). Exact and fast.
class VirtualAudio final : public AudioDevice {
public:
    struct Options {
        int rate = 44100;
        // Frames between rendering a frame and hearing it, and between capturing one and getting it.
        int64_t outputLatency = 0;
        int64_t inputLatency = 0;
        // Input is the output as heard (what a microphone by the speaker would take).
        bool loopback = false;
        // Frames per real-time cycle.
        size_t period = 256;
        // For this many frames after the input starts, the offset is not settled and is reported
        // as 0 (as a server's first reports can be off).
        int64_t unsettledFrames = 0;
        // A release ends only the input; the output runs on (as a server's stream kept for a while).
        bool lingers = false;
    };

    VirtualAudio() : VirtualAudio(Options{}) {}
    explicit VirtualAudio(Options options) : options_(options) {}

    // Runs the clock on by frames (in cycles of the period), serving the engine between cycles.
    void Advance(int64_t frames);
    // The input captured while output frame x is heard is input[x] on both channels; silence past
    // its end.
    void SetInput(std::vector<float> input) { input_ = std::move(input); }
    // Every output frame rendered since the device started, at its output index.
    const std::vector<StereoFrame>& Frames() const { return output_; }
    // The left channel of those frames.
    std::vector<float> Output() const;
    // Whether a server answers: false makes Start fail and, while running, loses the server.
    void SetServerPresent(bool present);
    int Starts() const { return starts_; }

    bool Start(AudioEngine& engine, bool capture) override;
    void Release() override
    {
        if (options_.lingers)
            capturing_ = false;
        else
            Stop();
    }
    bool Keep() override { return Running(); }
    void Stop() override;
    bool Running() const override { return engine_ != nullptr; }
    bool Capturing() const override { return engine_ && capturing_; }
    int Rate() const override { return options_.rate; }
    int64_t OutputLatency() override { return options_.outputLatency; }
    bool CaptureOffset(int64_t* frames) override
    {
        const bool settled = captured_ >= options_.unsettledFrames;
        *frames = settled ? Offset() : 0;
        return settled;
    }
    int64_t StartMargin() const override { return 0; }
    int64_t JoinWindow() const override { return 0; }
    bool Concurrent() const override { return false; }
    int64_t Underflows() const override { return 0; }

private:
    int64_t Offset() const { return options_.outputLatency + options_.inputLatency - captureStart_; }

    Options options_;
    AudioEngine* engine_ = nullptr;
    bool capturing_ = false;
    bool present_ = true;
    int starts_ = 0;
    int64_t captured_ = 0;
    int64_t captureStart_ = 0;  // output frames rendered when the input started
    std::vector<float> input_;
    std::vector<StereoFrame> output_;
    std::vector<StereoFrame> block_;
};

}  // namespace platform::mci
