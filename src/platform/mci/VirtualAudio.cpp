/*
 * Plays the sound server on a clock that moves only inside Advance, which has the engine render a
 * block into the kept output and, while capturing, hands back input aligned to what was heard.
 * Start attaches an engine, and Stop or a lost server detaches it, which also ends a running
 * Advance loop.
 */
#include "platform/mci/VirtualAudio.h"

#include <algorithm>

#include "platform/mci/AudioEngine.h"

namespace platform::mci {

bool VirtualAudio::Start(AudioEngine& engine, bool capture)
{
    if (!present_)
        return false;
    // Starting a running device keeps its output and clock, so capture can join midway; output
    // also survives Stop and is cleared only by the next fresh start.
    if (!engine_) {
        engine_ = &engine;
        output_.clear();
        ++starts_;
    }
    if (capture && !capturing_) {
        capturing_ = true;
        captured_ = 0;
        captureStart_ = static_cast<int64_t>(output_.size());
    }
    return true;
}

void VirtualAudio::Stop()
{
    engine_ = nullptr;
    capturing_ = false;
}

void VirtualAudio::SetServerPresent(bool present)
{
    present_ = present;
    // The engine is told while still attached, so Running is true during DeviceLost.
    if (!present && engine_) {
        engine_->DeviceLost();
        engine_ = nullptr;
        capturing_ = false;
    }
}

std::vector<float> VirtualAudio::Output() const
{
    std::vector<float> left(output_.size());
    std::transform(output_.begin(), output_.end(), left.begin(), [](const StereoFrame& f) { return f.left; });
    return left;
}

void VirtualAudio::Advance(int64_t frames)
{
    while (frames > 0 && engine_) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(frames, static_cast<int64_t>(options_.period)));
        engine_->Service();
        const size_t at = output_.size();
        output_.resize(at + n);
        engine_->Render(output_.data() + at, n);
        if (capturing_) {
            // Input frame k is captured while output frame k - offset is heard.
            block_.assign(n, StereoFrame{});
            // With latencies 100 and 50 and capture started at output frame 1000, the offset is
            // -850: input frame 0 hears output frame 850. Loopback needs this cycle rendered
            // first, since at zero latency it hears the same block.
            const int64_t offset = Offset();
            for (size_t i = 0; i < n; ++i) {
                const int64_t heard = captured_ + static_cast<int64_t>(i) - offset;
                if (heard < 0)
                    continue;
                if (options_.loopback && heard < static_cast<int64_t>(output_.size()))
                    block_[i] = output_[static_cast<size_t>(heard)];
                else if (!options_.loopback && heard < static_cast<int64_t>(input_.size()))
                    block_[i].left = block_[i].right = input_[static_cast<size_t>(heard)];
            }
            engine_->Capture(block_.data(), n);
            captured_ += static_cast<int64_t>(n);
        }
        engine_->Service();
        frames -= static_cast<int64_t>(n);
    }
}

}  // namespace platform::mci
