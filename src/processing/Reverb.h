#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "processing/TrackBuffer.h"

namespace sonveld {

// One pixel column of the trace and the rows its lines cover, top to bottom.
struct TraceColumn {
    int x;
    int top;
    int bottom;
    bool operator==(const TraceColumn& other) const { return x == other.x && top == other.top && bottom == other.bottom; }
};

// The echo of three taps (10, 1000 and 2000 samples back, weights 1, 0.5 and 0.25) over the track
// as loaded takes the place of its samples 1 to N - 1; sample 0 and the rest of the file stay. A
// tap that would reach back before sample 1 is left out.
// With it, the trace of the output: sample i draws a line from (i * scale, mid) to
// (i * scale, mid + (output i - 128) / 2). The columns come from the left, each with the span of
// rows its lines cover. final (when given) gets now and then, on the calling thread, how many bytes
// from the first of the file's image will not change again.
std::vector<TraceColumn> ApplyReverb(TrackBuffer& track, float scale, int mid,
                                     const std::function<void(size_t bytes)>& final = nullptr);

}  // namespace sonveld
