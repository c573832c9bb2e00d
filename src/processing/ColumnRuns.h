#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace sonveld {

// The pixel column of a coordinate, halves to the even one, without a library call: exact for
// 0 <= x < 2^22.
inline int PixelColumn(float x) { return static_cast<int>((x + 8388608.0f) - 8388608.0f); }

// Vertical lines that all start on one row, drawn one after another in pixel columns from left to
// right, each over the ones before it. Instead of every line, each column is given as the few runs
// of rows it shows in the end, each run the colour of the line that drew it last. A line's colour
// depends only on its length without sign (darker when longer), or is the same for all.
class ColumnRuns {
public:
    // A run of rows top to bottom at x, drawn by a line of that length (|length| for the colour).
    using Sink = std::function<void(int x, int top, int bottom, int length)>;
    ColumnRuns(int baseRow, bool oneColour, Sink sink);
    ~ColumnRuns();

    // The line from (x, baseRow) to (x, baseRow + length). x never goes back.
    void Add(int x, int length)
    {
        if (x != x_) {
            Flush();
            x_ = x;
        }
        if (oneColour_) {
            shortest_ = std::min(shortest_, length);
            longest_ = std::max(longest_, length);
        } else {
            lengths_.push_back(length);
        }
        pending_ = true;
    }
    // Gives the runs of the column in hand.
    void Flush();

private:
    int base_;
    bool oneColour_;
    Sink sink_;
    int x_ = -1;
    bool pending_ = false;
    int shortest_ = 0;
    int longest_ = 0;
    std::vector<int> lengths_;
};

}  // namespace sonveld
