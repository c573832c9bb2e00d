#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "processing/TrackBuffer.h"

namespace sonveld {

// The echo of three taps (10, 1000 and 2000 samples back, weights 1, 0.5 and 0.25) over a track
// as loaded: output bytes 1 to N - 1 of N samples; bytes 0 and N stay 0. A tap that would reach
// back before sample 1 is left out.
std::vector<uint8_t> ReverbOutput(const TrackBuffer& track);

// Puts output bytes 1 to N - 1 in place of the track's samples; sample 0 and the rest of the file stay.
void ApplyReverb(TrackBuffer& track, const std::vector<uint8_t>& output);

// The trace of the output: sample i draws a line from (i * scale, mid) to (i * scale, mid + sum / 2),
// sum being output byte i - 128. Each pixel column's lines cover one span of rows, which sink gets,
// column by column from the left.
void TraceColumns(const std::vector<uint8_t>& output, float scale, int mid,
                  const std::function<void(int x, int top, int bottom)>& sink);

}  // namespace sonveld
