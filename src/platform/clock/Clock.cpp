/*
 * Reads the system clock once, so that the local date, time and milliseconds belong to the same
 * moment.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

LocalDateTime SystemClock::Now() const
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec, static_cast<int>(ms)};
}

}  // namespace platform
