/*
 * Decides when a check for an update is due and reads the version out of the reply. UpdateCheckDue
 * turns the text of the last check into a date and counts calendar days from it. AppendReply
 * gathers received bytes up to a cap; OfferedVersion splits the gathered text with SplitReply and
 * gives a number on the same scale as OwnVersionNumber. DateTimeText and ParseDateTime both follow
 * the C library's current locale, so a text written under one date form may not be read under
 * another.
 */
#include "online/UpdateCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>

namespace sonveld {

namespace {

// Days since 1 January 1970 of a date in the proleptic Gregorian calendar.
long DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, which puts the leap day last. 1 January 1970 has y 1969, era
    // 4, yearOfEra 369 and dayOfYear 306, so dayOfEra is 135080; 4 * 146097 + 135080 - 719468
    // gives 0.
    const int y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so negative years are shifted by 399 first: year -1 belongs
    // to era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long>(era) * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Whether a number in from_chars' form ([-]digits[.digits][e[-]digits]) is below 1 in size.
bool BelowOne(std::string_view number)
{
    if (!number.empty() && number.front() == '-')
        number.remove_prefix(1);
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return true;
    // Without a point, the end of the mantissa stands in for it. "0.001" has its first significant
    // digit at 4 and the point at 1, giving power -3; "12e-50" gives 1 - 50 = -49.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the first significant digit, then the exponent's share.
    long long power = first < point ? static_cast<long long>(point - first - 1) : -static_cast<long long>(first - point);
    if (mantissa.size() < number.size()) {
        std::string_view exponent = number.substr(mantissa.size() + 1);
        const bool negative = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix(1);
        int value = 0;
        // from_chars leaves value untouched on overflow, so it is set to the largest int; power is
        // a long long and can take the sum.
        if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), value).ec != std::errc())
            value = std::numeric_limits<int>::max();  // far beyond any power of a float
        power += negative ? -value : value;
    }
    return power < 0;
}

}  // namespace

std::string VersionFileUrl() { return std::string("http://") + SONVELD_UPDATE_HOST + VersionFile; }

std::string DateTimeText(const platform::LocalDateTime& when)
{
    std::tm fields{};
    fields.tm_year = when.year - 1900;
    fields.tm_mon = when.month - 1;
    fields.tm_mday = when.day;
    fields.tm_hour = when.hour;
    fields.tm_min = when.minute;
    fields.tm_sec = when.second;
    fields.tm_isdst = -1;
    const long days = DaysFromCivil(when.year, when.month, when.day);
    // Adding 11 keeps the sum positive for days before 1970 as well: day 0 gives 4, day -1 gives
    // 3, a Wednesday.
    fields.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1 January 1970 was a Thursday
    fields.tm_yday = static_cast<int>(days - DaysFromCivil(when.year, 1, 1));
    char text[128];
    const size_t length = std::strftime(text, sizeof text, "%x %X", &fields);
    return std::string(text, length);
}

std::optional<platform::LocalDateTime> ParseDateTime(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    // The longer form goes first; a text with a date alone falls through to the second and keeps
    // the zeroed time, midnight. Each form must use up the whole trimmed text.
    for (const char* format : {"%x %X", "%x"}) {
        std::tm fields{};
        const char* end = strptime(trimmed.c_str(), format, &fields);
        if (!end || *end != '\0')
            continue;
        platform::LocalDateTime when;
        when.year = fields.tm_year + 1900;
        when.month = fields.tm_mon + 1;
        when.day = fields.tm_mday;
        when.hour = fields.tm_hour;
        when.minute = fields.tm_min;
        when.second = fields.tm_sec;
        // The month is tested first because DaysInMonth indexes its table with it. strptime takes
        // day 31 in any month and second 60, so both are turned away here.
        if (when.month < 1 || when.month > 12 || when.day < 1 || when.day > DaysInMonth(when.year, when.month) ||
            when.hour > 23 || when.minute > 59 || when.second > 59)
            return std::nullopt;
        return when;
    }
    return std::nullopt;
}

long CalendarDaysBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to)
{
    return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

bool UpdateCheckDue(const std::string& lastCheck, const platform::LocalDateTime& now)
{
    // An empty or unreadable text counts as 1970, which makes the check due. Hours play no part:
    // after a check on the 1st, the 3rd is too early and the 4th is due. A last check in the
    // future gives a negative count, so not due.
    const platform::LocalDateTime last = ParseDateTime(lastCheck).value_or(platform::LocalDateTime{1970, 1, 1});
    return CalendarDaysBetween(last, now) > 2;
}

void AppendReply(std::string& reply, const char* bytes, std::size_t count)
{
    // Bytes beyond the cap are dropped silently. The size test also keeps the unsigned subtraction
    // from wrapping.
    if (reply.size() < kReplyKept)
        reply.append(bytes, std::min(count, kReplyKept - reply.size()));
}

std::vector<std::string> SplitReply(const std::string& reply)
{
    std::string text;
    for (size_t i = 0; i < reply.size(); ++i) {
        // Line ends become "<>", so a "<>" already in the reply separates pieces too. A lone CR or
        // LF stays inside its piece.
        if (reply[i] == '\r' && i + 1 < reply.size() && reply[i + 1] == '\n') {
            text += "<>";
            ++i;
        } else {
            text += reply[i];
        }
    }
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t from = 0;
    for (size_t at; (at = text.find("<>", from)) != std::string::npos; from = at + 2)
        pieces.push_back(text.substr(from, at - from));
    // The rest is added even when empty: "a<>" gives "a" and "".
    pieces.push_back(text.substr(from));
    return pieces;
}

std::optional<float> OfferedVersion(const std::string& reply)
{
    const std::vector<std::string> pieces = SplitReply(reply);
    if (pieces.empty())
        return std::nullopt;
    // Another first piece gives 0, a real value, whereas an empty reply, a missing second piece or
    // a malformed number gives none.
    if (pieces[0] != "FORMAT0")
        return 0.0f;
    if (pieces.size() < 2)
        return std::nullopt;
    const std::string number = Trimmed(pieces[1]);
    float value = 0;
    const char* end = number.data() + number.size();
    // from_chars ignores the locale, so the decimal sign is a dot. It moves stop past the whole
    // number even when that is out of range, so the test for leftover characters, as in "1.2b",
    // can come before the one for the error.
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || stop != end)
        return std::nullopt;
    // Out of range is also what a number too small for single precision gives: its nearest is 0.
    if (error == std::errc::result_out_of_range && BelowOne(number))
        return 0.0f;
    // from_chars accepts "inf" and "nan" without an error, hence the separate test for a finite
    // value.
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

float VersionNumber(int major, int minor, int revision)
{
    // 1, 2 and 3 give 1.23. Minor and revision keep a decimal place of their own only from 0 to 9;
    // the sum is made in double and narrowed once.
    return static_cast<float>(major + minor * 0.1 + revision * 0.01);
}

float OwnVersionNumber() { return VersionNumber(SONVELD_VERSION_MAJOR, SONVELD_VERSION_MINOR, SONVELD_VERSION_REVISION); }

}  // namespace sonveld
