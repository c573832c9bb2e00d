#pragma once

#include <QComboBox>
#include <QListWidget>

namespace platform::toolkit {

// A drop-down list to choose from (no typing). Its Click comes when the user picks an entry and also
// when code sets the index; byUser tells the two apart. Its field and its drop-down show its
// background colour, as SetBackground gives it.
class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent);
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);
    void showPopup() override;
signals:
    void Click(bool byUser);
};

// A list box with the same Click; its rows are as tall as its font's size.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);
signals:
    void Click(bool byUser);
};

}  // namespace platform::toolkit
