#pragma once

#include <QString>
#include <optional>
#include <string>

#include "library/library_texts.h"
#include "library/shown_item.h"

class QTreeWidgetItem;
class TFMain;

// The current item of the main window: what the editing commands act on, kept as the
// whole record it was shown with (ShownItem), so that a command acts only on that very
// item. CurSection, CurEntry, CurTitle and the record change only together, here.
class CurrentItem {
public:
    // Node letter, entry number (empty for a node) and title; all empty while nothing is
    // current.
    const std::string& CurSection() const;
    const std::string& CurEntry() const;
    const std::string& CurTitle() const;

    // The whole record; nullopt while nothing is current.
    const std::optional<ShownItem>& Shown() const { return m_shown; }

    void Set(ShownItem item) { m_shown = std::move(item); }
    void Clear() { m_shown.reset(); }

    // The window itself renamed `before`, which the file now holds as `after`: the record
    // follows when `before` is the current item or an entry of the current node.
    void FollowRename(const ShownItem& before, const ShownItem& after);

private:
    std::optional<ShownItem> m_shown;
};

// The record a tree item shows: for a node with the titles of its entry items.
ShownItem ShownItemOf(const QTreeWidgetItem& item);

// Selects `item` and makes it the current item without touching the four edit fields,
// which stay the user's working copy; the group caption and the note label follow it.
// The one way an item becomes current.
void MakeCurrent(TFMain& window, QTreeWidgetItem* item);
// The same for a record: the tree item that shows exactly this record is selected; with
// none (another process changed the file just after the window's own write), the record
// is current all the same, and the next command checks it.
void MakeCurrent(TFMain& window, const ShownItem& item);

// Nothing is current: no item selected, CurSection, CurEntry and CurTitle empty, the
// caption and note label plain. The four edit fields keep what they hold.
void ClearCurrent(TFMain& window);

// True when an item is current; otherwise the status bar asks the user to click one.
bool RequireCurrent(TFMain& window);

// The end of every deletion: reloads the tree and makes an item current; the item at
// display index 1 when there are two or more, the only one when one is left.
void ReloadAndReselect(TFMain& window);

// Another process changed the item the window acted on, so nothing was written:
// reloads the tree, makes current the one item whose whole record equals `item`, or
// nothing when no item or several do, and raises the German message that says so.
// The four edit fields keep what the user typed.
[[noreturn]] void ReportItemChanged(TFMain& window, const ShownItem& item);

// Raises the German message for a text the library cannot hold; returns for a good one.
void RefuseText(LibraryTexts::Problem problem, const std::string& text);
