#pragma once

#include <cstdint>
#include <functional>

namespace sonveld {

// The pixel column of a coordinate, halves to the even one, without a library call: exact for
// 0 <= x < 2^22.
inline int PixelColumn(float x) { return static_cast<int>((x + 8388608.0f) - 8388608.0f); }

// The lines at n = first, first + step, ... up to last, pixel column by pixel column from the left:
// column(x, from, to) gets the first and the last n of the lines in column x. columnOf(n) gives a
// line's column and never decreases as n grows; it is asked a few times per column, not per line.
template <class ColumnOf, class Column>
void ForEachColumn(int64_t first, int64_t last, int64_t step, const ColumnOf& columnOf, const Column& column)
{
    for (int64_t n = first; n <= last;) {
        const int x = columnOf(n);
        auto inside = [&](int64_t m) { return m <= last && columnOf(m) == x; };
        // The last line of the column: leaps that double until one lands past it, then halving.
        int64_t in = n;
        int64_t out = n + step;
        for (int64_t leap = step; inside(out); leap *= 2) {
            in = out;
            out = in + leap;
        }
        while (out - in > step) {
            const int64_t middle = in + (out - in) / step / 2 * step;
            (inside(middle) ? in : out) = middle;
        }
        column(x, n, in);
        n = in + step;
    }
}

// The rows of one pixel column after vertical lines that all start on one row are drawn there one
// over another: each row shows the line that reached it last. The lines come from the last drawn
// back to the first, and each run of rows goes to the sink as soon as it is known, with the length
// without sign of the line that drew it (for its colour).
class ColumnRuns {
public:
    using Sink = std::function<void(int x, int top, int bottom, int length)>;
    // Lines reach at most down rows below the base row and up rows above it.
    ColumnRuns(int x, int baseRow, int down, int up, const Sink& sink)
        : x_(x), base_(baseRow), mostDown_(down), mostUp_(up), sink_(sink)
    {
    }

    // The line from (x, baseRow) to (x, baseRow + length), drawn before those given so far. False
    // when every row has its line: lines drawn before this one are hidden.
    bool Add(int length)
    {
        if (first_) {
            first_ = false;
            sink_(x_, base_, base_, length < 0 ? -length : length);
        }
        if (length > down_) {
            sink_(x_, base_ + down_ + 1, base_ + length, length);
            down_ = length;
        } else if (-length > up_) {
            sink_(x_, base_ + length, base_ - up_ - 1, -length);
            up_ = -length;
        }
        return down_ < mostDown_ || up_ < mostUp_;
    }

private:
    int x_;
    int base_;
    int mostDown_;
    int mostUp_;
    const Sink& sink_;
    bool first_ = true;
    int down_ = 0;
    int up_ = 0;
};

}  // namespace sonveld
