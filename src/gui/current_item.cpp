#include "gui/current_item.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <stdexcept>

#include "gui/tfmain.h"
#include "platform/code_page.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("TFMain", text);
}

QTreeWidgetItem* FindByTitle(const ConfigTree& tree, const LibraryOperations::ShownItem& item, bool anySection)
{
    const QString title = FromAnsi(item.Title);
    for (QTreeWidgetItemIterator it(const_cast<ConfigTree*>(&tree)); *it; ++it) {
        const Tdaten* record = ConfigTree::record(*it);
        if (!record || record->Entry.empty() != item.Entry.empty() || (*it)->text(0) != title)
            continue;
        if (anySection || record->Section == item.Section)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* FindAgain(const ConfigTree& tree, const LibraryOperations::ShownItem& item)
{
    if (QTreeWidgetItem* found = FindByTitle(tree, item, false))
        return found;
    // A deletion elsewhere moves the last node into the deleted node's letter.
    return item.Entry.empty() ? FindByTitle(tree, item, true) : nullptr;
}

} // namespace

LibraryOperations::ShownItem CurrentItem(const TFMain& window)
{
    return {window.CurSection, window.CurEntry, window.CurTitle};
}

void MakeCurrent(TFMain& window, QTreeWidgetItem* item)
{
    const Tdaten* record = ConfigTree::record(item);
    if (!record) {
        ClearCurrent(window);
        return;
    }
    window.tree->selectItem(item);
    window.Hinweis->setText(FromAnsi(record->Hinweis));
    window.IPbox->setTitle(Tr("IP-Konfiguration (%1)").arg(item->text(0)));
    window.CurTitle = ToAnsi(item->text(0));
    window.CurSection = record->Section;
    window.CurEntry = record->Entry;
}

void ClearCurrent(TFMain& window)
{
    window.tree->selectItem(nullptr);
    window.ClearFields();
    window.Hinweis->clear();
    window.IPbox->setTitle(Tr("IP-Konfiguration"));
    window.CurSection.clear();
    window.CurEntry.clear();
    window.CurTitle.clear();
}

void ReloadAndReselect(TFMain& window)
{
    window.LoadTree();
    const int count = window.tree->itemCount();
    if (count == 0) {
        ClearCurrent(window);
        return;
    }
    window.tree->selectItem(window.tree->itemAtDisplayIndex(count >= 2 ? 1 : 0));
    window.treeClick();
}

void ReportItemChanged(TFMain& window, const LibraryOperations::ShownItem& item)
{
    window.LoadTree();
    QTreeWidgetItem* found = FindAgain(*window.tree, item);
    if (found)
        MakeCurrent(window, found);
    else
        ClearCurrent(window);
    const bool node = item.Entry.empty();
    QString message;
    if (found)
        message = node ? Tr("Der Knoten „%1“ wurde inzwischen anderswo geändert oder verschoben; es wurde nichts "
                            "geändert. Die Liste ist neu geladen, bitte versuchen Sie es noch einmal")
                       : Tr("Der Eintrag „%1“ wurde inzwischen anderswo geändert oder verschoben; es wurde nichts "
                            "geändert. Die Liste ist neu geladen, bitte versuchen Sie es noch einmal");
    else
        message = node ? Tr("Der Knoten „%1“ wurde inzwischen anderswo umbenannt oder gelöscht; es wurde nichts "
                            "geändert. Die Liste ist neu geladen")
                       : Tr("Der Eintrag „%1“ wurde inzwischen anderswo umbenannt oder gelöscht; es wurde nichts "
                            "geändert. Die Liste ist neu geladen");
    throw std::runtime_error(message.arg(FromAnsi(item.Title)).toStdString());
}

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
    case Problem::EmptyEntryTitle:
        message = Tr("Ein Eintrag braucht einen Titel: ein leerer Titel würde den Eintrag und alle folgenden "
                     "Einträge des Knotens verbergen");
        break;
    }
    throw std::runtime_error(message.toStdString());
}
