/*
 * Checks how a Windows command line becomes programs to start: a known control panel applet maps
 * to a desktop program, an unknown one to nothing, and a plain line is split at its blanks.
 */
#include <gtest/gtest.h>

#include "platform/shell/Shell.h"

namespace {

TEST(Shell, SoundControlPanelMapsToTheDesktopsSoundSettings)
{
    const auto starts = platform::MapCommandLine("rundll32.exe shell32.dll,Control_RunDLL Mmsys.cpl");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().program, "pavucontrol");
    EXPECT_TRUE(platform::MapCommandLine("rundll32.exe shell32.dll,Control_RunDLL Other.cpl").empty());
}

TEST(Shell, PlainCommandLineIsSplitAtBlanks)
{
    const auto starts = platform::MapCommandLine("oggenc  /tmp/mix.wav");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "oggenc");
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"/tmp/mix.wav"});
}

}  // namespace
