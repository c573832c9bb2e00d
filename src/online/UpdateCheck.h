#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace sonveld {

// When the last update check ran, in the per-user settings.
inline constexpr const char* kLastCheckApp = "SONVELD";
inline constexpr const char* kLastCheckSection = "UPDATE";
inline constexpr const char* kLastCheckKey = "LASTCHECK";

// The version file on the maker's site (host set when the program is built).
inline constexpr const char* VersionFile = "/sonveld.version";
std::string VersionFileUrl();

// ---- The schedule

// The locale's text form of a date with its time, which ParseDateTime reads back.
std::string DateTimeText(const platform::LocalDateTime& when);
// A date (with or without its time) in the locale's form; nothing for any other text.
std::optional<platform::LocalDateTime> ParseDateTime(const std::string& text);
// Midnights from the day of `from` to the day of `to`; negative when `to` lies before.
long CalendarDaysBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to);
// A check is due when the stored last check (1 January 1970 if it is no date) lies three or more
// calendar days back.
bool UpdateCheckDue(const std::string& lastCheck, const platform::LocalDateTime& now);

// ---- The reply

// A reply is judged by its first kReplyKept bytes: a version file is a few bytes, and a reply
// without end must not fill the memory.
inline constexpr std::size_t kReplyKept = 64 * 1024;
// Appends what a read gave, as far as the reply is kept.
void AppendReply(std::string& reply, const char* bytes, std::size_t count);
// Every CR LF becomes "<>", then the text is cut at every "<>". An empty text gives no pieces.
std::vector<std::string> SplitReply(const std::string& reply);
// The version that a version file offers, 0 for a reply that is no version file; nothing when the
// reply cannot be read (empty, no version line, a version line that is no number).
std::optional<float> OfferedVersion(const std::string& reply);
// major + minor / 10 + revision / 100, in single precision.
float VersionNumber(int major, int minor, int revision);
// This program's own number.
float OwnVersionNumber();

}  // namespace sonveld
