/*
 * Checks when an update check falls due and what is made of the server's reply, with each date and
 * reply passed in as a value. The schedule tests follow a stored text from its writing through its
 * parsing to a count of calendar days, which decides whether a check is due. The reply tests
 * follow the raw text from its capped collection through its splitting to an offered number, which
 * is then compared with the program's own. An offer has three outcomes that must stay apart: a
 * version number, 0 for a reply in another format, and no value for a failure.
 */
#include <gtest/gtest.h>

#include "online/UpdateCheck.h"

namespace {

using platform::LocalDateTime;
using sonveld::CalendarDaysBetween;
using sonveld::DateTimeText;
using sonveld::OfferedVersion;
using sonveld::ParseDateTime;
using sonveld::SplitReply;
using sonveld::UpdateCheckDue;

LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return LocalDateTime{year, month, day, hour, minute, second, 0};
}

TEST(UpdateSchedule, CountsMidnightsNotHours)
{
    struct Case {
        LocalDateTime from, to;
        long days;
    };
    // One minute across midnight counts as a day, while almost 24 hours within one date count as
    // none. The long span is 35 years of 365 days, 9 leap days and the 90 days from January to
    // March 2005: 12775 + 9 + 90 = 12874. A start later than the end gives a negative count.
    const Case cases[] = {
        {At(2007, 3, 1, 23, 59), At(2007, 3, 2, 0, 0), 1},
        {At(2007, 3, 1, 0, 0), At(2007, 3, 1, 23, 59), 0},
        {At(2007, 2, 28, 12), At(2007, 3, 1, 12), 1},
        {At(2008, 2, 28, 12), At(2008, 3, 1, 12), 2},  // leap year
        {At(2006, 12, 31, 23, 59), At(2007, 1, 1), 1},
        {At(1970, 1, 1), At(2005, 4, 1), 12874},
        {At(2007, 3, 4), At(2007, 3, 1), -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarDaysBetween(c.from, c.to), c.days) << DateTimeText(c.from) << " -> " << DateTimeText(c.to);
}

TEST(UpdateSchedule, ChecksOnTheThirdCalendarDay)
{
    const std::string lastCheck = DateTimeText(At(2007, 3, 1, 23, 59));
    struct Case {
        std::string stored;
        LocalDateTime now;
        bool due;
    };
    // The second row is more than 48 hours after the stored time but only two midnights on, so
    // nothing is due. Two minutes later the third midnight has passed and the check is due.
    const Case cases[] = {
        {lastCheck, At(2007, 3, 2, 0, 1), false},
        {lastCheck, At(2007, 3, 3, 23, 59, 59), false},
        {lastCheck, At(2007, 3, 4, 0, 1), true},
        // A clock set back: nothing until the third day after the stored one.
        {DateTimeText(At(2007, 3, 10, 8)), At(2007, 3, 1), false},
        {DateTimeText(At(2007, 3, 10, 8)), At(2007, 3, 12, 23), false},
        {DateTimeText(At(2007, 3, 10, 8)), At(2007, 3, 13), true},
        // Nothing stored, or no date: counts as 1 January 1970.
        {"", At(2007, 3, 1), true},
        {"yesterday", At(2007, 3, 1), true},
        {"1970/01/01", At(1970, 1, 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateCheckDue(c.stored, c.now), c.due) << "'" << c.stored << "' at " << DateTimeText(c.now);
}

TEST(UpdateSchedule, TheStoredTextReadsBackAsTheSameDateAndTime)
{
    for (const LocalDateTime& when : {At(2005, 4, 1), At(2007, 3, 1, 23, 59, 58), At(2026, 12, 31, 7, 5, 9)}) {
        const std::string text = DateTimeText(when);
        const auto back = ParseDateTime(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(DateTimeText(*back), text);
        // Comparing the texts alone would miss a part that the format drops, as both would lack
        // it. The fields are therefore compared with the original too.
        EXPECT_EQ(std::make_tuple(back->year, back->month, back->day, back->hour, back->minute, back->second),
                  std::make_tuple(when.year, when.month, when.day, when.hour, when.minute, when.second));
    }
    const std::string date = DateTimeText(At(2007, 3, 1, 13, 0));
    // Cutting at the first blank leaves the date without its time, which must still be read.
    const std::string dateOnly = date.substr(0, date.find(' '));
    ASSERT_TRUE(ParseDateTime(dateOnly));
    EXPECT_EQ(ParseDateTime(dateOnly)->day, 1);

    const LocalDateTime february30 = At(2007, 2, 28, 10);
    std::string impossible = DateTimeText(february30);
    // The impossible date is made from a real text, so its format is right and only the day can be
    // refused. "28" occurs nowhere else in this date and time, so the replacement hits the day.
    impossible.replace(impossible.find("28"), 2, "30");
    for (const std::string& text : {std::string(), std::string("next week"), impossible, date + " and more"})
        EXPECT_FALSE(ParseDateTime(text)) << "'" << text << "'";
}

TEST(VersionReply, SplitsAtCrLfAndAtAngleBrackets)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(SplitReply(""), Pieces{});
    EXPECT_EQ(SplitReply("FORMAT0"), Pieces{"FORMAT0"});
    // A line end at the very end leaves an empty last piece, and a lone CR or LF does not split.
    // The extra parentheses keep the macro from taking the commas in the list as separate
    // arguments.
    EXPECT_EQ(SplitReply("FORMAT0\r\n1.25\r\n"), (Pieces{"FORMAT0", "1.25", ""}));
    EXPECT_EQ(SplitReply("FORMAT0\n1.25\n"), Pieces{"FORMAT0\n1.25\n"});
    EXPECT_EQ(SplitReply("a<>b\r\nc\rd"), (Pieces{"a", "b", "c\rd"}));
}

TEST(VersionReply, GivesTheOfferedNumberOrAFailure)
{
    struct Case {
        const char* reply;
        std::optional<float> offered;
    };
    // Without the exact first piece "FORMAT0" the offer is 0, which is never above the own
    // version. The row with bare LF belongs here, since its text stays one piece. With the right
    // first piece but no readable number after it, or with an empty reply, there is no value.
    const Case cases[] = {
        {"FORMAT0\r\n1.25\r\n", 1.25f},
        {"FORMAT0\r\n1.24", 1.24f},
        {"FORMAT0\r\n2.0\r\nnotes that follow\r\n", 2.0f},
        {"FORMAT0\r\n 1.3 \r\n", 1.3f},
        {"format0\r\n1.25\r\n", 0.0f},
        {"FORMAT0\n1.25\n", 0.0f},
        {"<html>Not Found</html>", 0.0f},
        {"", std::nullopt},
        {"FORMAT0", std::nullopt},
        {"FORMAT0\r\n", std::nullopt},
        {"FORMAT0\r\n\r\n", std::nullopt},
        {"FORMAT0\r\nnew\r\n", std::nullopt},
        {"FORMAT0\r\n1.25b\r\n", std::nullopt},
        {"FORMAT0\r\n1,25\r\n", std::nullopt},
        {"FORMAT0\r\ninf\r\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfferedVersion(c.reply), c.offered) << "'" << c.reply << "'";
}

// Each plain decimal number is taken as its nearest single-precision value: one too small for
// single precision is 0 (no newer version), only one too large is no version.
TEST(VersionReply, APlainDecimalNumberTakesItsNearestSinglePrecisionValue)
{
    const std::string zeros49(49, '0');
    struct Case {
        std::string number;
        std::optional<float> offered;
    };
    // Singles near 1.25 lie about 0.0000001 apart, so the tail of 1.2500000001 is lost. The small
    // numbers around 1e-50 round to 0, and the negative one passes because -0 equals 0.
    const Case cases[] = {
        {"0", 0.0f},
        {"0.0", 0.0f},
        {"1.2500000001", 1.25f},
        {"0." + zeros49 + "1", 0.0f},
        {"-0." + zeros49 + "1", 0.0f},
        {"0." + std::string(60000, '0') + "1", 0.0f},
        {"1e-50", 0.0f},
        {"0.000000000000000000000000000000000000000000001", 1e-45f},  // the smallest single
        {"340282346638528859811704183484516925440", 3.40282347e38f},  // the largest single
        {"1" + std::string(39, '0'), std::nullopt},
        {"1e39", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfferedVersion("FORMAT0\r\n" + c.number + "\r\n"), c.offered) << c.number.substr(0, 60);
}

TEST(VersionReply, AReplyWithoutEndIsJudgedByItsStart)
{
    std::string reply;
    // 15 is the length of the text. Its closing CRLF matters: without it the junk would run on
    // from the number and make it unreadable.
    sonveld::AppendReply(reply, "FORMAT0\r\n1.25\r\n", 15);
    const std::string junk(2048, 'x');
    for (int read = 0; read < 4096; ++read)  // 8 MiB
        sonveld::AppendReply(reply, junk.data(), junk.size());
    // Appending stops at the limit and keeps what came first, so an endless reply costs bounded
    // memory and the version at its start survives.
    EXPECT_EQ(reply.size(), sonveld::kReplyKept);
    EXPECT_EQ(OfferedVersion(reply), 1.25f);
}

TEST(VersionReply, ComparesInSinglePrecisionAgainstTheOwnNumber)
{
    EXPECT_EQ(sonveld::OwnVersionNumber(), 1.24f);
    // Both sides are the single nearest to 1.24, so the same version does not count as newer.
    EXPECT_FALSE(sonveld::OwnVersionNumber() < *OfferedVersion("FORMAT0\r\n1.24"));
    EXPECT_TRUE(sonveld::OwnVersionNumber() < *OfferedVersion("FORMAT0\r\n1.25"));
    // The minor number counts tenths and the third one hundredths: 1 + 12/10 = 2.2, and 1 + 2/10 +
    // 10/100 = 1.3.
    EXPECT_EQ(sonveld::VersionNumber(1, 12, 0), 2.2f);  // a minor of 10 or more carries
    EXPECT_EQ(sonveld::VersionNumber(1, 2, 10), 1.3f);
}

TEST(VersionReply, TheAddressIsTheBuiltInHostAndThePath)
{
    EXPECT_EQ(sonveld::VersionFileUrl(), std::string("http://") + SONVELD_UPDATE_HOST + "/sonveld.version");
}

}  // namespace
