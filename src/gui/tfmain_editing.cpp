// Editing the library: handlers of the main window. Each command is one atomic step of
// LibraryOperations on config.ini, which acts only while the file holds the item the
// window shows, as a whole record, at its place; the tree is rebuilt from the file
// afterwards.
#include <QLabel>
#include <QLineEdit>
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

} // namespace

void TFMain::neuKnoten1Click()
{
    QString text;
    if (!dialogs().InputQuery(tr("Neuen Knoten anlegen"), tr("Text"), text))
        return;
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title), title);
    IniFile ini(ConfigIniPath);
    if (LibraryOperations::NewNode(ini, title).empty())
        throw std::runtime_error(
            tr("Es können nicht mehr als %1 Knoten angelegt werden").arg(kNodeLetterCount).toStdString());
    LoadTree();
}

void TFMain::neuIPEintrag1Click()
{
    if (!RequireCurrent(*this))
        return;
    QString text;
    if (!dialogs().InputQuery(tr("Neuer Eintrag"), tr("Titel"), text))
        return;
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title), title);
    const ShownItem current = *Current.Shown();
    LibraryOperations::Result result;
    {
        IniFile ini(ConfigIniPath);
        result = LibraryOperations::NewEntry(ini, current, title);
    }
    if (result.outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    LoadTree();
    // The new entry is current and selected, so the delete question names it; the edit
    // fields keep their values, which a following Save stores into the new entry.
    MakeCurrent(*this, result.item);
}

void TFMain::SaveEintragClick()
{
    if (!RequireCurrent(*this))
        return;
    const LibraryOperations::AddressValues values{ToAnsi(ip->text()), ToAnsi(DNS->text()), ToAnsi(gw->text()),
                                                  ToAnsi(subnet->text())};
    for (const std::string* value : {&values.IP, &values.DNS, &values.GW, &values.Subnet})
        RefuseText(LibraryTexts::CheckText(*value), *value);
    const ShownItem current = *Current.Shown();
    LibraryOperations::Result result;
    {
        IniFile ini(ConfigIniPath);
        result = LibraryOperations::Save(ini, current, values);
    }
    if (result.outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    // The record follows the values as the file gives them back, so the next command
    // finds its item unchanged.
    Current.Set(result.item);
    LoadTree();
}

void TFMain::setHinweisClick()
{
    if (!RequireCurrent(*this))
        return;
    QString text = Hinweis->text();
    if (!dialogs().InputQuery(tr("Hinweis ändern"), tr("Text"), text))
        return;
    if (text == Hinweis->text())
        return;
    const std::string note = ToAnsi(text);
    RefuseText(LibraryTexts::CheckText(note), note);
    const ShownItem current = *Current.Shown();
    LibraryOperations::Result result;
    {
        IniFile ini(ConfigIniPath);
        result = LibraryOperations::SetNote(ini, current, note);
    }
    if (result.outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    Current.Set(result.item);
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
    if (!ConfigTree::record(item))
        return;
    // Refused before the question, so the item keeps a title the file can hold.
    const std::string title = ToAnsi(text);
    RefuseText(LibraryTexts::CheckTitle(title), title);
    if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation, tr("Änderung des Titels in \"%1\" speichern?").arg(text)))
        return; // the item keeps the title the file holds
    const ShownItem edited = ShownItemOf(*item);
    LibraryOperations::Result result;
    {
        IniFile ini(ConfigIniPath);
        result = LibraryOperations::Rename(ini, edited, title);
    }
    if (result.outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, edited);
    // The tree and the current item show the title as the file gives it back (blanks
    // around it and outer quotes gone), so the next command finds the item unchanged.
    Current.FollowRename(edited, result.item);
    item->setText(0, FromAnsi(result.item.Title));
}

void TFMain::ToolButton1Click()
{
    if (!RequireCurrent(*this))
        return;
    const ShownItem current = *Current.Shown();
    const QString title = ShownTitle(current.Title, !current.IsNode());
    if (!current.IsNode()) {
        if (!dialogs().AskYesNo(Dialogs::Kind::Confirmation, tr("Wollen Sie wirklich \"%1\" löschen?").arg(title)))
            return;
    } else if (!dialogs().AskYesNo(Dialogs::Kind::Warning,
                                   tr("Wollen Sie wirklich den Knoten %1 mit allen Einträgen löschen?").arg(title))) {
        ReloadAndReselect(*this);
        return;
    }
    Outcome outcome = Outcome::ItemChanged;
    {
        IniFile ini(ConfigIniPath);
        outcome = LibraryOperations::Delete(ini, current);
    }
    if (outcome == Outcome::ItemChanged)
        ReportItemChanged(*this, current);
    ReloadAndReselect(*this);
}
