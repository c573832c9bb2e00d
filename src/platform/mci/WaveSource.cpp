/*
 * Opens a wave file and streams it as stereo float frames. Open checks the format and sizes the
 * buffers, Start positions the file and picks direct or resampled output, and Read then pulls
 * blocks through ReadStereo. Start must succeed before Read, and again before replaying after the
 * end.
 */
#include "platform/mci/WaveSource.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>

#include "platform/files/RegularFile.h"
#include "platform/mci/MciErrors.h"

namespace platform::mci {

namespace {

// Frames decoded per file read; both buffers are sized by it, so ReadStereo never takes more at
// once.
constexpr size_t kChunk = 1024;

// A wave container can also hold compressed data such as ADPCM, so the sample encoding is checked
// as well as the container. Positive channels and rate keep the later division and resampling
// ratio valid.
bool Playable(const SF_INFO& info)
{
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const bool wave = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
    const bool pcm = sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_16 ||
                     sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT ||
                     sub == SF_FORMAT_DOUBLE;
    return wave && pcm && info.channels > 0 && info.samplerate > 0;
}

}  // namespace

uint32_t WaveSource::Open(const std::string& path, std::unique_ptr<WaveSource>* source)
{
    int error = 0;
    const int fd = path.empty() ? -1 : OpenRegularFile(path, &error);
    if (fd < 0)
        return kMciFileNotFound;
    SF_INFO info {};
    // SF_TRUE hands the descriptor to libsndfile, so sf_close closes it too.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file)
        return kMciNotWave;
    if (!Playable(info)) {
        sf_close(file);
        return kMciNotWave;
    }
    std::unique_ptr<WaveSource> s(new WaveSource());
    s->file_ = file;
    s->frames_ = info.frames;
    s->rate_ = info.samplerate;
    s->channels_ = info.channels;
    s->interleaved_.resize(kChunk * static_cast<size_t>(info.channels));
    s->stereo_.resize(kChunk);
    *source = std::move(s);
    return kMciOk;
}

WaveSource::~WaveSource()
{
    if (resampler_)
        soxr_delete(resampler_);
    if (file_)
        sf_close(file_);
}

bool WaveSource::Start(int outputRate, int64_t fileFrame)
{
    // A position past the end becomes the end, where the direct path gives no frames.
    fileFrame = std::clamp<int64_t>(fileFrame, 0, frames_);
    if (sf_seek(file_, fileFrame, SEEK_SET) < 0)
        return false;
    stereoPos_ = stereoLen_ = 0;
    fileEnded_ = false;
    // A null resampler is how Read knows to copy frames straight through, so an old one must go.
    if (outputRate == rate_) {
        if (resampler_)
            soxr_delete(resampler_);
        resampler_ = nullptr;
        return true;
    }
    // Clearing drops the previous position's samples and end-of-input state but keeps the
    // configured rates, sparing a rebuild.
    if (resampler_ && resamplerRate_ == outputRate) {
        soxr_clear(resampler_);
        return true;
    }
    if (resampler_)
        soxr_delete(resampler_);
    soxr_error_t error = nullptr;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    resampler_ = soxr_create(rate_, outputRate, 2, &error, nullptr, &quality, nullptr);
    resamplerRate_ = outputRate;
    return !error && resampler_;
}

size_t WaveSource::ReadStereo(size_t count)
{
    const sf_count_t n = sf_readf_float(file_, interleaved_.data(), static_cast<sf_count_t>(std::min(count, kChunk)));
    // Zero frames is what Read takes as the end of the file.
    const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
    for (size_t i = 0; i < got; ++i) {
        const float* frame = &interleaved_[i * static_cast<size_t>(channels_)];
        if (channels_ == 2) {
            stereo_[i] = {frame[0], frame[1]};
        } else {
            // Four channels of 0.4, 0.2, 0 and 0.2 give 0.2 on both sides; mono passes unchanged.
            float sum = 0;
            for (int c = 0; c < channels_; ++c)
                sum += frame[c];
            stereo_[i].left = stereo_[i].right = sum / static_cast<float>(channels_);
        }
    }
    return got;
}

size_t WaveSource::Read(StereoFrame* out, size_t count)
{
    size_t produced = 0;
    if (!resampler_) {
        // A request for 2500 frames takes reads of 1024, 1024 and 452.
        while (produced < count) {
            const size_t got = ReadStereo(count - produced);
            if (got == 0)
                break;
            std::copy(stereo_.begin(), stereo_.begin() + static_cast<std::ptrdiff_t>(got), out + produced);
            produced += got;
        }
        return produced;
    }
    // The resampler works on interleaved float, two channels.
    while (produced < count) {
        // Refills only once the block is used up; frames the resampler did not take wait in
        // stereo_ for the next pass or the next Read.
        if (stereoPos_ == stereoLen_ && !fileEnded_) {
            stereoLen_ = ReadStereo(kChunk);
            stereoPos_ = 0;
            fileEnded_ = stereoLen_ == 0;
        }
        size_t used = 0, made = 0;
        // Writing through left as interleaved floats relies on right following it directly, with
        // no padding between frames.
        float* dst = &out[produced].left;
        if (stereoPos_ < stereoLen_) {
            soxr_process(resampler_, &stereo_[stereoPos_].left, stereoLen_ - stereoPos_, &used, dst, count - produced,
                         &made);
        } else {
            // End of the file: let the resampler give what it still holds.
            soxr_process(resampler_, nullptr, 0, nullptr, dst, count - produced, &made);
            // Only here does zero output mean the end; while input remains, the resampler may take
            // frames and give none yet.
            if (made == 0)
                break;
        }
        stereoPos_ += used;
        produced += made;
    }
    return produced;
}

}  // namespace platform::mci
