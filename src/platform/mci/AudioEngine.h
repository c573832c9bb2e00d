#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mci/AudioDevice.h"
#include "platform/mci/SpscRing.h"
#include "platform/mci/TakeBuffer.h"
#include "platform/mci/WaveSource.h"

namespace platform::mci {

struct PlaySlot;

// One mixer over an AudioDevice. The real-time side (Render, Capture) only copies between
// preallocated single-writer/single-reader rings and never locks, allocates or touches a file;
// Service, run off the real-time thread, fills the play rings from the files and drains the input
// ring into the takes. Control calls come from one thread (the user interface).
class AudioEngine {
public:
    // A play device's side of the engine.
    class Player {
    public:
        explicit Player(std::unique_ptr<WaveSource> source) : source_(std::move(source)) {}
        const WaveSource& Source() const { return *source_; }

    private:
        friend class AudioEngine;
        PlaySlot* slot_ = nullptr;
        std::unique_ptr<WaveSource> source_;
        int64_t startFrame_ = 0;    // output frame its sound starts on
        int64_t startFilePos_ = 0;  // file frame it started from
        int64_t stoppedPos_ = 0;    // file frame where it stands while not playing
    };

    // A recording device's side of the engine.
    class Take {
    public:
        explicit Take(WaveFormat format) : buffer_(format) {}
        const TakeBuffer& Buffer() const { return buffer_; }

    private:
        friend class AudioEngine;
        TakeBuffer buffer_;
        bool recording_ = false;
        int64_t startFrame_ = 0;      // output frame the recording lines up with
        int64_t offset_ = 0;          // the device's capture offset, best known
        bool offsetSettled_ = false;  // offset_ comes from running streams
        int64_t firstInput_ = 0;      // input frame the recording's buffer begins with
        int64_t nextInput_ = 0;       // input frame it takes next
        int64_t stopInput_ = 0;       // input frame it ends before
    };

    explicit AudioEngine(std::unique_ptr<AudioDevice> device);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioDevice& Device() { return *device_; }

    // Control side.
    // Makes sure the device runs (with input when capture); false when there is no server.
    bool Activate(bool capture);
    // No device needs sound any longer: every device stops and the streams end, the output after a
    // while (AudioDevice::Release).
    void Release();
    // When the server has gone away: every device stops, takes keep what they got.
    void HandleLoss();

    void AddPlayer(Player* player);
    void RemovePlayer(Player* player);
    // Starts at file frame fromFrame on the frame shared by the starts of this handler. False
    // when every slot is taken.
    bool Play(Player* player, int64_t fromFrame);
    void Stop(Player* player);
    // The file frame being heard; the file's length once it has played to its end.
    int64_t Position(Player* player);

    void AddTake(Take* take);
    void RemoveTake(Take* take);
    // Starts adding to the take what is captured from the shared start frame on, as heard.
    void Record(Take* take);
    void Stop(Take* take);
    bool SetFormat(Take* take, WaveFormat format);
    int64_t TakeFrames(Take* take);

    // Off the real-time thread (a worker, or the test clock): refill and drain.
    void Service();

    // Real-time side, called by the device.
    void Render(StereoFrame* out, size_t frames) noexcept;
    // Both channels go into the takes as one, their mean. in == nullptr: frames of silence (a gap
    // the server reported).
    void Capture(const StereoFrame* in, size_t frames) noexcept;
    // The server went away; any thread.
    void DeviceLost() noexcept { lost_.store(true, std::memory_order_release); }

private:
    struct InputBlock {
        int64_t index = 0;
        size_t frames = 0;
    };

    int64_t StartFrame();
    PlaySlot* FreeSlot();
    void StopLocked(Player* player);
    void StopLocked(Take* take);
    int64_t PositionLocked(Player* player);
    int64_t LeadFrames(const Take* take) const;
    void SettleOffsets();
    void Feed(Player* player, size_t frames);
    void FeedAll();
    void Drain();
    void Deliver(int64_t index, const float* frames, size_t count);
    void ResetTimeline();
    void ResetInput();

    std::unique_ptr<AudioDevice> device_;
    std::mutex mutex_;  // control side and Service; never the real-time side
    std::vector<Player*> players_;
    std::vector<Take*> takes_;
    std::vector<StereoFrame> scratch_;
    int64_t batchFrame_ = -1;
    int64_t inputRead_ = 0;

    std::vector<std::unique_ptr<PlaySlot>> slots_;
    SpscRing<float> input_;
    std::array<float, 256> mono_ {};  // the real-time side's
    SpscRing<InputBlock> inputBlocks_;
    std::atomic<int64_t> rendered_{0};  // output frames rendered
    std::atomic<int64_t> captured_{0};  // input frames captured
    std::atomic<bool> lost_{false};
};

}  // namespace platform::mci
