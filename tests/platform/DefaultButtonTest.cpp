/*
 * Checks which button the Enter key presses in a real window with two buttons and a text field.
 * The focus goes to each in turn, and the click handlers record who was pressed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/toolkit/Controls.h"

namespace {

// Enter presses the default button, unless another button holds the focus: then that one.
TEST(DefaultButton, EnterPressesTheFocusedButtonElseTheDefault)
{
    QWidget window;
    auto* ok = new QPushButton("OK", &window);
    auto* cancel = new QPushButton("Cancel", &window);
    auto* text = new QLineEdit(&window);
    platform::toolkit::SetDefaultButton(*ok);
    std::vector<std::string> pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed.push_back("ok"); });
    QObject::connect(cancel, &QPushButton::clicked, [&] { pressed.push_back("cancel"); });
    window.show();
    window.activateWindow();
    // Only an active window gives its widgets the focus; without the wait, focusWidget() could be
    // null when the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QWidget* focus : {static_cast<QWidget*>(text), static_cast<QWidget*>(cancel), static_cast<QWidget*>(ok)}) {
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "cancel", "ok"}));
}

}  // namespace
