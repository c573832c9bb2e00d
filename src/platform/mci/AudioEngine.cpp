#include "platform/mci/AudioEngine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace platform::mci {

namespace {

constexpr size_t kSlots = 16;
constexpr size_t kPlayRingFrames = 1 << 15;
constexpr size_t kInputRingFrames = 1 << 17;
constexpr size_t kInputBlocks = 1 << 12;
constexpr size_t kPrefillFrames = 8192;
constexpr size_t kFeedChunk = 1024;
// A recording keeps this much input from before its start, so that the start can be placed again
// once the server's reports are those of running streams (a multiple of 4: whole frames at the
// recording rates).
constexpr int64_t kPrerollFrames = 1 << 15;
// At most this long a stop waits for input still on its way (a server's cycle and fragment: about
// 10 ms on pipewire-pulse here).
constexpr std::chrono::milliseconds kCaptureWait{250};

}  // namespace

// A playing voice as the real-time side sees it. The control side sets it up while it is Free and
// hands it over with state Playing; the real-time side gives it back by setting Free after Stopping.
struct PlaySlot {
    enum State { kFree, kPlaying, kStopping };
    std::atomic<int> state{kFree};
    SpscRing<StereoFrame> ring{kPlayRingFrames};
    int64_t startFrame = 0;                // set before kPlaying
    std::atomic<bool> sourceDone{false};   // the feeder has written its last frame
    std::atomic<bool> finished{false};     // the real-time side has played it all
    std::atomic<int64_t> endFrame{0};      // output frame after its last one, once finished
    // The real-time side's own.
    bool begun = false;
    int64_t owed = 0;  // frames that should have sounded already: skipped to stay in time
};

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)), input_(kInputRingFrames), inputBlocks_(kInputBlocks)
{
    for (size_t i = 0; i < kSlots; ++i)
        slots_.push_back(std::make_unique<PlaySlot>());
    scratch_.resize(kFeedChunk);
}

AudioEngine::~AudioEngine()
{
    device_->Stop();
}

void AudioEngine::ResetTimeline()
{
    for (auto& slot : slots_) {
        slot->state.store(PlaySlot::kFree);
        slot->ring.Clear();
    }
    for (Player* p : players_)
        p->slot_ = nullptr;
    ResetInput();
    rendered_.store(0);
    batchFrame_ = -1;
}

void AudioEngine::ResetInput()
{
    input_.Clear();
    inputBlocks_.Clear();
    captured_.store(0);
    inputRead_ = 0;
}

bool AudioEngine::Activate(bool capture)
{
    HandleLoss();
    const bool running = device_->Keep();
    if (running && (!capture || device_->Capturing()))
        return true;
    if (!running) {
        // What is left of an earlier run ends first, with a loss it may report while it ends.
        device_->Stop();
        HandleLoss();
        lost_.store(false);
        std::lock_guard lock(mutex_);
        ResetTimeline();
    } else if (capture) {
        // An input added to a running output counts its frames from 0, as the server does.
        std::lock_guard lock(mutex_);
        ResetInput();
    }
    // Outside the lock: the device's worker takes it to serve the engine.
    return device_->Start(*this, capture);
}

void AudioEngine::Release()
{
    {
        std::lock_guard lock(mutex_);
        for (Player* p : players_)
            StopLocked(p);
        for (Take* t : takes_)
            StopLocked(t);
    }
    device_->Release();
    lost_.store(false);
}

void AudioEngine::HandleLoss()
{
    if (!lost_.exchange(false, std::memory_order_acq_rel))
        return;
    // The real-time side has stopped: what is in the rings is all there will be.
    {
        std::lock_guard lock(mutex_);
        Drain();
        for (Player* p : players_)
            StopLocked(p);
        for (Take* t : takes_)
            StopLocked(t);
    }
    device_->Stop();
}

void AudioEngine::AddPlayer(Player* player)
{
    std::lock_guard lock(mutex_);
    players_.push_back(player);
}

