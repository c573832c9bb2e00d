/*
 * Splits an index range into nearly equal parts, runs the first on the calling thread and the
 * others on helper threads, and joins them all before returning.
 */
#include "processing/Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace sonveld {

namespace {

// Below this a part is not worth a thread.
constexpr int64_t kSmallestPart = 1 << 16;
constexpr int64_t kMostParts = 8;

}  // namespace

void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work)
{
    // hardware_concurrency() may give 0 when the number is unknown.
    const int64_t cores = std::max<int64_t>(1, std::thread::hardware_concurrency());
    const int64_t parts = std::clamp<int64_t>(count / kSmallestPart, 1, std::min(cores, kMostParts));
    if (parts == 1) {
        if (count > 0)
            work(0, count);
        return;
    }
    std::vector<std::thread> helpers;
    // Rounded up so that no index is left over: 200000 in 3 parts gives starts 0, 66667 and
    // 133334.
    const int64_t size = (count + parts - 1) / parts;
    for (int64_t from = size; from < count; from += size)
        helpers.emplace_back(work, from, std::min(count, from + size));
    work(0, std::min(count, size));
    for (auto& helper : helpers)
        helper.join();
}

}  // namespace sonveld
