#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mci/AudioDevice.h"

typedef struct sf_private_tag SNDFILE;
typedef struct soxr* soxr_t;

namespace platform::mci {

// A wave file being played: any PCM or float wave that libsndfile reads, given as stereo float
// frames at the rate the engine runs at (resampled with libsoxr when the file's rate differs). A
// mono file sounds on both sides, a stereo one left on the left and right on the right; a file of
// more channels sounds as their mean on both sides.
class WaveSource {
public:
    // kMciOk with *source set, kMciFileNotFound or kMciNotWave.
    static uint32_t Open(const std::string& path, std::unique_ptr<WaveSource>* source);
    ~WaveSource();
    WaveSource(const WaveSource&) = delete;
    WaveSource& operator=(const WaveSource&) = delete;

    int64_t Frames() const { return frames_; }
    int Rate() const { return rate_; }

    // Makes Read give frames at outputRate, from the file's frame fileFrame on.
    bool Start(int outputRate, int64_t fileFrame);
    // Up to count frames; fewer only at the end of the file.
    size_t Read(StereoFrame* out, size_t count);

private:
    WaveSource() = default;
    size_t ReadStereo(size_t count);

    SNDFILE* file_ = nullptr;
    soxr_t resampler_ = nullptr;
    int resamplerRate_ = 0;
    int64_t frames_ = 0;
    int rate_ = 0;
    int channels_ = 1;
    std::vector<float> interleaved_;
    std::vector<StereoFrame> stereo_;
    size_t stereoPos_ = 0, stereoLen_ = 0;
    bool fileEnded_ = false;
};

}  // namespace platform::mci
