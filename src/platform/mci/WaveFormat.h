#pragma once

#include <cstdint>

namespace platform::mci {

// The format a recording device records in: 8-bit unsigned or 16-bit signed PCM.
struct WaveFormat {
    int bitsPerSample = 8;
    int channels = 1;
    int samplesPerSec = 11025;

    int BlockAlign() const { return bitsPerSample / 8 * channels; }
    int BytesPerSec() const { return samplesPerSec * BlockAlign(); }
    bool operator==(const WaveFormat& o) const
    {
        return bitsPerSample == o.bitsPerSample && channels == o.channels && samplesPerSec == o.samplesPerSec;
    }
};

// Milliseconds of a frame count, dropping the remainder.
inline int64_t FramesToMs(int64_t frames, int rate)
{
    return rate > 0 ? frames * 1000 / rate : 0;
}

}  // namespace platform::mci
