#pragma once

#include <cstdint>
#include <functional>

namespace sonveld {

// Runs work over [0, count) split into parts on the machine's cores and returns when all are done.
// Parts must not write to the same places. The same count is always split the same way. The
// threads are started at the first call and wait between calls for the whole run.
void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work);
// The same, and between runs on the calling thread after each part it works and now and then
// while it waits for the parts of the others; it must neither wait nor ask for parts itself.
void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work,
                 const std::function<void()>& between);

}  // namespace sonveld
