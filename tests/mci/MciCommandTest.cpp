// The command strings the recorder sends, in their letter cases and with doubled separators, and
// the malformed ones, each with the code it gives.
#include <gtest/gtest.h>

#include <set>

#include "platform/mci/MciCommand.h"
#include "platform/mci/MciErrors.h"

namespace platform::mci {
namespace {

using Verb = MciCommand::Verb;

// A command and what the parser should give for it. Forms without a file expect an empty path.
struct Case {
    const char* text;
    uint32_t error;
    Verb verb;
    const char* alias;
    const char* path;
};

TEST(MciCommandTest, EachFormAndMalformedOnes)
{
    // Words match in either case and aliases come back in lower case, so F3 gives "f3". A path
    // keeps its spaces, and doubled slashes fold into one: "//rec//my song0.wav" gives "/rec/my
    // song0.wav". Quotes round a path without spaces may be left out.
    const Case forms[] = {
        {"open \"/rec/song0.wav\" alias f0", kMciOk, Verb::OpenFile, "f0", "/rec/song0.wav"},
        {"open \"//rec//my song0.wav\" alias f0", kMciOk, Verb::OpenFile, "f0", "/rec/my song0.wav"},
        {"OPEN \"/rec/a.wav\" ALIAS F3", kMciOk, Verb::OpenFile, "f3", "/rec/a.wav"},
        {"open /rec/a.wav alias f1", kMciOk, Verb::OpenFile, "f1", "/rec/a.wav"},
        {"open new type waveaudio alias f2", kMciOk, Verb::OpenNew, "f2", ""},
        {"Open New Type WaveAudio Alias f2", kMciOk, Verb::OpenNew, "f2", ""},
        {"set f0 TIME FORMAT MS BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100", kMciOk, Verb::Set, "f0", ""},
        {"SET f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 11025 BYTESPERSEC 22050", kMciOk, Verb::Set, "f1", ""},
        {"set f0 time format milliseconds", kMciOk, Verb::Set, "f0", ""},
        {"Status f0 length", kMciOk, Verb::Status, "f0", ""},
        {"status f3 position", kMciOk, Verb::Status, "f3", ""},
        {"STATUS F1 POSITION", kMciOk, Verb::Status, "f1", ""},
        {"play f0 from 0", kMciOk, Verb::Play, "f0", ""},
        {"play f1", kMciOk, Verb::Play, "f1", ""},
        {"record f2", kMciOk, Verb::Record, "f2", ""},
        {"stop f3", kMciOk, Verb::Stop, "f3", ""},
        {"save f0 \"//rec//song0.wav\"", kMciOk, Verb::Save, "f0", "/rec/song0.wav"},
        {"close f0", kMciOk, Verb::Close, "f0", ""},
        {"  play\tf0   from 0  ", kMciOk, Verb::Play, "f0", ""},
    };
    for (const Case& c : forms) {
        SCOPED_TRACE(c.text);
        // New for each row, so that a field left over from the row before cannot pass a check.
        MciCommand command;
        // Stops the test at the first wrong code; the trace names the row.
        ASSERT_EQ(ParseMciCommand(c.text, &command), c.error);
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.alias, c.alias);
        EXPECT_EQ(command.path, c.path);
    }
    // Missing, unknown, repeated or surplus words give kMciBadCommand. A quote out of place gives
    // kMciBadQuoting even where the quotes pair up, as in a save with two quoted paths.
    const std::pair<const char*, uint32_t> malformed[] = {
        {"", kMciBadCommand},
        {"play", kMciBadCommand},
        {"play f0 from", kMciBadCommand},
        {"play f0 from x", kMciBadCommand},
        {"play f0 to 0", kMciBadCommand},
        {"status f0 volume", kMciBadCommand},
        {"status f0", kMciBadCommand},
        {"open \"/rec/a.wav\" f0", kMciBadCommand},
        {"open new type cdaudio alias f0", kMciBadCommand},
        {"set f0 time format samples", kMciBadCommand},
        {"set f0 bitspersample", kMciBadCommand},
        {"set f0 bitspersample 8 bitspersample 16", kMciBadCommand},
        {"set f0 channels -1", kMciBadCommand},
        {"record f0 now", kMciBadCommand},
        {"rewind f0", kMciBadCommand},
        {"save f0", kMciBadCommand},
        // A double quote out of place, as a path holding one would put it.
        {"open \"/rec/a.wav alias f0", kMciBadQuoting},
        {"open \"/rec/a\"b.wav\" alias f0", kMciBadQuoting},
        {"open \"/rec/a.wav\" alias f1\" alias f0", kMciBadQuoting},
        {"open \"/rec/a.wav\" alias f1 \"\" alias f0", kMciBadQuoting},
        {"save f0 \"/rec/a.wav\" \"/rec/b.wav\"", kMciBadQuoting},
        {"save f0 \"\"\"\"", kMciBadQuoting},
        {"play \"f0\"", kMciBadQuoting},
    };
    // Checks the code alone; what a failed parse leaves in command is not fixed here.
    for (const auto& [text, error] : malformed) {
        MciCommand command;
        EXPECT_EQ(ParseMciCommand(text, &command), error) << text;
    }
}

TEST(MciCommandTest, ValuesOfSetStatusAndPlay)
{
    // One object takes all the commands in turn, so the checks also show that these values do not
    // pass from one parse to the next.
    MciCommand command;
    ASSERT_EQ(ParseMciCommand("SET f0 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 22050 BYTESPERSEC 44100", &command), kMciOk);
    EXPECT_TRUE(command.timeFormatMs);
    EXPECT_EQ(command.bitsPerSample, 16);
    EXPECT_EQ(command.channels, 1);
    EXPECT_EQ(command.samplesPerSec, 22050);
    EXPECT_EQ(command.bytesPerSec, 44100);

    ASSERT_EQ(ParseMciCommand("set f0 time format milliseconds", &command), kMciOk);
    // The 16, 1, 22050 and 44100 of the first command must be gone once a set without format words
    // is parsed.
    EXPECT_FALSE(command.bitsPerSample || command.channels || command.samplesPerSec || command.bytesPerSec);

    ASSERT_EQ(ParseMciCommand("status f0 length", &command), kMciOk);
    EXPECT_EQ(command.item, MciCommand::StatusItem::Length);
    ASSERT_EQ(ParseMciCommand("status f0 position", &command), kMciOk);
    EXPECT_EQ(command.item, MciCommand::StatusItem::Position);

    ASSERT_EQ(ParseMciCommand("play f0 from 1500", &command), kMciOk);
    EXPECT_EQ(command.fromMs, 1500);
    ASSERT_EQ(ParseMciCommand("play f0", &command), kMciOk);
    // The 1500 of the play before must not carry over, or a plain play would jump instead of going
    // on.
    EXPECT_FALSE(command.fromMs);
}

TEST(MciCommandTest, EveryCodeHasItsOwnJapaneseText)
{
    std::set<std::string> texts;
    // Walks the codes as one unbroken run, so a new code must lie between these two ends to be
    // covered.
    for (uint32_t code = kMciBadCommand; code <= kMciTooManyDevices; ++code) {
        const std::string text = MciErrorText(code);
        // insert reports false for a text already seen, which would mean that two codes share it.
        EXPECT_TRUE(texts.insert(text).second) << code;
        // No code in the run may have the text that 9999 gives.
        EXPECT_NE(text, MciErrorText(9999));
    }
}

}  // namespace
}  // namespace platform::mci
