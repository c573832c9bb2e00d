/*
 * Gives Qt widgets their fonts, colours and Enter key handling. Colours go through the palette,
 * except in SetGraphicalFace, which uses a style sheet to draw its own edges.
 */
#include "platform/toolkit/Controls.h"

#include <QPushButton>
#include <QShortcut>

#include <cmath>

namespace platform::toolkit {

QFont FontOf(const QString& name, double points, bool bold)
{
    QFont font(name);
    // A point is 1/72 inch, so 9 points become 12 pixels whatever the screen's own resolution.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

void SetDefaultButton(QPushButton& button)
{
    button.setDefault(true);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The shortcut belongs to the window the button is in at this moment, so the button must
        // be placed in its form first. Return and the keypad's Enter are separate keys in Qt.
        auto* shortcut = new QShortcut(QKeySequence(key), button.window());
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &button, [&button] {
            // Another button that holds the focus takes Enter itself.
            auto* focused = qobject_cast<QPushButton*>(button.window()->focusWidget());
            QPushButton& pressed = focused ? *focused : button;
            if (pressed.isEnabled() && pressed.isVisible())
                pressed.click();
        });
    }
}

void SetButtonBackground(QPushButton& button, const QColor& color)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, color);
    button.setPalette(palette);
}

void SetGraphicalFace(QPushButton& button, const QColor& face)
{
    // Border colours run top, right, bottom, left: light above and left looks raised, and the
    // pressed state swaps them.
    button.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid;"
                                        " border-color: %2 %3 %3 %2; }"
                                        "QPushButton:pressed { border-color: %3 %2 %2 %3; }"
                                        "QPushButton:disabled { color: %4; }")
                             .arg(face.name(), face.lighter(150).name(), face.darker(200).name(),
                                  face.darker(160).name()));
}

void SetBackground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    // Entry fields and lists paint with Base, plain widgets with Window, so both are set.
    palette.setColor(QPalette::Base, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace platform::toolkit
