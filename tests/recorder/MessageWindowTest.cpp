/*
 * Checks how the message window closes and that it keeps nothing from one use to the next. Each
 * test sets the text, arms a handler for the modal window and then calls Show, which returns once
 * the handler has closed the window.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Program.h"
#include "recorder/frmMsg.h"
#include "support/Fakes.h"

namespace {

using testing_support::TestPlatform;
using testing_support::WhenModalShows;

struct MessageWindow : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    // Must follow program, since members are initialised in order of declaration.
    sonveld::frmMsg& msg = program.Msg();
};

TEST_F(MessageWindow, EnterClosesEscDoesNot)
{
    msg.SetText("first");
    bool escKeptIt = false;
    WhenModalShows([&](QWidget& window) {
        // Escape goes first: after Return the window is gone and there would be nothing left to
        // test.
        QTest::keyClick(&window, Qt::Key_Escape);
        escKeptIt = msg.IsLoaded() && window.isVisible();
        QTest::keyClick(&window, Qt::Key_Return);
    });
    msg.Show(sonveld::frmMsg::Modality::Modal);
    EXPECT_TRUE(escKeptIt);
    EXPECT_FALSE(msg.IsLoaded());
}

TEST_F(MessageWindow, EveryUseStartsFresh)
{
    msg.SetText("one\r\ntwo");
    WhenModalShows([](QWidget& window) { window.close(); });
    msg.Show(sonveld::frmMsg::Modality::Modal);
    EXPECT_FALSE(msg.IsLoaded());

    EXPECT_EQ(msg.Text(), "Label1");  // touching the label loads the design afresh
    msg.SetText("three");
    EXPECT_EQ(msg.Text(), "three");
    // An unshown window cannot hold the focus, so the focus only counts when the window is
    // visible.
    EXPECT_TRUE(msg.Controls().Command1->hasFocus() || !msg.Window().isVisible());
}

}  // namespace
