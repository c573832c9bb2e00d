#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mci/WaveFormat.h"

typedef struct soxr* soxr_t;

namespace platform::mci {

// What a recording device holds: the samples it recorded, in its own format. Takes mono float
// frames at the engine's rate and resamples (libsoxr) and quantises them as they come.
class TakeBuffer {
public:
    explicit TakeBuffer(WaveFormat format) : format_(format) {}
    ~TakeBuffer();
    TakeBuffer(const TakeBuffer&) = delete;
    TakeBuffer& operator=(const TakeBuffer&) = delete;

    const WaveFormat& Format() const { return format_; }
    // Only while nothing is recorded.
    void SetFormat(WaveFormat format) { format_ = format; }

    // A recording begins with frames at inputRate; a new one adds to what is there.
    bool Begin(int inputRate);
    // Drops frames from the start of what the recording begun last added (or, for a negative
    // count, puts silence before it).
    void TrimRecordingStart(int64_t frames);
    int64_t RecordingStart() const { return recordingStart_; }
    void Append(const float* frames, size_t count);
    void AppendSilence(size_t count);
    // The recording ends: what the resampler still holds is added.
    void End();

    int64_t Frames() const { return static_cast<int64_t>(bytes_.size()) / format_.BlockAlign(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Quantise(const float* frames, size_t count);

    WaveFormat format_;
    std::vector<uint8_t> bytes_;
    int64_t recordingStart_ = 0;  // frame where the latest recording began
    soxr_t resampler_ = nullptr;
    std::vector<float> resampled_;
    std::vector<float> silence_;
};

// Writes a canonical RIFF WAVE file (44-byte header, "fmt " right after the RIFF header, then
// "data") through a temporary file renamed over path. kMciOk or kMciSaveFailed.
uint32_t SaveWave(const std::string& path, const WaveFormat& format, const std::vector<uint8_t>& data);

}  // namespace platform::mci
