#include "gui/radio_group.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// Room of the caption above the items and of the frame below them.
constexpr int kTopMargin = 14;
constexpr int kBottomMargin = 4;
constexpr int kSideMargin = 8;
// Below this an item's text is cut: the items keep this height and the list scrolls.
constexpr int kMinItemHeight = 15;

} // namespace

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_scroll(new QScrollArea(this)), m_items(new QWidget)
{
    m_group->setExclusive(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_items);
}

void RadioGroup::addItem(const QString& text)
{
    auto* button = new QRadioButton(text, m_items);
    // New widgets join the end of the window's Tab chain; keep the items where the
    // group itself stands in it.
    QWidget::setTabOrder(m_buttons.isEmpty() ? static_cast<QWidget*>(this) : m_buttons.last(), button);
    button->installEventFilter(this);
    m_group->addButton(button, count());
    m_buttons.append(button);
    placeButtons();
    button->show();
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* item = button(index);
    return item ? item->text() : QString();
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

int RadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    index = std::clamp(index, -1, count() - 1);
    if (index >= 0) {
        m_buttons.at(index)->setChecked(true);
        m_scroll->ensureWidgetVisible(m_buttons.at(index), 0, 0);
        return;
    }
    // An exclusive group never unchecks its last checked button by itself.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void RadioGroup::setHeight(int height)
{
    setFixedHeight(height);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractButton* chosen = m_group->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen && chosen != watched)
            chosen->setFocus(reason);
        else if (auto* item = qobject_cast<QWidget*>(watched))
            m_scroll->ensureWidgetVisible(item, 0, 0);
    }
    return QGroupBox::eventFilter(watched, event);
}

void RadioGroup::placeButtons()
{
    const int available = std::max(0, height() - kTopMargin - kBottomMargin);
    m_scroll->setGeometry(0, kTopMargin, width(), available);
    if (m_buttons.isEmpty())
        return;
    // The items share the height while each keeps room for its text; beyond that the
    // list scrolls, so a long list does not make the window taller than the screen.
    const bool scrolls = available / count() < kMinItemHeight;
    const int itemHeight = scrolls ? kMinItemHeight : std::max(1, available / count());
    const int itemsWidth = width() - (scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0);
    m_items->resize(itemsWidth, scrolls ? itemHeight * count() : available);
    for (int i = 0; i < count(); ++i)
        m_buttons.at(i)->setGeometry(kSideMargin, i * itemHeight, itemsWidth - 2 * kSideMargin, itemHeight);
}
