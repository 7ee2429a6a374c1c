// Editing the library: handlers of the main window. Each command is one atomic step of
// LibraryOperations on config.ini, which acts only when the current item still stands
// where the window shows it; the tree is rebuilt from the file afterwards.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>
#include <stdexcept>

#include "gui/current_item.h"
#include "gui/tfmain.h"
#include "library/library_operations.h"
#include "library/library_texts.h"
#include "library/node_letters.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"

namespace {

using LibraryOperations::Outcome;

// The item a tree item names, with the text it shows.
LibraryOperations::ShownItem ShownItemOf(const QTreeWidgetItem& item, const Tdaten& record)
{
    return {record.Section, record.Entry, ToAnsi(item.text(0))};
}

QTreeWidgetItem* ItemAt(ConfigTree& tree, const std::string& section, const std::string& entry)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const Tdaten* record = ConfigTree::record(*it);
        if (record && record->Section == section && record->Entry == entry)
            return *it;
    }
    return nullptr;
}

} // namespace

void TFMain::neuKnoten1Click()
{
    QString text;
    if (!dialogs().InputQuery(tr("Neuen Knoten anlegen"), tr("Text"), text))
        return;
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title, false), title);
    IniFile ini(ConfigIniPath);
    if (LibraryOperations::NewNode(ini, title).empty())
        throw std::runtime_error(
            tr("Es können nicht mehr als %1 Knoten angelegt werden").arg(kNodeLetterCount).toStdString());
    LoadTree();
}

void TFMain::neuIPEintrag1Click()
{
    // Nothing is current: there is no node to add to.
    if (CurSection.empty())
        return;
    QString text;
    if (!dialogs().InputQuery(tr("Neuer Eintrag"), tr("Titel"), text))
        return;
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title, true), title);
    const LibraryOperations::ShownItem current = CurrentItem(*this);
    IniFile ini(ConfigIniPath);
    const LibraryOperations::NewEntryResult result = LibraryOperations::NewEntry(ini, current, title);
    if (result.outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    LoadTree();
    // The new entry is current and selected, so the delete question names it; the edit
    // fields keep their values, which a following Save stores into the new entry.
    const std::string entry = std::to_string(result.entry);
    if (QTreeWidgetItem* item = ItemAt(*tree, CurSection, entry)) {
        MakeCurrent(*this, item);
    } else {
        // Hidden behind a gap that another program left: current all the same.
        CurEntry = entry;
        CurTitle = LibraryTexts::ReadBack(title);
    }
}

void TFMain::SaveEintragClick()
{
    if (CurSection.empty())
        return;
    const LibraryOperations::AddressValues values{ToAnsi(ip->text()), ToAnsi(DNS->text()), ToAnsi(gw->text()),
                                                  ToAnsi(subnet->text())};
    for (const std::string* value : {&values.IP, &values.DNS, &values.GW, &values.Subnet})
        RefuseText(LibraryTexts::CheckText(*value), *value);
    const LibraryOperations::ShownItem current = CurrentItem(*this);
    IniFile ini(ConfigIniPath);
    if (LibraryOperations::Save(ini, current, values) == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    LoadTree();
}

void TFMain::setHinweisClick()
{
    if (CurSection.empty())
        return;
    QString text = Hinweis->text();
    if (!dialogs().InputQuery(tr("Hinweis ändern"), tr("Text"), text))
        return;
    if (text == Hinweis->text())
        return;
    const std::string note = ToAnsi(text);
    RefuseText(LibraryTexts::CheckText(note), note);
    const LibraryOperations::ShownItem current = CurrentItem(*this);
    IniFile ini(ConfigIniPath);
    if (LibraryOperations::SetNote(ini, current, note) == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    // Only a written note shows, so a retry after a failed write is not taken as "no change".
    Hinweis->setText(text);
    LoadTree();
}

void TFMain::titelbearbeiten1Click()
{
    if (QTreeWidgetItem* item = tree->selectedItem())
        tree->editItem(item, 0);
}

void TFMain::treeEdited(QTreeWidgetItem* item, const QString& text)
{
    // The edited item's own record names it, whatever item is current.
    const Tdaten* record = ConfigTree::record(item);
    if (!record)
        return;
    // Refused before the question, so the item keeps a title the file can hold.
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title, !record->Entry.empty()), title);
    if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation, tr("Änderung des Titels in \"%1\" speichern?").arg(text)))
        return;
    const LibraryOperations::ShownItem edited = ShownItemOf(*item, *record);
    IniFile ini(ConfigIniPath);
    if (LibraryOperations::Rename(ini, edited, title) == Outcome::ItemChanged)
        ReportItemChanged(*this, edited);
    // The current item's title is checked by every later command: keep it the file's.
    if (edited.Section == CurSection && edited.Entry == CurEntry)
        CurTitle = LibraryTexts::ReadBack(title);
}

void TFMain::ToolButton1Click()
{
    // Nothing is current: there is nothing to delete.
    if (CurSection.empty())
        return;
    const LibraryOperations::ShownItem current = CurrentItem(*this);
    if (!CurEntry.empty()) {
        if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation,
                                tr("Wollen Sie wirklich \"%1\" löschen?").arg(FromAnsi(CurTitle))))
            return;
    } else if (!dialogs().AskYesNo(
                   Dialogs::Kind::Warning,
                   tr("Wollen Sie wirklich den Knoten %1 mit allen Einträgen löschen?").arg(FromAnsi(CurTitle)))) {
        ReloadAndReselect(*this);
        return;
    }
    {
        IniFile ini(ConfigIniPath);
        if (LibraryOperations::Delete(ini, current) == Outcome::ItemChanged)
            ReportItemChanged(*this, current);
    }
    ReloadAndReselect(*this);
}
