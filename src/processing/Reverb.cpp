#include "processing/Reverb.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "processing/ColumnRuns.h"
#include "processing/Parallel.h"

namespace sonveld {

namespace {

constexpr int32_t kFar = 2000;
constexpr int32_t kMiddle = 1000;
constexpr int32_t kNear = 10;
constexpr int32_t kChunk = 16384;

// The roundings come in a fixed order: the far tap alone, then its sum with the middle one; the
// near tap is added exactly and the quotient rounded last. Each step depends on bytes only, so
// tables hold them.
struct ReverbTables {
    std::vector<int16_t> farAndMiddle = std::vector<int16_t>(256 * 256);  // [far byte * 256 + middle byte]
    uint8_t output[512] = {};                                             // [sum + 256]

    ReverbTables()
    {
        for (int far = 0; far < 256; ++far)
            for (int middle = 0; middle < 256; ++middle) {
                const double f = std::nearbyint((far - 128) * 0.25);
                farAndMiddle[far * 256 + middle] = static_cast<int16_t>(std::nearbyint(f + (middle - 128) * 0.5));
            }
        for (int sum = -256; sum < 256; ++sum)
            output[sum + 256] = static_cast<uint8_t>(std::nearbyint(sum / 1.75) + 128);
    }
};

const ReverbTables& Tables()
{
    static const ReverbTables tables;
    return tables;
}

uint8_t Echo(const ReverbTables& tables, int far, int middle, int near)
{
    return tables.output[tables.farAndMiddle[far * 256 + middle] + (near - 128) + 256];
}

// Output bytes of samples from to to - 1 into out, from samples as loaded that all lie inside.
void EchoInside(const uint8_t* s, int32_t from, int32_t to, uint8_t* out)
{
    const ReverbTables& tables = Tables();
    for (int32_t i = from; i < to; ++i)
        out[i - from] = Echo(tables, s[i - kFar], s[i - kMiddle], s[i - kNear]);
}

// The same where a tap may reach back before sample 1: it adds what silence adds, nothing.
void EchoNearTheStart(const uint8_t* s, int32_t from, int32_t to, uint8_t* out)
{
    const ReverbTables& tables = Tables();
    auto sample = [s](int32_t i) -> int { return i >= 1 ? s[i] : 128; };
    for (int32_t i = from; i < to; ++i)
        out[i - from] = Echo(tables, sample(i - kFar), sample(i - kMiddle), sample(i - kNear));
}

struct Extremes {
    uint8_t least = 255;
    uint8_t most = 0;
};

// The lowest and highest output byte of every column that samples from to to - 1 reach; bytes
// holds their output bytes.
void Extend(std::vector<Extremes>& columns, const uint8_t* bytes, int32_t from, int32_t to, float scale)
{
    auto columnOf = [scale](int64_t i) { return PixelColumn(static_cast<float>(i) * scale); };
    ForEachColumn(from, to - 1, 1, columnOf, [&](int x, int64_t first, int64_t last) {
        uint8_t least = columns[x].least;
        uint8_t most = columns[x].most;
        int64_t k = first - from;
        // Blocks of a fixed length, which the compiler turns into vector instructions.
        constexpr int kBlock = 64;
        for (; k + kBlock <= last - from + 1; k += kBlock) {
            uint8_t blockLeast = 255;
            uint8_t blockMost = 0;
            for (int j = 0; j < kBlock; ++j) {
                blockLeast = std::min(blockLeast, bytes[k + j]);
                blockMost = std::max(blockMost, bytes[k + j]);
            }
            least = std::min(least, blockLeast);
            most = std::max(most, blockMost);
        }
        for (; k <= last - from; ++k) {
            least = std::min(least, bytes[k]);
            most = std::max(most, bytes[k]);
        }
        columns[x] = {least, most};
    });
}

}  // namespace

std::vector<TraceColumn> ApplyReverb(TrackBuffer& track, float scale, int mid,
                                     const std::function<void(size_t bytes)>& final)
{
    const int32_t n = track.dataLength;
    if (n < 2)
        return {};
    uint8_t* s = track.fileBytes.data() + track.dataOffset;
    const int64_t count = n - 1;  // samples 1 to N - 1
    const int columns = PixelColumn(static_cast<float>(n - 1) * scale) + 1;

    // Each part's first samples, whose taps reach back into the part before, go first into a
    // buffer of their own while every sample is as loaded.
    struct Part {
        std::vector<uint8_t> head;
        std::vector<Extremes> extremes;
    };
    std::map<int64_t, Part> parts;  // by first sample
    std::mutex partsLock;
    ForEachPart(count, [&](int64_t from, int64_t to) {
        const int32_t a = static_cast<int32_t>(1 + from);
        const int32_t headEnd = static_cast<int32_t>(std::min<int64_t>(1 + to, a + kFar));
        Part part{std::vector<uint8_t>(headEnd - a), std::vector<Extremes>(columns)};
        EchoNearTheStart(s, a, headEnd, part.head.data());
        Extend(part.extremes, part.head.data(), a, headEnd, scale);
        const std::lock_guard<std::mutex> hold(partsLock);
        parts.emplace(from, std::move(part));
    });
    // Then the rest of each part from its end backwards, in place: the taps reach back only into
    // the part itself, where nothing before the chunk in hand has changed yet.
    ForEachPart(
        count,
        [&](int64_t from, int64_t to) {
            Part& part = parts.at(from);
            const int32_t a = static_cast<int32_t>(1 + from);
            const int32_t headEnd = a + static_cast<int32_t>(part.head.size());
            uint8_t chunk[kChunk];
            for (int32_t end = static_cast<int32_t>(1 + to); end > headEnd;) {
                const int32_t start = std::max(headEnd, end - kChunk);
                EchoInside(s, start, end, chunk);
                Extend(part.extremes, chunk, start, end, scale);
                std::copy_n(chunk, end - start, s + start);
                end = start;
            }
            std::copy(part.head.begin(), part.head.end(), s + a);
        },
        final ? [&](int64_t done) { final(static_cast<size_t>(track.dataOffset + 1 + done)); }
              : std::function<void(int64_t)>());

    // The end row grows with the byte, so a column's lowest and highest bytes give its span.
    auto endRow = [mid](int byte) { return static_cast<int>(std::nearbyint(mid + (byte - 128) / 2.0)); };
    std::vector<TraceColumn> trace;
    for (int x = 0; x < columns; ++x) {
        Extremes joined;
        for (const auto& [from, part] : parts) {
            joined.least = std::min(joined.least, part.extremes[x].least);
            joined.most = std::max(joined.most, part.extremes[x].most);
        }
        if (joined.least <= joined.most)
            trace.push_back({x, std::min(mid, endRow(joined.least)), std::max(mid, endRow(joined.most))});
    }
    return trace;
}

}  // namespace sonveld
