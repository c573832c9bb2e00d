/*
 * Keeps the drawing in image_ and copies it to the widget on paint events, so covering or hiding
 * the window loses nothing. The drawing methods change the image at once and then call update(),
 * which only queues a paint; RefreshNow paints before it returns, and Refresh does so when enough
 * time has passed. Colours, font and current position are read at the moment of drawing, so
 * changing them leaves earlier output alone.
 */
#include "platform/toolkit/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::toolkit {

namespace {

constexpr int kScreenFrameMs = 16;

QRect Corners(int x1, int y1, int x2, int y2)
{
    // A QRect built from two points includes both: corners (5, 2) and (1, 8) give left 1, top 2,
    // width 5 and height 7.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

PictureBox::PictureBox(QWidget* parent, const QRect& geometry, const QColor& background)
    : QWidget(parent), BackColor(background), image_(geometry.size(), QImage::Format_RGB32)
{
    setGeometry(geometry);
    // paintEvent covers the whole exposed area from the image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A new QImage has undefined pixels until it is filled.
    image_.fill(BackColor);
    SetFont(font().family(), 9);
}

void PictureBox::SetFont(const QString& name, double points, bool bold, bool italic)
{
    // The new QFont drops size and styles, so all of them are set again below.
    font_ = QFont(name);
    SetFontSize(points);
    font_.setBold(bold);
    font_.setItalic(italic);
}

void PictureBox::SetFontBold(bool bold) { font_.setBold(bold); }
void PictureBox::SetFontItalic(bool italic) { font_.setItalic(italic); }

// Sized in pixels, so that layouts come out as drawn at 96 dpi whatever the screen says.
void PictureBox::SetFontSize(double points) { font_.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0))); }

void PictureBox::Cls()
{
    image_.fill(BackColor);
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void PictureBox::Line(int x1, int y1, int x2, int y2, const QColor& color)
{
    // A column, the common case of waveforms, goes straight into the pixels.
    if (x1 == x2) {
        // These writes bypass QPainter and its clipping, so the rows are clipped here: with height
        // 100, -5 to 120 becomes 0 to 99. A line wholly above or below gives top > bottom and
        // draws nothing.
        const int top = std::max(std::min(y1, y2), 0);
        const int bottom = std::min(std::max(y1, y2), image_.height() - 1);
        if (x1 >= 0 && x1 < image_.width() && top <= bottom) {
            const QRgb rgb = color.rgb();
            // bits() detaches the image first if it is shared, so copies taken through Image()
            // keep their pixels.
            uchar* bits = image_.bits();
            const qsizetype stride = image_.bytesPerLine();
            for (int y = top; y <= bottom; ++y)
                reinterpret_cast<QRgb*>(bits + y * stride)[x1] = rgb;
        }
        update();
        return;
    }
    QPainter p(&image_);
    p.setPen(QPen(color, 0));
    p.drawLine(x1, y1, x2, y2);
    update();
}

void PictureBox::Box(int x1, int y1, int x2, int y2, const QColor& color)
{
    QPainter p(&image_);
    p.setPen(QPen(color, 0));
    // A stroked rectangle covers its size plus the pen, so one less reaches the far corner exactly.
    const QRect r = Corners(x1, y1, x2, y2);
    p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    update();
}

void PictureBox::FillBox(int x1, int y1, int x2, int y2, const QColor& color)
{
    QPainter p(&image_);
    p.fillRect(Corners(x1, y1, x2, y2), color);
    update();
}

void PictureBox::Print(const QString& text)
{
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ForeColor);
    const QFontMetrics metrics(font_, &image_);
    // drawText places the baseline, so the ascent moves the text's top to CurrentY. The current
    // position does not advance.
    p.drawText(QPoint(CurrentX, CurrentY + metrics.ascent()), text);
    update();
}

int PictureBox::TextWidth(const QString& text) const { return QFontMetrics(font_, &image_).horizontalAdvance(text); }

int PictureBox::TextHeight(const QString& text) const
{
    return QFontMetrics(font_, &image_).height() * static_cast<int>(text.count('\n') + 1);
}

void PictureBox::PaintPicture(const QImage& picture, int x, int y)
{
    QPainter p(&image_);
    p.drawImage(x, y, picture);
    update();
}

void PictureBox::Refresh()
{
    // The timer is invalid before the first showing, so that one is immediate. A call within 16 ms
    // only queues a paint, which needs the event loop to run.
    if (lastShown_.isValid() && lastShown_.elapsed() < kScreenFrameMs) {
        update();
        return;
    }
    RefreshNow();
}

void PictureBox::RefreshNow()
{
    repaint();
    lastShown_.start();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (size() == image_.size())
        return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(BackColor);
    // The temporary painter ends with this statement, before grown is assigned. New area keeps
    // BackColor; what a smaller size cuts off is lost.
    QPainter(&grown).drawImage(0, 0, image_);
    image_ = grown;
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->buttons() | event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event->buttons(), event->position().toPoint().x(), event->position().toPoint().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // buttons() no longer holds the button just released, so button() is sent.
    emit MouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace platform::toolkit
