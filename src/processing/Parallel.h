#pragma once

#include <cstdint>
#include <functional>

namespace sonveld {

// Runs work over [0, count) split into parts on the machine's cores and returns when all are done.
// Parts must not write to the same places. The same count is always split the same way. The
// threads are started at the first call and wait between calls for the whole run.
void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work);
// The same, with the calling thread left free for between, which runs there whenever a part is
// done, now and then, and once when all are done; it must neither wait nor ask for parts itself.
// It gets how far the work is done from 0: every item below that has been worked.
void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work,
                 const std::function<void(int64_t done)>& between);

}  // namespace sonveld
