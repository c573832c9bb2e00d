// The controls as Windows draws them, pixel by pixel: a choice list and its drop-down in their own
// background, a frame's line under its caption, a list box's rows as tall as its font.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Frame.h"

namespace {

using platform::toolkit::ChoiceList;
using platform::toolkit::FontOf;
using platform::toolkit::Frame;
using platform::toolkit::ListBox;
using platform::toolkit::SetBackground;

const QColor kPanel(143, 176, 143);

QImage Grab(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

// The pixels of a box that differ from the colour: ink, lines, anything drawn over it.
QRect InkIn(const QImage& image, const QRect& box, const QColor& background)
{
    QRect ink;
    if (!image.rect().contains(box))
        return box;  // drawn outside the image: nothing there has the colour
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) != background.rgb())
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Every pixel of the box has the colour.
bool AllOf(const QImage& image, const QRect& box, QColor color) { return InkIn(image, box, color).isEmpty(); }

TEST(ChoiceListDrawing, TheFieldAndTheDropDownShowTheListsBackground)
{
    QWidget window;
    window.resize(200, 120);
    auto* plain = new ChoiceList(&window);  // no background of its own: white, as on Windows
    plain->setGeometry(10, 10, 85, 20);
    auto* mode = new ChoiceList(&window);
    mode->setGeometry(10, 40, 61, 20);
    mode->setFont(FontOf("ＭＳ Ｐゴシック", 9));
    SetBackground(*mode, kPanel);
    for (auto* list : {plain, mode}) {
        list->addItems({"再生", "録音", "消音"});
        list->SetListIndex(0);
    }
    window.show();

    // Inside the two-pixel sunken edge and left of the arrow button, around the text.
    const QImage closed = Grab(*mode);
    const QRect field(2, 2, 61 - 4 - 16, 16);
    const QRect text = InkIn(closed, field, kPanel);
    ASSERT_FALSE(text.isEmpty()) << "the entry is shown";
    EXPECT_TRUE(AllOf(closed, QRect(2, 2, 1, 16), kPanel));
    EXPECT_TRUE(AllOf(closed, QRect(text.right() + 1, 2, field.right() - text.right(), 16), kPanel));
    EXPECT_TRUE(AllOf(closed, QRect(2, 2, field.width(), text.top() - 2), kPanel));
    const QImage plainClosed = Grab(*plain);
    EXPECT_TRUE(AllOf(plainClosed, QRect(2, 2, 1, 16), Qt::white));

    // The drop-down is a plain list in the same colour, as wide as the field.
    mode->showPopup();
    QAbstractItemView* view = mode->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->window()->width(), 61);
    QImage rows(view->viewport()->size(), QImage::Format_RGB32);
    view->viewport()->render(&rows);
    const QRect picked = view->visualRect(view->model()->index(0, 0));
    for (int row : {1, 2}) {
        const QRect other = view->visualRect(view->model()->index(row, 0));
        ASSERT_FALSE(other.intersects(picked));
        const QRect entry = InkIn(rows, other, kPanel);
        EXPECT_TRUE(other.contains(entry.adjusted(-1, 0, 1, 0))) << "row " << row << ": the entry on its background";
        EXPECT_TRUE(AllOf(rows, QRect(entry.right() + 1, other.top(), other.right() - entry.right(), other.height()), kPanel))
            << "row " << row;
    }
    mode->hidePopup();

    // Entries longer than the field are shown whole: the drop-down widens to the longest.
    plain->addItems({"0: 8Bit 44.100kHz", "3:16Bit 44.100kHz"});
    plain->showPopup();
    QAbstractItemView* wide = plain->view();
    for (int row = 0; row < plain->count(); ++row)
        EXPECT_GE(wide->viewport()->width(), wide->fontMetrics().horizontalAdvance(plain->itemText(row)))
            << plain->itemText(row).toStdString();
    EXPECT_GT(wide->window()->width(), 85);
    plain->hidePopup();
}

