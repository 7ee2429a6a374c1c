#pragma once

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <string>

#include "library/library_reader.h"
#include "library/tdaten.h"

// The text the tree shows for a title (Windows-1252 bytes): the title itself, or
// "(ohne Titel)" for an entry whose title is empty, so the entry can be seen, clicked,
// renamed and deleted.
QString ShownTitle(const std::string& title, bool entry);

// A tree item that owns the record of its node or entry and sorts by its text in
// the tree's order (AnsiCompare). Its text is the title as the file holds it; an empty
// entry title shows as ShownTitle gives it, and edits start from the empty title.
class ConfigItem final : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    ConfigItem(const QString& text, Tdaten record);

    const Tdaten& record() const { return m_record; }

    bool operator<(const QTreeWidgetItem& other) const override;
    QVariant data(int column, int role) const override;

private:
    Tdaten m_record;
};

// The item of a node with the items of its entries, in the node's order, not yet in
// any tree.
QTreeWidgetItem* MakeNodeItem(LibraryNode&& node);

// The configuration tree: two levels, kept sorted by text (also after an in-place
// edit), titles editable in place.
//
// Click: every left click into the tree (an item, empty space, an expand button)
// ends in the click handler after the tree has handled the press, never keyboard
// navigation. Edited: the end of an in-place edit other than by Escape, also with
// the text unchanged, calls the edited handler with the item and the new text
// (the handler gives the item its new text, if any); when the handler returns true,
// the tree sorts again. Without a handler the item takes the text as typed.
class ConfigTree final : public QTreeWidget {
    Q_OBJECT

public:
    explicit ConfigTree(QWidget* parent = nullptr);

    std::function<void()> clickHandler;
    std::function<bool(QTreeWidgetItem*, const QString&)> editedHandler;

    // The record of an item, or nullptr when the item is null or carries none.
    static const Tdaten* record(const QTreeWidgetItem* item);
    // The title of an item with a record, as Windows-1252 bytes.
    static std::string title(const QTreeWidgetItem* item);

    // The selected item, or nullptr when none is selected.
    QTreeWidgetItem* selectedItem() const;

    // The number of items at both levels.
    int itemCount() const;

    // The item at a position in display order (depth-first, 0 is the first top-level
    // item, collapsed children counted), or nullptr.
    QTreeWidgetItem* itemAtDisplayIndex(int index) const;

    // Selects an item and makes it current (nullptr selects nothing).
    void selectItem(QTreeWidgetItem* item);

    // True while an item's text is being edited in place.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Ends an open in-place edit as leaving the editor does (the edited handler runs),
    // so that a rebuild of the tree afterwards sees what the handler stored.
    void finishEditing();

    // Sorts both levels by text, stable for equal texts.
    void sortAll();

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // True when the item's text needs more room than the part of the row shown.
    bool isTextCut(const QModelIndex& index, const QRect& shown) const;

    bool m_leftPressed = false;
    bool m_committing = false;           // the edited handler runs (it may open a dialog)
    bool m_editLeft = false;             // the last edit ended by leaving the editor
    QPersistentModelIndex m_editedIndex; // the item whose text is being edited
};
