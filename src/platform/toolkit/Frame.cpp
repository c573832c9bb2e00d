#include "platform/toolkit/Frame.h"

#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <qdrawutil.h>

namespace platform::toolkit {

namespace {
constexpr int kCaptionLeft = 7;  // the caption's first pixel, with one pixel of gap on each side
}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Where Windows runs the top line: half the caption's height down, less one.
    const int top = metrics.height() / 2 - 1;
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());

    painter.save();
    if (!title().isEmpty())  // the line stops a pixel before and after the caption
        painter.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-1, 0, 1, 0)));
    qDrawShadeRect(&painter, QRect(0, top, width(), height() - top), palette(), true, 1, 0);
    painter.restore();
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

}  // namespace platform::toolkit
