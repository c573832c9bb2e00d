#include "platform/toolkit/ChoiceList.h"

namespace platform::toolkit {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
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

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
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
