#include "recorder/ElapsedTime.h"

#include <cmath>
#include <cstdio>

namespace sonveld {

std::string ElapsedTimeText(float elapsedSeconds)
{
    const long long ms = std::llround(static_cast<double>(elapsedSeconds) * 1000.0);
    long long minutes = ms / 60000;
    long long hundredths = (ms % 60000 + 5) / 10;
    // 59.995 s and more round up to a whole minute; show it as the next minute, not as "60.00".
    if (hundredths == 6000) {
        ++minutes;
        hundredths = 0;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%03lld:%02lld.%02lld", minutes, hundredths / 100, hundredths % 100);
    return text;
}

}  // namespace sonveld
