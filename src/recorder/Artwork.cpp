/*
 * Paints the program's pictures and icons with QPainter, from fixed coordinates and colours. Each
 * function first fills its whole surface, because a new QImage or QPixmap holds undefined pixels,
 * and then paints from back to front. The logo and the program icon share DrawTrackBars, which
 * scales its bars to the area given; the console uses the same four track colours for its knobs.
 */
#include "recorder/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <cmath>

#include "platform/toolkit/Controls.h"

namespace sonveld {

namespace {

const QColor kTrackColours[4] = {QColor(214, 92, 70), QColor(230, 178, 60), QColor(96, 170, 96), QColor(80, 140, 200)};

// Four bars of a level display, one per track, each a little higher than a sine of its index.
void DrawTrackBars(QPainter& p, const QRect& area)
{
    // Integer division leaves spare pixels at the right: 40 wide gives gaps of 2 and bars of 8, 38
    // in all. At 12 wide, as in the small icon, the gap is 0 and the bars touch.
    const int gap = area.width() / 16;
    const int barWidth = (area.width() - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i) {
        // The factor stays between 0.45 and 0.95, so no bar leaves the area. Bar 0 in a height of
        // 40 gets 29.
        const int height = static_cast<int>(area.height() * (0.45 + 0.5 * std::fabs(std::sin(1.3 * i + 0.6))));
        // QRect::bottom() is the last row inside the area, not the one after it, hence the + 1
        // that makes the bar end on that row.
        const QRect bar(area.left() + i * (barWidth + gap), area.bottom() - height + 1, barWidth, height);
        p.fillRect(bar, kTrackColours[i]);
    }
}

}  // namespace

QImage LogoPicture()
{
    QImage image(228, 64, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(40, 64, 48));
    sky.setColorAt(1, QColor(90, 128, 96));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTrackBars(p, QRect(10, 12, 40, 40));
    p.setPen(QColor(236, 244, 228));
    p.setFont(platform::toolkit::FontOf("Times New Roman", 26, true));
    p.drawText(QRect(60, 4, 164, 40), Qt::AlignLeft | Qt::AlignVCenter, "Sonveld");
    p.setFont(platform::toolkit::FontOf("MS UI Gothic", 8));
    p.drawText(QRect(62, 42, 164, 16), Qt::AlignLeft | Qt::AlignVCenter, "4 TRACK RECORDER");
    return image;
}

QImage ConsolePicture()
{
    QImage image(117, 128, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(250, 250, 246));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 72, 62));
    p.drawRoundedRect(QRect(6, 6, 105, 116), 6, 6);
    for (int i = 0; i < 4; ++i) {
        // Slots are centred on 22, 47, 72 and 97, so the knobs, 8 pixels to either side, stay on
        // the body.
        const int x = 22 + i * 25;
        p.fillRect(QRect(x - 1, 18, 3, 90), QColor(20, 24, 20));
        // Knob tops lie between 30 and 90 and knobs are 10 high, so they stay within the slot from
        // 18 to 107. The first one is at 53.
        const int knob = 30 + static_cast<int>(60 * std::fabs(std::sin(1.1 * i + 0.4)));
        p.setBrush(kTrackColours[i]);
        p.drawRoundedRect(QRect(x - 8, knob, 17, 10), 2, 2);
    }
    return image;
}

QImage SkinPicture()
{
    QImage image(408, 316, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient body(0, 0, 0, 316);
    body.setColorAt(0, QColor(96, 122, 98));
    body.setColorAt(1, QColor(54, 72, 58));
    p.fillRect(image.rect(), body);
    // Fine horizontal grain, as on brushed metal.
    for (int y = 0; y < 316; y += 2)
        p.fillRect(0, y, 408, 1, QColor(255, 255, 255, 10));
    p.setPen(QColor(30, 40, 32));
    // An outline drawn with a one-pixel pen covers one pixel more than its width and height, so
    // 407 by 315 reaches the last column and row.
    p.drawRect(0, 0, 407, 315);
    p.setPen(QColor(150, 178, 150));
    p.drawLine(1, 1, 406, 1);
    p.setFont(platform::toolkit::FontOf("Times New Roman", 11, true));
    p.setPen(QColor(220, 232, 214));
    p.drawText(QRect(8, 4, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, "Sonveld  4-TRACK");
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(QColor(54, 72, 58));
        QPainter p(&pixmap);
        // A margin of one eighth on each side: 2 pixels around 12 in the small icon, 4 around 24
        // in the large one.
        DrawTrackBars(p, QRect(size / 8, size / 8, size - size / 4, size - size / 4));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QImage GlobePicture()
{
    // Colours of the 16-colour palette only, and no antialiasing, so that no other colour appears.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setPen(QPen(QColor(128, 128, 128), 2));
    // Angles are in sixteenths of a degree, and a negative span runs clockwise: from the lower
    // right through the bottom and left to the upper left.
    p.drawArc(QRect(3, 1, 26, 26), -45 * 16, -180 * 16);  // the meridian ring, open at the top right
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    // Without a pen a rectangle fills exactly its size, so the stem ends on row 28 and the base
    // begins on row 29.
    p.drawRect(15, 26, 2, 3);
    p.setBrush(QColor(0, 0, 0));
    p.drawRect(9, 29, 14, 2);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QRect(6, 4, 20, 20));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygon({{10, 8}, {15, 6}, {17, 10}, {14, 14}, {11, 13}}));
    p.drawPolygon(QPolygon({{17, 15}, {22, 13}, {24, 17}, {20, 22}, {17, 20}}));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(11, 7, 2, 1);  // a glint on the sphere
    return image;
}

QIcon InformationIcon()
{
    QPixmap pixmap(32, 32);
    // Keeps the corners around the disc clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 80, 0), 1));
    p.setBrush(QColor(255, 220, 0));
    // The half-pixel offset puts the one-pixel outline on whole pixels, from 1 to 31.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(13.5, 6, 5, 14), 2, 2);
    p.drawEllipse(QRectF(13.5, 22, 5, 5));
    return QIcon(pixmap);
}

}  // namespace sonveld
