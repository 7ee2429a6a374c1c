/*
 * Keeps the tree's selection, the item held in window.Current and the texts in the window in step.
 * ShownItemOf turns a tree item into a value that holds its own title and record, so it can be
 * compared with the tree's items after LoadTree has run. MakeCurrent and ClearCurrent update
 * selection, value and texts together, and the reloading functions end in one of them or in the
 * window's treeClick. Refusals reach the user as a std::runtime_error carrying the translated
 * message.
 */
#include "gui/current_item.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <stdexcept>
#include <vector>

#include "gui/tfmain.h"
#include "platform/code_page.h"

namespace {

constexpr int ProgressPanel = 1;

// Free functions have no tr() of their own, so the texts are looked up in the TFMain context by
// name.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TFMain", text);
}

QString NeedsCurrentText()
{
    return Tr("Bitte zuerst einen Knoten oder Eintrag anklicken.");
}

// The accessors return references, so the empty string they give without a current item has to
// outlive the call.
const std::string& NoText()
{
    static const std::string empty;
    return empty;
}

// Every tree item that shows `item`: wherever it stands (anyPlace), or exactly there.
std::vector<QTreeWidgetItem*> ItemsShowing(const ConfigTree& tree, const ShownItem& item, bool anyPlace)
{
    std::vector<QTreeWidgetItem*> found;
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(&tree)); *it; ++it) {
        const Tdaten* record = ConfigTree::record(*it);
        // An empty Entry marks a node, so nodes are matched only with nodes and entries only with
        // entries.
        if (!record || record->Entry.empty() != item.IsNode())
            continue;
        // Comparing the place first spares building the value, which for a node copies the title
        // and record of each child.
        if (!anyPlace && (record->Section != item.Record.Section || record->Entry != item.Record.Entry))
            continue;
        const ShownItem shown = ShownItemOf(**it);
        // Ignoring the place can match several items of equal content, so callers act only on a
        // single hit.
        if (anyPlace ? SameContent(shown, item) : shown == item)
            found.push_back(*it);
    }
    return found;
}

void ShowInPanel(TFMain& window, const ShownItem& item)
{
    window.Hinweis->setText(FromAnsi(item.Record.Hinweis));
    window.IPbox->setTitle(Tr("IP-Konfiguration (%1)").arg(ShownTitle(item.Title, !item.IsNode())));
}

QString ChangedMessage(const ShownItem& item, bool foundAgain)
{
    QString message;
    if (foundAgain)
        message = item.IsNode() ? Tr("Der Knoten „%1“ wurde inzwischen anderswo geändert oder verschoben; es wurde "
                                     "nichts geändert. Die Liste ist neu geladen, bitte versuchen Sie es noch einmal")
                                : Tr("Der Eintrag „%1“ wurde inzwischen anderswo geändert oder verschoben; es wurde "
                                     "nichts geändert. Die Liste ist neu geladen, bitte versuchen Sie es noch einmal");
    else
        message = item.IsNode() ? Tr("Der Knoten „%1“ wurde inzwischen anderswo geändert, verschoben oder gelöscht; "
                                     "es wurde nichts geändert. Die Liste ist neu geladen, doch der Knoten ist darin "
                                     "nicht eindeutig wiederzufinden: bitte klicken Sie ihn an")
                                : Tr("Der Eintrag „%1“ wurde inzwischen anderswo geändert, verschoben oder gelöscht; "
                                     "es wurde nichts geändert. Die Liste ist neu geladen, doch der Eintrag ist darin "
                                     "nicht eindeutig wiederzufinden: bitte klicken Sie ihn an");
    return message.arg(ShownTitle(item.Title, !item.IsNode()));
}

} // namespace

// The reference points into the stored item; copy the text if it is needed after the current item
// changes.
const std::string& CurrentItem::CurSection() const
{
    return m_shown ? m_shown->Record.Section : NoText();
}

const std::string& CurrentItem::CurEntry() const
{
    return m_shown ? m_shown->Record.Entry : NoText();
}

const std::string& CurrentItem::CurTitle() const
{
    return m_shown ? m_shown->Title : NoText();
}

// Carries a rename into the stored item without reading the tree. It matters in two cases: the
// renamed item is itself current, or it is an entry of the current node.
void CurrentItem::FollowRename(const ShownItem& before, const ShownItem& after)
{
    if (!m_shown || m_shown->Record.Section != before.Record.Section)
        return;
    if (*m_shown == before) {
        m_shown = after;
        return;
    }
    // An entry of the current node: the node's record holds the entries' titles.
    if (!m_shown->IsNode() || before.IsNode())
        return;
    // Entry is the index into EntryTitles: "3" addresses EntryTitles[3]. The title is replaced
    // only if the index exists and still holds the old title. std::stoul throws when Entry does
    // not start with a number.
    const auto number = static_cast<std::size_t>(std::stoul(before.Record.Entry));
    if (number < m_shown->EntryTitles.size() && m_shown->EntryTitles[number] == before.Title)
        m_shown->EntryTitles[number] = after.Title;
}

