/*
 * Runs the program on fake platform services and checks what the notice and main windows show,
 * where their controls lie, what is painted on the panels and what they ask of the shell, dialogs
 * and settings. ShowMain shows the main window and returns its controls, which the tests click or
 * measure directly; calls that reach the platform are then read back from the fakes. Restart puts
 * a new Program on the same fakes, so that stored settings can be seen to carry over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "Program.h"
#include "common/Site.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/frmMain.h"
#include "recorder/frmMsg.h"
#include "recorder/frmNotice.h"
#include "support/Fakes.h"

namespace {

using sonveld::frmMain;
using testing_support::TestPlatform;
using testing_support::WhenModalShows;

const QColor kPanel(143, 176, 143);
const QColor kDarkLamp(105, 132, 105);

struct MainWindow : ::testing::Test {
    // Declared before program so that it is destroyed after it: the Program is built on
    // fakes.platform.
    TestPlatform fakes;
    std::unique_ptr<sonveld::Program> program = std::make_unique<sonveld::Program>(fakes.platform);

    frmMain::Ui& ShowMain()
    {
        program->Main().Show();
        return program->Main().Controls();
    }
    // The new Program is built before the assignment destroys the old one, so both exist for a
    // moment. The fakes stay, and with them the saved settings.
    void Restart() { program = std::make_unique<sonveld::Program>(fakes.platform); }
};

TEST_F(MainWindow, AgreeingReplacesTheNoticeByTheMainWindow)
{
    ASSERT_TRUE(program->Start());
    auto& notice = program->Notice();
    ASSERT_TRUE(notice.Window().isVisible());
    EXPECT_EQ(notice.Window().size(), QSize(618, 359));
    // Focus can only be checked when the window system has activated a window; without an active
    // one the check passes.
    EXPECT_TRUE(notice.Controls().Command1->hasFocus() || !QApplication::activeWindow());
    notice.Controls().Command1->click();
    EXPECT_FALSE(notice.IsLoaded());
    ASSERT_TRUE(program->Main().IsLoaded());
    EXPECT_TRUE(program->Main().Window().isVisible());
    EXPECT_EQ(program->Main().Window().size(), QSize(408, 316));
}

TEST_F(MainWindow, GoAndHelpOpenTheBuiltInHomePage)
{
    auto& notice = program->Notice().Controls();
    // Text typed into the notice must have no effect on the address that is opened.
    notice.Text1->setText("https://elsewhere.example/");
    notice.cmdGO->click();
    ShowMain().cmdVer->click();
    EXPECT_EQ(fakes.shell.opened, (std::vector<std::string>{sonveld::HomePageUrl, sonveld::HomePageUrl}));
}

TEST_F(MainWindow, SoundSettingsStartFromTheControlPanelCommandLine)
{
    ShowMain().cmdConfig->click();
    ASSERT_FALSE(fakes.shell.started.empty());
    EXPECT_EQ(fakes.shell.started.front().first, "pavucontrol");
    EXPECT_TRUE(fakes.dialogs.boxes.empty());

    fakes.shell.startSucceeds = false;
    program->Main().Controls().cmdConfig->click();
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);  // nothing could start: the user is told
}

TEST_F(MainWindow, ControlsLieWhereTheLayoutPutsThem)
{
    auto& ui = ShowMain();
    // Positions are relative to each control's parent. Controls repeated per track step down by 40
    // pixels: 10 + 40 * 2 = 90 for the third mode list, 10 + 40 * 3 = 130 for the fourth import
    // button.
    const std::pair<QWidget*, QRect> places[] = {
        {ui.cmdConfig, {348, 4, 52, 21}},    {ui.picFileInfo, {8, 28, 392, 80}}, {ui.Command2, {312, 32, 85, 21}},
        {ui.Command1, {312, 56, 85, 21}},    {ui.cmdPlay, {20, 116, 36, 21}},    {ui.cmdRec, {60, 116, 36, 21}},
        {ui.cmdStop, {100, 116, 36, 21}},    {ui.cmdMix, {140, 116, 48, 21}},    {ui.cmdEffect, {192, 116, 52, 21}},
        {ui.cmdVer, {248, 116, 48, 21}},     {ui.cmbQuality, {300, 116, 85, 20}}, {ui.picTrackInfo, {8, 148, 392, 160}},
        {ui.cmbTrackMode[2], {272, 90, 61, 20}}, {ui.cmdImportWAV[3], {332, 130, 57, 20}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
    EXPECT_EQ(ui.Timer1->interval(), 166);
}

TEST_F(MainWindow, OpensInTheNoRecordState)
{
    auto& ui = ShowMain();
    auto& main = program->Main();
    EXPECT_FALSE(main.recordOpen);
    EXPECT_EQ(main.recordPath, "ファイルが開かれていません");
    for (const auto& path : main.TrackFiles)
        EXPECT_EQ(path, "-Empty-");
    EXPECT_FALSE(ui.cmdStop->isEnabled());
    EXPECT_TRUE(ui.cmdPlay->isEnabled() && ui.cmdRec->isEnabled() && ui.Command1->isEnabled());
    EXPECT_FALSE(ui.Timer1->isActive());
    for (auto* mode : ui.cmbTrackMode) {
        ASSERT_EQ(mode->count(), 3);
        EXPECT_EQ(mode->currentText(), "再生");
    }
    ASSERT_EQ(ui.cmbQuality->count(), 6);
    EXPECT_EQ(ui.cmbQuality->currentText(), "0: 8Bit 44.100kHz");
    // The bit count is padded to two places, hence the space in "0: 8Bit" and none in "3:16Bit".
    EXPECT_EQ(ui.cmbQuality->itemText(3), "3:16Bit 44.100kHz");
}

TEST_F(MainWindow, FilePanelLampsShowStopLitAlone)
{
    const QImage panel = ShowMain().picFileInfo->Image();
    // Corners of the three lamp boxes, away from their captions.
    for (const QPoint corner : {QPoint(2, 64), QPoint(130, 78)})
        EXPECT_EQ(panel.pixelColor(corner), kDarkLamp);
    for (const QPoint corner : {QPoint(132, 64), QPoint(260, 78)})
        EXPECT_EQ(panel.pixelColor(corner), kDarkLamp);
    for (const QPoint corner : {QPoint(262, 64), QPoint(390, 78)})
        EXPECT_EQ(panel.pixelColor(corner), QColor(Qt::black));
    // These two points lie one pixel beyond the last lamp's corner at (390, 78), to the right and
    // below, so a box drawn too large is caught.
    EXPECT_EQ(panel.pixelColor(391, 70), kPanel);
    EXPECT_EQ(panel.pixelColor(2, 79), kPanel);
}

TEST_F(MainWindow, TrackPanelLinesRunFromTheTitleToTheRightEdge)
{
    auto& ui = ShowMain();
    const QImage panel = ui.picTrackInfo->Image();
    // The width of "Track 1" serves for all four rows, so every line has to start at the same x.
    const int w1 = ui.picTrackInfo->TextWidth("Track 1");  // the panel's font is bold after drawing
    for (int i = 0; i < 4; ++i) {
        const int b = 40 * i;
        // Each track takes 40 pixels of height and its line is two pixels thick: for the third
        // track b is 80 and the line fills rows 86 and 87, with row 88 back to the panel colour.
        for (const int y : {b + 6, b + 7}) {
            EXPECT_EQ(panel.pixelColor(w1 + 4, y), QColor(Qt::black)) << i;
            EXPECT_EQ(panel.pixelColor(388, y), QColor(Qt::black)) << i;
            EXPECT_EQ(panel.pixelColor(w1 + 3, y), kPanel) << i;
        }
        EXPECT_EQ(panel.pixelColor(200, b + 8), kPanel) << i;
    }
}

TEST_F(MainWindow, InstallFolderWarningComesBeforeTheWindowShows)
{
    fakes.platform.programFolder = "C:\\";
    std::string shown;
    // Starts as true so that the last check fails if the handler never runs.
    bool mainVisible = true;
    // Set up before Show, because the warning opens and must be closed while Show is still
    // running.
    WhenModalShows([&](QWidget& window) {
        shown = program->Msg().Text();
        mainVisible = program->Main().Window().isVisible();
        window.close();
    });
    program->Main().Show();
    EXPECT_EQ(shown,
              "警告\r\nこのフォルダではプログラムは正常に動作しない可能性があります。\r\n"
              "C:\\sonveld\\などのフォルダにプログラムをインストールすることを\r\n推奨します。");
    EXPECT_FALSE(mainVisible);
}

TEST_F(MainWindow, QualityChoiceSurvivesARestart)
{
    auto& ui = ShowMain();
    ui.cmbQuality->setCurrentIndex(3);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to stand for the user's pick.
    emit ui.cmbQuality->activated(3);
    program->Main().Window().close();
    EXPECT_FALSE(program->Main().IsLoaded());
    EXPECT_EQ(fakes.settings->GetSetting("SONVELD", "SOUND", "QUALITY", ""), "3");

    Restart();
    EXPECT_EQ(ShowMain().cmbQuality->ListIndex(), 3);
}

TEST_F(MainWindow, StoredQualityThatNoRowHoldsSelectsTheFirst)
{
    // The quality list has rows 0 to 5, so 9 matches none of them.
    fakes.settings->SaveSetting("Sonveld", "sound", "quality", "9");
    EXPECT_EQ(ShowMain().cmbQuality->ListIndex(), 0);
}

}  // namespace
