// Editing the library: handlers of the main window. Each command writes config.ini
// through its own IniFile, released before the tree is rebuilt from the file.
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

#include "gui/tfmain.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"
#include "library/config_keys.h"
#include "library/library_edits.h"
#include "library/node_letters.h"

namespace {

// The end of every deletion: the item at display index 1 becomes the current one.
void ReloadAndReselect(TFMain& window)
{
    window.LoadTree();
    if (window.tree->itemCount() < 2)
        return;
    window.tree->selectItem(window.tree->itemAtDisplayIndex(1));
    window.treeClick();
}

} // namespace

void TFMain::neuKnoten1Click()
{
    QString text;
    if (!dialogs().InputQuery(tr("Neuen Knoten anlegen"), tr("Text"), text))
        return;
    const std::string title = ToAnsi(text);
    {
        IniFile ini(ConfigIniPath);
        const std::string letter = LibraryEdits::FreeNodeLetter(ini);
        if (letter.empty())
            throw std::runtime_error(
                tr("Es können nicht mehr als %1 Knoten angelegt werden").arg(NodeLetterCount).toStdString());
        ini.WriteString(letter, ConfigKeys::Root, title);
    }
    LoadTree();
}

void TFMain::neuIPEintrag1Click()
{
    // Nothing has been current yet: there is no node to add to.
    if (CurSection.empty())
        return;
    QString text;
    if (!dialogs().InputQuery(tr("Neuer Eintrag"), tr("Titel"), text))
        return;
    const std::string title = ToAnsi(text);
    // CurEntry changes only once the entry is written, so a failed write leaves the
    // current item as it was.
    const int current = CurEntry.empty() ? -1 : std::stoi(CurEntry);
    {
        IniFile ini(ConfigIniPath);
        const int entry = LibraryEdits::FreeEntryNumber(ini, CurSection, current);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(entry, ConfigKeys::Titel), title);
        CurEntry = std::to_string(entry);
    }
    LoadTree();
}

void TFMain::SaveEintragClick()
{
    if (CurSection.empty())
        return;
    const std::string ipText = ToAnsi(ip->text());
    const std::string dnsText = ToAnsi(DNS->text());
    const std::string gwText = ToAnsi(gw->text());
    const std::string subnetText = ToAnsi(subnet->text());
    {
        IniFile ini(ConfigIniPath);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(CurEntry, ConfigKeys::IP), ipText);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(CurEntry, ConfigKeys::DNS), dnsText);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(CurEntry, ConfigKeys::GW), gwText);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(CurEntry, ConfigKeys::Subnet), subnetText);
    }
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
    Hinweis->setText(text);
    {
        IniFile ini(ConfigIniPath);
        ini.WriteString(CurSection, ConfigKeys::EntryKey(CurEntry, ConfigKeys::Hinweis), note);
    }
    LoadTree();
}

void TFMain::titelbearbeiten1Click()
{
    if (QTreeWidgetItem* item = tree->selectedItem())
        tree->editItem(item, 0);
}

void TFMain::treeEdited(QTreeWidgetItem* item, const QString& text)
{
    // Refused before the question, so the item keeps a title the file can hold.
    const std::string title = ToAnsi(text);
    if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation, tr("Änderung des Titels in \"%1\" speichern?").arg(text)))
        return;
    // The edited item's own record names it, whatever item is current.
    const Tdaten* record = ConfigTree::record(item);
    if (!record)
        return;
    IniFile ini(ConfigIniPath);
    const std::string key =
        record->Entry.empty() ? std::string(ConfigKeys::Root) : ConfigKeys::EntryKey(record->Entry, ConfigKeys::Titel);
    ini.WriteString(record->Section, key, title);
}

void TFMain::ToolButton1Click()
{
    // Nothing has been current yet: there is nothing to delete.
    if (CurSection.empty())
        return;
    if (!CurEntry.empty()) {
        if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation,
                                tr("Wollen Sie wirklich \"%1\" löschen?").arg(FromAnsi(CurTitle))))
            return;
        IniFile ini(ConfigIniPath);
        LibraryEdits::DeleteEntry(ini, CurSection, std::stoi(CurEntry));
    } else if (dialogs().AskYesNo(
                   Dialogs::Kind::Warning,
                   tr("Wollen Sie wirklich den Knoten %1 mit allen Einträgen löschen?").arg(FromAnsi(CurTitle)))) {
        IniFile ini(ConfigIniPath);
        LibraryEdits::DeleteNode(ini, CurSection);
    }
    ReloadAndReselect(*this);
}
