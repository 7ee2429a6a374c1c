#include "gui/config_tree.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <utility>

#include "platform/code_page.h"
#include "platform/collation.h"

namespace {

constexpr int kIndent = 19;
constexpr int kInnerBorder = 2;

// Hot tracking: the item under the mouse pointer shows underlined in the highlight
// colour, as the platform's tree does.
class HotTrackingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_MouseOver) || (option->state & QStyle::State_Selected))
            return;
        option->font.setUnderline(true);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Highlight));
    }
};

// Tree texts come from Windows-1252 bytes, so they convert back exactly; a text
// typed in place may hold another character, which the title edit refuses, and
// until then it sorts as Qt compares it.
bool TextLess(const QString& a, const QString& b)
{
    try {
        return AnsiCompare(ToAnsi(a), ToAnsi(b)) < 0;
    } catch (const CodePageError&) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
}

} // namespace

QString ShownTitle(const std::string& title, bool entry)
{
    return entry && title.empty() ? QCoreApplication::translate("ConfigTree", "(ohne Titel)") : FromAnsi(title);
}

QTreeWidgetItem* MakeNodeItem(LibraryNode&& node)
{
    auto* nodeItem = new ConfigItem(FromAnsi(node.Node.Title), std::move(node.Node.Record));
    QList<QTreeWidgetItem*> entries;
    entries.reserve(static_cast<qsizetype>(node.Entries.size()));
    for (LibraryItem& entry : node.Entries)
        entries.append(new ConfigItem(FromAnsi(entry.Title), std::move(entry.Record)));
    nodeItem->addChildren(entries);
    return nodeItem;
}

ConfigItem::ConfigItem(const QString& text, Tdaten record)
    : QTreeWidgetItem(QStringList{text}, kType), m_record(std::move(record))
{
    setFlags(flags() | Qt::ItemIsEditable);
}

bool ConfigItem::operator<(const QTreeWidgetItem& other) const
{
    return TextLess(text(0), other.text(0));
}

QVariant ConfigItem::data(int column, int role) const
{
    // The hint shows the whole title; the tree shows it only when it cuts the title.
    if (role == Qt::ToolTipRole)
        return data(column, Qt::DisplayRole);
    if (role == Qt::DisplayRole && column == 0 && !m_record.Entry.empty()) {
        const QVariant text = QTreeWidgetItem::data(column, Qt::EditRole);
        if (text.toString().isEmpty())
            return ShownTitle({}, true);
        return text;
    }
    return QTreeWidgetItem::data(column, role);
}

bool ConfigTree::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    // The hint repeats a title only where the tree cuts it; a fully visible title
    // needs none.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect shown = visualRect(index).intersected(viewport()->rect());
    if (index.isValid() && isTextCut(index, shown)) {
        QToolTip::showText(help->globalPos(), index.data(Qt::ToolTipRole).toString(), viewport(), shown);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

bool ConfigTree::isTextCut(const QModelIndex& index, const QRect& shown) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = shown;
    return itemDelegateForIndex(index)->sizeHint(option, index).width() > shown.width();
}

ConfigTree::ConfigTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setIndentation(kIndent);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked); // a second click on the selected item
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(new HotTrackingDelegate(this));
    setViewportMargins(kInnerBorder, kInnerBorder, kInnerBorder, kInnerBorder);
    setUniformRowHeights(true);
    // A selected child hidden by collapsing its node would stay the target of Ctrl+T
    // unseen; the selection moves to the node, as the platform's tree does.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        for (QTreeWidgetItem* item = selectedItem(); item; item = item->parent()) {
            if (item->parent() == node) {
                selectItem(node);
                return;
            }
        }
    });
}

const Tdaten* ConfigTree::record(const QTreeWidgetItem* item)
{
    const auto* configItem = item && item->type() == ConfigItem::kType ? static_cast<const ConfigItem*>(item) : nullptr;
    return configItem ? &configItem->record() : nullptr;
}

std::string ConfigTree::title(const QTreeWidgetItem* item)
{
    return ToAnsi(item->data(0, Qt::EditRole).toString());
}

QTreeWidgetItem* ConfigTree::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int ConfigTree::itemCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(this)); *it; ++it)
        ++count;
    return count;
}

QTreeWidgetItem* ConfigTree::itemAtDisplayIndex(int index) const
{
    if (index < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(this)); *it; ++it) {
        if (index-- == 0)
            return *it;
    }
    return nullptr;
}

void ConfigTree::selectItem(QTreeWidgetItem* item)
{
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void ConfigTree::sortAll()
{
    sortItems(0, Qt::AscendingOrder);
}

void ConfigTree::finishEditing()
{
    if (m_committing)
        return;
    QWidget* editor = m_editedIndex.isValid() ? indexWidget(m_editedIndex) : nullptr;
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ConfigTree::mousePressEvent(QMouseEvent* event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    // A click on empty space keeps the selection, as the tree of the platform does.
    if (m_leftPressed && !itemAt(event->position().toPoint()) && !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    // A press that ends an in-place edit asks the title question while the press is
    // handled; the release then goes to the question's window and never reaches the
    // tree. The click is complete once the question is answered.
    // The answer may also re-sort the tree, so the pressed item is selected by itself.
    // The edit may also have ended just before, when the press took the focus from the
    // editor.
    const bool endsEdit = m_leftPressed && (isEditing() || m_editLeft);
    m_editLeft = false;
    const QPersistentModelIndex pressed = indexAt(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
    if (!endsEdit || isEditing() || !m_leftPressed)
        return;
    m_leftPressed = false;
    QTreeWidgetItem* item = itemFromIndex(pressed);
    if (!item)
        return; // the answer rebuilt the tree: the click's item is gone
    selectItem(item);
    if (clickHandler)
        clickHandler();
}

void ConfigTree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    if (clickHandler)
        clickHandler();
}

bool ConfigTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool started = QTreeWidget::edit(index, trigger, event);
    if (started)
        m_editedIndex = index;
    return started;
}

void ConfigTree::commitData(QWidget* editor)
{
    // A dialog opened by the handler takes the focus from the editor, and the editor
    // then commits and closes once more; the outer commit finishes the edit.
    if (m_committing)
        return;
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = lineEdit ? itemFromIndex(m_editedIndex) : nullptr;
    if (!item)
        return;
    const QString text = lineEdit->text();
    if (!editedHandler) {
        item->setText(0, text);
        sortAll();
        return;
    }
    m_committing = true;
    const bool accepted = editedHandler(item, text);
    m_committing = false;
    if (accepted)
        sortAll();
}

void ConfigTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_committing)
        return;
    m_editLeft = hint == QAbstractItemDelegate::NoHint; // not by Enter or Escape
    QTreeWidget::closeEditor(editor, hint);
}