// The item must carry a record, as the result of ConfigTree::record is dereferenced unchecked. A
// node's value includes its children, so a change to an entry can make the node compare as
// different too.
ShownItem ShownItemOf(const QTreeWidgetItem& item)
{
    LibraryItem shown{ConfigTree::title(&item), *ConfigTree::record(&item)};
    if (!shown.Record.Entry.empty())
        return ShownEntry(shown);
    LibraryNode node{std::move(shown), {}};
    for (int child = 0; child < item.childCount(); ++child) {
        const QTreeWidgetItem* entry = item.child(child);
        node.Entries.push_back({ConfigTree::title(entry), *ConfigTree::record(entry)});
    }
    return ShownNode(node);
}

void MakeCurrent(TFMain& window, QTreeWidgetItem* item)
{
    // A null item has no record either, so it clears the current item.
    if (!ConfigTree::record(item)) {
        ClearCurrent(window);
        return;
    }
    window.tree->selectItem(item);
    window.Current.Set(ShownItemOf(*item));
    ShowInPanel(window, *window.Current.Shown());
    // The request to click an item is answered.
    if (window.Status->panelText(ProgressPanel) == NeedsCurrentText())
        window.Status->setPanelText(ProgressPanel, QString());
}

// Looks for the item at its exact place with unchanged content, and hands a single match to the
// overload for tree items.
void MakeCurrent(TFMain& window, const ShownItem& item)
{
    const std::vector<QTreeWidgetItem*> found = ItemsShowing(*window.tree, item, false);
    if (found.size() == 1) {
        MakeCurrent(window, found.front());
        return;
    }
    // Without a single match the item still becomes current and is shown, but nothing in the tree
    // is selected.
    window.tree->selectItem(nullptr);
    window.Current.Set(item);
    ShowInPanel(window, item);
}

void ClearCurrent(TFMain& window)
{
    window.tree->selectItem(nullptr);
    window.Hinweis->clear();
    window.IPbox->setTitle(Tr("IP-Konfiguration"));
    window.Current.Clear();
}

bool RequireCurrent(TFMain& window)
{
    if (window.Current.Shown())
        return true;
    // The request stays in the panel until MakeCurrent finds it there and removes it; other
    // messages are left alone.
    window.Status->setPanelText(ProgressPanel, NeedsCurrentText());
    return false;
}

void ReloadAndReselect(TFMain& window)
{
    window.LoadTree();
    const int count = window.tree->itemCount();
    if (count == 0) {
        ClearCurrent(window);
        return;
    }
    // Position 1 is the first node's first entry, or the second node if the first has no entries.
    // A lone item is at position 0.
    window.tree->selectItem(window.tree->itemAtDisplayIndex(count >= 2 ? 1 : 0));
    // Selecting from code does not run the tree's click handler, so the click is carried out here.
    window.treeClick();
}

// Never returns normally: it reloads, selects the item again if it can, and then throws. The
// search comes after LoadTree so that it sees the new items, and it ignores the place so that a
// moved item is found. Two items of equal content count as not found.
void ReportItemChanged(TFMain& window, const ShownItem& item)
{
    window.LoadTree();
    const std::vector<QTreeWidgetItem*> found = ItemsShowing(*window.tree, item, true);
    if (found.size() == 1)
        MakeCurrent(window, found.front());
    else
        ClearCurrent(window);
    throw std::runtime_error(ChangedMessage(item, found.size() == 1).toStdString());
}

// Returns only for Problem::None; any other problem ends in the throw.
void RefuseText(LibraryTexts::Problem problem, const std::string& text)
{
    using LibraryTexts::Problem;
    QString message;
    switch (problem) {
    case Problem::None:
        return;
    case Problem::LineBreak:
        message = Tr("Der Text enthält einen Zeilenumbruch und kann so nicht gespeichert werden; Titel, Hinweise "
                     "und Adressen stehen in config.ini in einer Zeile");
        break;
    case Problem::MissingMarker:
        message = Tr("Der Titel „%1“ kann nicht gespeichert werden: config.ini liest „*“ als Zeichen für einen "
                     "fehlenden Eintrag, der Titel würde verschwinden")
                      .arg(FromAnsi(text));
        break;
    }
    // The message is thrown as UTF-8, whereas the text passed in is Windows-1252 and goes through
    // FromAnsi first.
    throw std::runtime_error(message.toStdString());
}
