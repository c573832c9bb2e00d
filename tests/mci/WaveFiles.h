#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mci_test {

// Writes samples (-1..1, interleaved) as a wave file through libsndfile; subtype is an
// SF_FORMAT_PCM_* or SF_FORMAT_FLOAT value.
void WriteWave(const std::string& path, const std::vector<float>& samples, int rate, int channels, int subtype);

std::vector<uint8_t> ReadBytes(const std::string& path);

// Reads a mono 16-bit or 8-bit canonical wave's data as floats through libsndfile.
std::vector<float> ReadSamples(const std::string& path);

// A click train: clickLength samples of full scale every interval samples, starting at first.
std::vector<float> Clicks(size_t length, size_t first, size_t interval, size_t clickLength, float level);

// Positions where the signal first rises above threshold after at least gap samples below it.
std::vector<int64_t> Onsets(const std::vector<float>& samples, float threshold, size_t gap);

}  // namespace mci_test