TEST(FrameDrawing, TheCaptionSitsOnTheTopLineInsideTheFrame)
{
    QWidget window;
    window.resize(620, 360);
    SetBackground(window, Qt::white);
    auto* frame = new Frame("Sonveld Web", &window);
    frame->setGeometry(8, 308, 601, 45);
    SetBackground(*frame, Qt::white);
    auto* text = new QLineEdit("https://example.org/", frame);
    text->setGeometry(8, 16, 513, 21);
    window.show();

    const QImage image = Grab(*frame);
    const QRgb dark = frame->palette().color(QPalette::Dark).rgb();
    const QRgb light = frame->palette().color(QPalette::Light).rgb();
    // The etched line: dark, then light inside it. Find the top one right of the caption.
    int top = -1;
    for (int y = 0; y < 16 && top < 0; ++y)
        if (image.pixel(560, y) == dark)
            top = y;
    ASSERT_GE(top, 0) << "the top line runs above the controls inside";
    EXPECT_TRUE(AllOf(image, QRect(540, 0, 60, top), Qt::white)) << "nothing above the line";
    EXPECT_TRUE(AllOf(image, QRect(540, top + 1, 58, 1), light));
    EXPECT_TRUE(AllOf(image, QRect(0, top, 1, 43 - top), dark)) << "left";
    EXPECT_TRUE(AllOf(image, QRect(1, top + 2, 1, 40 - top), light));
    EXPECT_TRUE(AllOf(image, QRect(2, 43, 596, 1), dark)) << "bottom";
    EXPECT_TRUE(AllOf(image, QRect(1, 44, 600, 1), light));
    EXPECT_TRUE(AllOf(image, QRect(599, top + 2, 1, 41 - top), dark)) << "right";
    EXPECT_TRUE(AllOf(image, QRect(600, top + 1, 1, 44 - top), light));

    // The caption's ink, above and below the line: inside the frame's rectangle and across the line.
    const QRect caption = InkIn(image, QRect(2, 0, 300, top), Qt::white) |
                          InkIn(image, QRect(2, top + 2, 300, 14 - top), Qt::white);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_GE(caption.left(), 7);
    EXPECT_LT(caption.top(), top);
    EXPECT_GT(caption.bottom(), top + 1);
    // The line stops a pixel before the caption and goes on a little after it.
    EXPECT_TRUE(AllOf(image, QRect(2, top, caption.left() - 4, 1), dark));
    EXPECT_EQ(image.pixel(caption.left() - 1, top), QColor(Qt::white).rgb());
    int resumes = caption.right() + 1;
    while (resumes < 560 && image.pixel(resumes, top) != dark)
        ++resumes;
    EXPECT_LE(resumes, caption.right() + 6);
    EXPECT_TRUE(AllOf(image, QRect(resumes, top, 598 - resumes, 1), dark));
    // The text box inside lies wholly below the line.
    EXPECT_GT(text->geometry().top(), top + 1);
}

TEST(ListBoxDrawing, RowsAreAsTallAsTheFontSoFiveFillSixtyPixels)
{
    for (const QFont& font : {QFont(), FontOf("MS UI Gothic", 9)}) {
        QWidget window;
        auto* list = new ListBox(&window);
        list->setFont(font);
        list->setGeometry(12, 20, 441, 64);
        for (int row = 0; row < 6; ++row)
            list->addItem(QString("%1Bit 44.100kHz").arg(row));
        list->SetListIndex(0);
        window.show();

        // Inside a two-pixel sunken edge, 60 pixels hold rows 1 to 5 whole and nothing of row 6.
        EXPECT_EQ(list->viewport()->geometry(), QRect(2, 2, 441 - 4 - list->verticalScrollBar()->width(), 60));
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(list->visualItemRect(list->item(row)).top(), 12 * row) << font.family().toStdString();
        EXPECT_EQ(list->visualItemRect(list->item(4)).bottom(), 59);
    }
}

}  // namespace
