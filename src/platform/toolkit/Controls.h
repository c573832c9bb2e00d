#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPushButton;
class QWidget;

namespace platform::toolkit {

// A font asked for by name and points, sized in pixels as at 96 dpi.
QFont FontOf(const QString& name, double points, bool bold = false);

// Enter presses the button while its window is active, as with a dialog's default button; when
// another button holds the focus, Enter presses that one.
void SetDefaultButton(QPushButton& button);

// A standard button drawn by the desktop, with the given background.
void SetButtonBackground(QPushButton& button, const QColor& color);

// A flat button whose face shows the colour, raised and sunk by its edges.
void SetGraphicalFace(QPushButton& button, const QColor& face);

// A background colour that the widget fills itself with.
void SetBackground(QWidget& widget, const QColor& color);

}  // namespace platform::toolkit
