/*
 * Turns the line lengths gathered for one pixel column into runs of rows for the sink. Add flushes
 * when x changes, but the destructor does not, so Flush must follow the last Add.
 */
#include "processing/ColumnRuns.h"

#include <cstdlib>

namespace sonveld {

ColumnRuns::ColumnRuns(int baseRow, bool oneColour, Sink sink)
    : base_(baseRow), oneColour_(oneColour), sink_(std::move(sink))
{
}

ColumnRuns::~ColumnRuns() = default;

void ColumnRuns::Flush()
{
    if (!pending_)
        return;
    pending_ = false;
    if (oneColour_) {
        sink_(x_, base_ + shortest_, base_ + longest_, 0);
        shortest_ = longest_ = 0;
        return;
    }
    // From the last line back: a row belongs to the last line that reached it.
    sink_(x_, base_, base_, std::abs(lengths_.back()));
    int down = 0;
    int up = 0;
    // Lengths 5, 3, -2 give base-2 to base-1 with length 2, base+1 to base+3 with 3, then base+4
    // to base+5 with 5.
    for (auto it = lengths_.rbegin(); it != lengths_.rend(); ++it) {
        const int length = *it;
        if (length > down) {
            sink_(x_, base_ + down + 1, base_ + length, length);
            down = length;
        } else if (-length > up) {
            sink_(x_, base_ + length, base_ - up - 1, -length);
            up = -length;
        }
    }
    lengths_.clear();
}

}  // namespace sonveld