void AudioEngine::RemovePlayer(Player* player)
{
    std::lock_guard lock(mutex_);
    StopLocked(player);
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

int64_t AudioEngine::StartFrame()
{
    const int64_t rendered = rendered_.load(std::memory_order_acquire);
    if (batchFrame_ < 0 || rendered > batchFrame_ + device_->JoinWindow())
        batchFrame_ = rendered + device_->StartMargin();
    return batchFrame_;
}

PlaySlot* AudioEngine::FreeSlot()
{
    for (auto& slot : slots_)
        if (slot->state.load(std::memory_order_acquire) == PlaySlot::kFree)
            return slot.get();
    return nullptr;
}

bool AudioEngine::Play(Player* player, int64_t fromFrame)
{
    std::lock_guard lock(mutex_);
    StopLocked(player);
    PlaySlot* slot = FreeSlot();
    if (!slot)
        return false;
    fromFrame = std::clamp<int64_t>(fromFrame, 0, player->source_->Frames());
    if (!player->source_->Start(device_->Rate(), fromFrame))
        return false;
    slot->ring.Clear();
    slot->sourceDone.store(false);
    slot->finished.store(false);
    slot->begun = false;
    slot->owed = 0;
    player->slot_ = slot;
    player->startFilePos_ = fromFrame;
    Feed(player, kPrefillFrames);
    // The start frame is taken after the prefill, so that reading the file does not use up the
    // time the other starts of this handler have to join.
    player->startFrame_ = slot->startFrame = StartFrame();
    slot->state.store(PlaySlot::kPlaying, std::memory_order_release);
    return true;
}

void AudioEngine::Stop(Player* player)
{
    std::lock_guard lock(mutex_);
    StopLocked(player);
}

void AudioEngine::StopLocked(Player* player)
{
    PlaySlot* slot = player->slot_;
    if (!slot)
        return;
    batchFrame_ = -1;  // a stop ends the handler's starts: the next start begins anew
    player->stoppedPos_ = PositionLocked(player);
    player->slot_ = nullptr;
    slot->state.store(device_->Concurrent() ? PlaySlot::kStopping : PlaySlot::kFree, std::memory_order_release);
}

int64_t AudioEngine::Position(Player* player)
{
    std::lock_guard lock(mutex_);
    return PositionLocked(player);
}

int64_t AudioEngine::PositionLocked(Player* player)
{
    PlaySlot* slot = player->slot_;
    if (!slot)
        return player->stoppedPos_;
    const int64_t length = player->source_->Frames();
    const int64_t heard = rendered_.load(std::memory_order_acquire) - device_->OutputLatency();
    if (slot->finished.load(std::memory_order_acquire) && heard >= slot->endFrame.load(std::memory_order_relaxed))
        return length;
    const int64_t played = std::max<int64_t>(0, heard - player->startFrame_);
    const int rate = device_->Rate();
    const int64_t pos = player->startFilePos_ + (rate > 0 ? (played * player->source_->Rate() + rate / 2) / rate : 0);
    return std::min(pos, length);
}

void AudioEngine::Feed(Player* player, size_t frames)
{
    PlaySlot* slot = player->slot_;
    if (!slot || slot->sourceDone.load(std::memory_order_relaxed))
        return;
    frames = std::min(frames, slot->ring.WriteSpace());
    while (frames > 0) {
        const size_t got = player->source_->Read(scratch_.data(), std::min(frames, scratch_.size()));
        slot->ring.Write(scratch_.data(), got);
        frames -= got;
        if (got == 0) {
            slot->sourceDone.store(true, std::memory_order_release);
            break;
        }
    }
}

void AudioEngine::FeedAll()
{
    for (Player* p : players_)
        if (p->slot_)
            Feed(p, p->slot_->ring.WriteSpace());
}

void AudioEngine::AddTake(Take* take)
{
    std::lock_guard lock(mutex_);
    takes_.push_back(take);
}

void AudioEngine::RemoveTake(Take* take)
{
    std::lock_guard lock(mutex_);
    StopLocked(take);
    takes_.erase(std::remove(takes_.begin(), takes_.end(), take), takes_.end());
}

void AudioEngine::Record(Take* take)
{
    std::lock_guard lock(mutex_);
    if (take->recording_)
        return;
    take->buffer_.Begin(device_->Rate());
    // The take starts with what was captured while the shared start frame was heard; until the
    // offset has settled, input from a little before is kept as well, and at least all that comes
    // from now on: the start frame is yet to be heard, whatever a first estimate says (one that
    // is far off, as on an input just added to an output that has run for a while).
    take->startFrame_ = StartFrame();
    take->offsetSettled_ = device_->CaptureOffset(&take->offset_);
    take->firstInput_ = take->nextInput_ =
        std::min(take->startFrame_ + take->offset_ - kPrerollFrames, captured_.load(std::memory_order_acquire));
    take->stopInput_ = std::numeric_limits<int64_t>::max();
    take->recording_ = true;
}

// Frames at the start of the latest recording that come before its start frame.
int64_t AudioEngine::LeadFrames(const Take* take) const
{
    const int64_t lead = take->startFrame_ + take->offset_ - take->firstInput_;
    const int rate = device_->Rate();
    return rate > 0 ? std::llround(static_cast<double>(lead) * take->buffer_.Format().samplesPerSec / rate) : 0;
}

void AudioEngine::SettleOffsets()
{
    for (Take* take : takes_)
        if (take->recording_ && !take->offsetSettled_)
            take->offsetSettled_ = device_->CaptureOffset(&take->offset_);
}

void AudioEngine::Stop(Take* take)
{
    std::lock_guard lock(mutex_);
    StopLocked(take);
}

void AudioEngine::StopLocked(Take* take)
{
    if (!take->recording_)
        return;
    batchFrame_ = -1;
    // Everything captured so far belongs to the take; it is drained now so that it can be saved.
    // The streams have run for the length of the take: the offset is read again, a few times
    // for a median, since each report is interpolated to the moment it is read.
    std::array<int64_t, 5> offsets {};
    size_t settled = 0;
    for (size_t i = 0; i < offsets.size() && device_->Capturing(); ++i)
        if (device_->CaptureOffset(&offsets[settled]))
            ++settled;
    if (settled > 0) {
        std::nth_element(offsets.begin(), offsets.begin() + settled / 2, offsets.begin() + settled);
        take->offset_ = offsets[settled / 2];
    }
    // The take ends with what was captured while the frame heard now was heard; what the server
    // has not handed on yet is waited for.
    const int64_t heardNow = rendered_.load(std::memory_order_acquire) - device_->OutputLatency();
    take->stopInput_ = std::max(take->startFrame_, heardNow) + take->offset_;
    const auto deadline = std::chrono::steady_clock::now() + kCaptureWait;
    while (device_->Concurrent() && device_->Capturing() && captured_.load(std::memory_order_acquire) < take->stopInput_ &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    take->stopInput_ = std::min(take->stopInput_, captured_.load(std::memory_order_acquire));
    take->stopInput_ = std::max(take->stopInput_, take->startFrame_ + take->offset_);
    Drain();
    take->recording_ = false;
    take->buffer_.End();
    take->buffer_.TrimRecordingStart(LeadFrames(take));
}

bool AudioEngine::SetFormat(Take* take, WaveFormat format)
{
    std::lock_guard lock(mutex_);
    if (take->recording_ || take->buffer_.Frames() > 0)
        return false;
    take->buffer_.SetFormat(format);
    return true;
}

int64_t AudioEngine::TakeFrames(Take* take)
{
    std::lock_guard lock(mutex_);
    const int64_t frames = take->buffer_.Frames();
    return take->recording_ ? std::max(take->buffer_.RecordingStart(), frames - LeadFrames(take)) : frames;
}

void AudioEngine::Service()
{
    std::lock_guard lock(mutex_);
    FeedAll();
    SettleOffsets();
    Drain();
}

void AudioEngine::Drain()
{
    while (inputBlocks_.ReadAvailable() > 0) {
        InputBlock block;
        inputBlocks_.Read(1, [&](const InputBlock* b, size_t) { block = *b; });
        int64_t index = block.index;
        input_.Read(block.frames, [&](const float* frames, size_t count) {
            Deliver(index, frames, count);
            index += static_cast<int64_t>(count);
        });
        inputRead_ = block.index + static_cast<int64_t>(block.frames);
    }
}

void AudioEngine::Deliver(int64_t index, const float* frames, size_t count)
{
    const int64_t end = index + static_cast<int64_t>(count);
    for (Take* take : takes_) {
        if (!take->recording_ || end <= take->nextInput_)
            continue;
        // Input the take should have had but that never came (dropped) is silence, so that what
        // follows stays in time.
        const int64_t gapEnd = std::min(index, take->stopInput_);
        if (gapEnd > take->nextInput_) {
            take->buffer_.AppendSilence(static_cast<size_t>(gapEnd - take->nextInput_));
            take->nextInput_ = gapEnd;
        }
        const int64_t from = std::max(index, take->nextInput_);
        const int64_t to = std::min(end, take->stopInput_);
        if (to > from) {
            take->buffer_.Append(frames + (from - index), static_cast<size_t>(to - from));
            take->nextInput_ = to;
        }
    }
}

void AudioEngine::Render(StereoFrame* out, size_t frames) noexcept
{
    std::fill(out, out + frames, StereoFrame{});
    const int64_t now = rendered_.load(std::memory_order_relaxed);
    for (auto& owned : slots_) {
        PlaySlot& slot = *owned;
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == PlaySlot::kStopping) {
            slot.state.store(PlaySlot::kFree, std::memory_order_release);
            continue;
        }
        if (state != PlaySlot::kPlaying || slot.finished.load(std::memory_order_relaxed))
            continue;
        int64_t begin = slot.startFrame - now;
        if (begin >= static_cast<int64_t>(frames))
            continue;
        if (begin < 0) {
            if (!slot.begun)
                slot.owed += -begin;  // started late: skip what should have sounded
            begin = 0;
        }
        slot.begun = true;
        if (slot.owed > 0)
            slot.owed -= static_cast<int64_t>(slot.ring.Discard(static_cast<size_t>(slot.owed)));
        StereoFrame* dst = out + begin;
        const size_t want = frames - static_cast<size_t>(begin);
        const size_t got = slot.ring.Read(want, [&dst](const StereoFrame* src, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                dst[i].left += src[i].left;
                dst[i].right += src[i].right;
            }
            dst += n;
        });
        if (got < want) {
            if (slot.sourceDone.load(std::memory_order_acquire) && slot.ring.ReadAvailable() == 0) {
                slot.endFrame.store(now + begin + static_cast<int64_t>(got), std::memory_order_relaxed);
                slot.finished.store(true, std::memory_order_release);
            } else {
                slot.owed += static_cast<int64_t>(want - got);  // an underrun: catch up later
            }
        }
    }
    rendered_.store(now + static_cast<int64_t>(frames), std::memory_order_release);
}

void AudioEngine::Capture(const StereoFrame* in, size_t frames) noexcept
{
    int64_t index = captured_.load(std::memory_order_relaxed);
    while (frames > 0) {
        const size_t n = std::min(frames, mono_.size());
        for (size_t i = 0; i < n; ++i)
            mono_[i] = in ? (in[i].left + in[i].right) * 0.5f : 0.0f;
        // A full ring drops the block; its frames count on, so what follows stays in time.
        if (input_.WriteSpace() >= n && inputBlocks_.WriteSpace() >= 1) {
            input_.Write(mono_.data(), n);
            const InputBlock block{index, n};
            inputBlocks_.Write(&block, 1);
        }
        index += static_cast<int64_t>(n);
        frames -= n;
        if (in)
            in += n;
    }
    captured_.store(index, std::memory_order_release);
}

}  // namespace platform::mci
