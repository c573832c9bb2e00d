/*
 * Checks how seconds turn into minutes, seconds and hundredths, and which install folders call for
 * a warning.
 */
#include <gtest/gtest.h>

#include "recorder/ElapsedTime.h"
#include "recorder/InstallFolder.h"

namespace {

TEST(ElapsedTime, TextForSeconds)
{
    // Rounding to hundredths must carry: 59.996 becomes 60.00 and so 001:00.00. At 60000 seconds
    // the minutes outgrow their three digits and widen to 1000.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "000:00.00"},  {60.0f, "001:00.00"},  {75.5f, "001:15.50"},     {119.5f, "001:59.50"},
        {3600.0f, "060:00.00"}, {60000.0f, "1000:00.00"}, {0.005f, "000:00.01"}, {59.996f, "001:00.00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(sonveld::ElapsedTimeText(seconds), text) << seconds;
}

TEST(InstallFolder, WarnsOnlyForDriveCRootAndDesktopFolders)
{
    EXPECT_TRUE(sonveld::InstallFolderNeedsWarning("C:\\"));
    EXPECT_TRUE(sonveld::InstallFolderNeedsWarning("/home/aki/デスクトップ/sonveld"));
    for (const char* folder : {"c:\\", "C:\\sonveld", "D:\\", "/opt/sonveld", "/"})
        EXPECT_FALSE(sonveld::InstallFolderNeedsWarning(folder)) << folder;
}

}  // namespace
