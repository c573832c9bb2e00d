#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace sonveld {

// The keyword the survey shows at its end; once stored, the notice stays away.
inline constexpr const char* SurveyKeyword = "vum";
inline constexpr const char* kSurveyKeyApp = "QV6";
inline constexpr const char* kSurveyKeySection = "ENQ";
inline constexpr const char* kSurveyKeyKey = "7";

// The survey page on the maker's older site, shown in the notice.
inline constexpr const char* SurveyPageUrl = "http://old.sonveld.example.org/enquete/";

// The notice is shown in April and May 2005.
bool InSurveyPeriod(const platform::LocalDateTime& now);
// The exact keyword, entered in May or June of any year.
bool SurveyKeyAccepted(const std::string& text, const platform::LocalDateTime& now);

// One horizontal stroke of the notice's background, from x0 to x1 on row y.
struct NoiseStroke {
    int x0 = 0;
    int x1 = 0;
    int y = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The strokes that cover the notice's three bands, row by row; random gives values in [0, 1).
std::vector<NoiseStroke> NoiseStrokes(const std::function<double()>& random);

}  // namespace sonveld
