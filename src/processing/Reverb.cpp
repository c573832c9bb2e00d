#include "processing/Reverb.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "processing/ColumnRuns.h"
#include "processing/Parallel.h"

namespace sonveld {

namespace {

// The roundings come in a fixed order: the far tap alone, then its sum with the middle one; the
// near tap is added exactly and the quotient rounded last. Each step depends on bytes only, so
// tables hold them.
struct ReverbTables {
    std::vector<int16_t> farAndMiddle = std::vector<int16_t>(256 * 256);  // [far byte * 256 + middle byte]
    int16_t quotient[512] = {};                                           // [sum + 256]

    ReverbTables()
    {
        for (int far = 0; far < 256; ++far)
            for (int middle = 0; middle < 256; ++middle) {
                const double f = std::nearbyint((far - 128) * 0.25);
                farAndMiddle[far * 256 + middle] = static_cast<int16_t>(std::nearbyint(f + (middle - 128) * 0.5));
            }
        for (int sum = -256; sum < 256; ++sum)
            quotient[sum + 256] = static_cast<int16_t>(std::nearbyint(sum / 1.75));
    }
};

}  // namespace

std::vector<uint8_t> ReverbOutput(const TrackBuffer& track)
{
    static const ReverbTables tables;
    const int32_t n = std::max<int32_t>(track.dataLength, 0);
    std::vector<uint8_t> output(static_cast<size_t>(n) + 1, 0);
    const uint8_t* s = track.fileBytes.data() + track.dataOffset;
    // A missing tap adds what silence adds: nothing.
    auto sample = [s](int32_t i) -> int { return i >= 1 ? s[i] : 128; };
    auto one = [&](int32_t i, int far, int middle, int near) {
        const int sum = tables.farAndMiddle[far * 256 + middle] + (near - 128);
        output[i] = static_cast<uint8_t>(tables.quotient[sum + 256] + 128);
    };
    const int32_t headEnd = std::min<int32_t>(n, 2001);
    for (int32_t i = 1; i < headEnd; ++i)
        one(i, sample(i - 2000), sample(i - 1000), sample(i - 10));
    ForEachPart(std::max(0, n - headEnd), [&](int64_t from, int64_t to) {
        for (int32_t i = headEnd + static_cast<int32_t>(from); i < headEnd + to; ++i)
            one(i, s[i - 2000], s[i - 1000], s[i - 10]);
    });
    return output;
}

void ApplyReverb(TrackBuffer& track, const std::vector<uint8_t>& output)
{
    if (output.size() < 3)
        return;
    std::copy(output.begin() + 1, output.end() - 1, track.fileBytes.begin() + track.dataOffset + 1);
}

}  // namespace sonveld

namespace sonveld {

void TraceColumns(const std::vector<uint8_t>& output, float scale, int mid,
                  const std::function<void(int x, int top, int bottom)>& sink)
{
    struct Column {
        int x;
        uint8_t least;
        uint8_t most;
    };
    const int64_t count = static_cast<int64_t>(output.size()) - 2;  // samples 1 to N - 1
    if (count <= 0)
        return;
    // Each part of the samples finds the lowest and highest byte of the columns it reaches; a
    // column split between two parts is joined afterwards.
    std::map<int64_t, std::vector<Column>> parts;  // by first sample
    std::mutex partsLock;
    ForEachPart(count, [&](int64_t from, int64_t to) {
        std::vector<Column> columns;
        for (int64_t n = from; n < to; ++n) {
            const int32_t i = static_cast<int32_t>(n + 1);
            const int x = PixelColumn(static_cast<float>(i) * scale);
            const uint8_t byte = output[i];
            if (columns.empty() || columns.back().x != x)
                columns.push_back({x, byte, byte});
            columns.back().least = std::min(columns.back().least, byte);
            columns.back().most = std::max(columns.back().most, byte);
        }
        const std::lock_guard<std::mutex> hold(partsLock);
        parts[from] = std::move(columns);
    });
    // The end row grows with the byte, so a column's lowest and highest bytes give its span.
    auto endRow = [mid](int byte) { return static_cast<int>(std::nearbyint(mid + (byte - 128) / 2.0)); };
    std::vector<Column> joined;
    for (const auto& [from, part] : parts)
        for (const Column& c : part) {
            if (!joined.empty() && joined.back().x == c.x) {
                joined.back().least = std::min(joined.back().least, c.least);
                joined.back().most = std::max(joined.back().most, c.most);
            } else {
                joined.push_back(c);
            }
        }
    for (const Column& c : joined)
        sink(c.x, std::min(mid, endRow(c.least)), std::max(mid, endRow(c.most)));
}

}  // namespace sonveld
