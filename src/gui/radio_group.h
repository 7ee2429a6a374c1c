#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QScrollArea;

// A captioned group of radio items in one column, evenly spread over the group's
// height; when they do not fit at a readable height, they scroll. ItemIndex is the
// chosen item, -1 for none; it starts at -1. The group's height is set by its owner
// (setHeight), the items follow it. The group is one stop of the Tab key, on its
// chosen item when there is one.
class RadioGroup final : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_buttons.size()); }
    void addItem(const QString& text);
    QString itemText(int index) const;
    QRadioButton* button(int index) const;

    int ItemIndex() const;
    // Chooses an item; an index below -1 chooses none, one at or past count() the last
    // (none when there are no items).
    void setItemIndex(int index);

    // Sets the group's fixed height in pixels; the box below it moves accordingly.
    void setHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons();

    QButtonGroup* m_group;
    QScrollArea* m_scroll; // holds m_items
    QWidget* m_items;      // the parent of the radio items
    QList<QRadioButton*> m_buttons;
};
