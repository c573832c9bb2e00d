/*
 * Decides by date whether the survey notice is due and its keyword accepted, and computes the
 * random strokes of the notice's background. The caller supplies both the time and the random
 * source, so the results depend on the arguments alone.
 */
#include "online/Survey.h"

#include <cmath>

namespace sonveld {

namespace {

constexpr int kWidth = 600;

// Halves go to the even neighbour.
int Rounded(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

bool InSurveyPeriod(const platform::LocalDateTime& now)
{
    return now.year == 2005 && (now.month == 4 || now.month == 5);
}

bool SurveyKeyAccepted(const std::string& text, const platform::LocalDateTime& now)
{
    // June is accepted too, a month beyond the period in which the notice appears.
    return text == SurveyKeyword && (now.month == 5 || now.month == 6);
}

std::vector<NoiseStroke> NoiseStrokes(const std::function<double()>& random)
{
    struct Band {
        int firstRow;
        int lastRow;
        int base;
        bool reddish;
    };
    // The bottom band starts on the middle band's last row and ends one row below the window.
    const Band bands[] = {{0, 31, 140, true}, {32, 368, 240, false}, {368, 400, 140, true}};
    std::vector<NoiseStroke> strokes;
    for (const Band& band : bands) {
        for (int y = band.firstRow; y <= band.lastRow; ++y) {
            int x0 = 0;
            int x1 = 0;
            // Each stroke starts where the previous one ended, and the cut to kWidth lets the row
            // end exactly there: with random at 0.25, x1 goes 150, 300, 450, 600.
            while (x1 != kWidth) {
                x1 = Rounded(x1 + kWidth * random());
                if (x1 >= kWidth)
                    x1 = kWidth;
                const int c = Rounded(band.base - 10 * random());
                const int h = Rounded(c / 2.0);
                // With base 140 and random at 0.5, c is 135 and h is 68, giving the reddish 235,
                // 68, 68; the middle band stays grey.
                strokes.push_back(band.reddish ? NoiseStroke{x0, x1, y, c + 100, h, h} : NoiseStroke{x0, x1, y, c, c, c});
                x0 = x1;
            }
        }
    }
    return strokes;
}

}  // namespace sonveld
