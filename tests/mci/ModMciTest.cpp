// The recorder's side of the media commands.
#include <gtest/gtest.h>

#include <cstring>

#include "support/Fakes.h"
#include "common/modMCI.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/VirtualAudio.h"

namespace {

// Writes "123" into every reply buffer it gets and answers with a fixed code.
class EchoMci final : public platform::Mci {
public:
    // Handed back by each SendString call. At 0 the commands count as sent, and a test sets an
    // error code here to make the next ones fail.
    uint32_t result = 0;
    std::vector<std::string> commands;
    // The buffer size given with each command. It tells the two ways of sending apart: 255 where a
    // reply is asked for, 0 where none is.
    std::vector<uint32_t> lengths;
    uint32_t SendString(const std::string& command, char* returnString, uint32_t returnLength) override
    {
        commands.push_back(command);
        lengths.push_back(returnLength);
        // The three digits and their terminating zero need four bytes. With length 0 the pointer
        // is never touched, so it may be null.
        if (returnLength > 3)
            std::strcpy(returnString, "123");
        return result;
    }
    void GetErrorString(uint32_t error, char* text, uint32_t length) override
    {
        std::snprintf(text, length, "error %u", error);
    }
};

// The fake puts "123" into the buffer for all five commands, so the two empty answers show that
// SendMciString itself drops the reply when the first word is not status. "stat" checks that a
// mere beginning of the word does not count.
TEST(ModMciTest, RepliesComeBackOnlyForStatusInAnyLetterCase)
{
    EchoMci mci;
    testing_support::ScriptedDialogs dialogs;
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "Status f0 length"), "123");
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "STATUS f0 position"), "123");
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "status f0 position"), "123");
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "set f0 time format milliseconds"), "");
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "stat"), "");
    EXPECT_EQ(mci.lengths, std::vector<uint32_t>(5, 255));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Nothing was opened under f2, so the real command layer fails on the alias. The error has to come
// out in three ways at once: an empty reply, the code in the out parameter, and one plain box with
// an OK button.
TEST(ModMciTest, AFailedStatusShowsTheErrorTextAndGivesBackNothing)
{
    auto device = std::make_unique<platform::mci::VirtualAudio>();
    platform::mci::MciSystem mci(std::move(device));
    testing_support::ScriptedDialogs dialogs;
    uint32_t error = 0;
    EXPECT_EQ(sonveld::SendMciString(mci, dialogs, "status f2 position", &error), "");
    EXPECT_EQ(error, platform::mci::kMciUnknownAlias);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, platform::mci::MciErrorText(platform::mci::kMciUnknownAlias));
    EXPECT_EQ(dialogs.boxes[0].buttons, platform::MsgButtons::OK);
    EXPECT_EQ(dialogs.boxes[0].icon, platform::MsgIcon::None);
}

TEST(ModMciTest, CommandProceduresSendTheirForms)
{
    EchoMci mci;
    EXPECT_EQ(sonveld::TrackAlias(0), "f0");
    EXPECT_EQ(sonveld::TrackAlias(3), "f3");
    EXPECT_TRUE(sonveld::MciOpenFile(mci, "/rec/my song0.wav", "f1"));
    EXPECT_TRUE(sonveld::MciPlayFromStart(mci, "f1"));
    sonveld::MciOpenNewWave(mci, "f2", "BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100");
    // Set only before the last command, so the earlier ones succeed and this one returns false.
    // The command is still recorded, because the fake stores it before answering.
    mci.result = platform::mci::kMciNoDevice;
    EXPECT_FALSE(sonveld::SendMciCommand(mci, "record f2"));
    EXPECT_EQ(mci.commands, (std::vector<std::string>{
                                "open \"/rec/my song0.wav\" alias f1",
                                "play f1 from 0",
                                "open new type waveaudio alias f2",
                                "set f2 TIME FORMAT MS BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100",
                                "record f2",
                            }));
    // None of the five commands passes a reply buffer.
    EXPECT_EQ(mci.lengths, std::vector<uint32_t>(5, 0));
}

}  // namespace
