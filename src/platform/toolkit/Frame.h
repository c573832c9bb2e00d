#pragma once

#include <QGroupBox>

namespace platform::toolkit {

// A frame with its caption as Windows draws it: an etched rectangle whose top line runs through
// the middle of the caption's line, and the caption over that line, all inside the frame's own
// rectangle. Controls inside keep their places from the frame's corner.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    Frame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::toolkit
