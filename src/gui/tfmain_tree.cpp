// Loading the tree and the editor panel: handlers of the main window.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <utility>

#include "gui/current_item.h"
#include "gui/tfmain.h"
#include "library/library_order.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr qsizetype kGatewayCutLength = 20;

} // namespace

void TFMain::LoadTree()
{
    // Clearing the tree under an open title edit would end the edit in the middle of
    // the rebuild: its title would reach the file after the file was read.
    tree->finishEditing();
    Status->setPanelText(kProgressPanel, tr("IP-Konfigurationen werden gelesen..."));
    // One version of the file for the whole tree, even while another computer
    // rewrites it; sorted before any item exists, so the items are made in order.
    QList<QTreeWidgetItem*> nodes;
    for (LibraryNode& node : LoadSortedLibrary(IniFile(ConfigIniPath).View()))
        nodes.append(MakeNodeItem(std::move(node)));
    tree->setUpdatesEnabled(false);
    tree->clear();
    tree->addTopLevelItems(nodes); // in sorted order already
    // Only the nodes open: expandAll would also mark each of thousands of entries,
    // which have nothing to show, as expanded.
    for (QTreeWidgetItem* nodeItem : std::as_const(nodes))
        nodeItem->setExpanded(true);
    tree->setUpdatesEnabled(true);
    Status->setPanelText(kProgressPanel, QString());
}

void TFMain::treeClick()
{
    // A click with no item selected (an empty tree, empty space after a reload) changes
    // nothing: the current item, the panel and what the user typed all stay.
    QTreeWidgetItem* item = tree->selectedItem();
    const Tdaten* record = ConfigTree::record(item);
    if (!record)
        return;
    ClearFields();
    ip->setText(FromAnsi(record->IP));
    gw->setText(FromAnsi(record->GW));
    subnet->setText(FromAnsi(record->Subnet));
    DNS->setText(FromAnsi(record->DNS));
    MakeCurrent(*this, item);
}

void TFMain::ClearFields()
{
    ip->clear();
    gw->clear();
    subnet->clear();
    DNS->clear();
}

void TFMain::ipChange()
{
    setIP->setEnabled(!ip->text().isEmpty());
}

void TFMain::ipExit()
{
    if (!subnet->text().isEmpty())
        return;
    subnet->setText(tr("255.255.255.0"));
    QString gateway = ip->text();
    const qsizetype lastDot = gateway.lastIndexOf(QLatin1Char('.'));
    gateway.remove(lastDot + 1, kGatewayCutLength);
    gw->setText(gateway);
}
