/*
 * Makes and reads the wave files of the sound tests and finds clicks in them. A test builds a
 * train with Clicks, stores it with WriteWave, and later passes the samples of a recording from
 * ReadSamples to Onsets to get the click positions back. A file that cannot be written throws,
 * while one that cannot be read gives an empty vector.
 */
#include "WaveFiles.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mci_test {

void WriteWave(const std::string& path, const std::vector<float>& samples, int rate, int channels, int subtype)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // Counts frames, not samples: with two channels, 10 samples are 5 frames. Samples that do not
    // fill a last frame are left out.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(file);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<float> ReadSamples(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

// The interval must be above zero, or the outer loop would never move on. A click that reaches the
// end is cut: length 10, first 2, interval 5 and clickLength 4 fill samples 2 to 5 and 7 to 9.
std::vector<float> Clicks(size_t length, size_t first, size_t interval, size_t clickLength, float level)
{
    std::vector<float> samples(length, 0.0f);
    for (size_t at = first; at < length; at += interval)
        for (size_t i = 0; i < clickLength && at + i < length; ++i)
            samples[at + i] = level;
    return samples;
}

std::vector<int64_t> Onsets(const std::vector<float>& samples, float threshold, size_t gap)
{
    std::vector<int64_t> onsets;
    // Starts as if a full gap had passed, so a click on the very first sample counts.
    size_t quiet = gap;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            if (quiet >= gap)
                onsets.push_back(static_cast<int64_t>(i));
            // Loud samples inside a click restart the count, so one click gives one onset even if
            // it swings through zero.
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

}  // namespace mci_test
