#pragma once

#include <string>

namespace sonveld {

// "mmm:ss.hh" for a play or recording's elapsed time: minutes with at least three digits, seconds
// with two before the point and hundredths rounded from the milliseconds.
std::string ElapsedTimeText(float elapsedSeconds);

}  // namespace sonveld
