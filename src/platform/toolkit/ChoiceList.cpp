#include "platform/toolkit/ChoiceList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

namespace platform::toolkit {

namespace {

// Windows draws a choice-only list as a sunken field in the list's own background colour (the
// Base role), with a raised arrow button, and drops down a plain list in that colour. Fusion would
// paint the field as a button in its own shades and drop down a menu.
class ChoiceListStyle final : public QProxyStyle {
public:
    ChoiceListStyle() : QProxyStyle(QStyleFactory::create("Windows")) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !list) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QPalette edge = list->palette;
        edge.setColor(QPalette::Midlight, edge.color(QPalette::Button));
        const QBrush field = list->palette.base();
        qDrawWinPanel(painter, list->rect, edge, true, &field);
        QStyleOptionComboBox rest(*list);
        rest.subControls &= ~SC_ComboBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

QStyle* SharedChoiceListStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ChoiceListStyle;
        style->setParent(qApp);
    }
    return style;
}

// Rows as tall as the font's size in pixels, 12 at 9 points, as a Windows list box has them with the
// design's fonts; the fonts standing in for those here have taller lines.
class FontHighRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), QFontInfo(option.font).pixelSize()};
    }
};

}  // namespace

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setStyle(SharedChoiceListStyle());
    connect(this, &QComboBox::activated, this, [this] { emit Click(true); });
}

void ChoiceList::SetListIndex(int index)
{
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    emit Click(false);
}

// A field narrower than its entries would cut them in the drop-down to the same first letters: the
// drop-down is as wide as its longest entry, and never narrower than the field.
void ChoiceList::showPopup()
{
    QAbstractItemView* list = view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
    QComboBox::showPopup();
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    // Windows' sunken edge, two pixels wide: a list 64 pixels high shows its rows in 60.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setItemDelegate(new FontHighRows(this));
    setUniformItemSizes(true);
    // Code sets the row with its signals blocked, so any change seen here is the user's.
    connect(this, &QListWidget::currentRowChanged, this, [this] { emit Click(true); });
}

void ListBox::SetListIndex(int index)
{
    {
        const QSignalBlocker quiet(this);
        setCurrentRow(index);
    }
    emit Click(false);
}

}  // namespace platform::toolkit
