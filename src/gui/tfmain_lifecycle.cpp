// Start, first show and end of the main window.
#include <QCloseEvent>
#include <QShowEvent>

#include "gui/tfmain.h"
#include "library/config_keys.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "util/pc_name.h"

void TFMain::FormCreate()
{
    PCName = GetPCName();
    PCIniPath = m_folders.data + PCName + ConfigKeys::AdapterFileExtension;
    ConfigIniPath = m_folders.data + ConfigKeys::ConfigFileName;
    VbsPath = m_folders.output;
    ScriptPath = m_folders.scripts;
    Shown = false;
}

void TFMain::FormShow()
{
    // Once per run, also when it failed: a restore or another show event (some arrive
    // while the discovery script is waited for) must neither start it again inside
    // itself nor repeat the steps after a failure.
    if (Shown || m_firstShowStarted)
        return;
    m_firstShowStarted = true;
    LoadAdapters();
    Shown = true;
    LoadTree();
    if (tree->itemCount() >= 2) {
        tree->selectItem(tree->itemAtDisplayIndex(1));
        treeClick();
    }
}

bool TFMain::FormClose()
{
    // With no adapter listed there is nothing to store; writing the choice alone would
    // create an adapter file without adapters, and discovery would never run again.
    if (Adapter->count() == 0 && !FileExists(PCIniPath))
        return true;
    IniFile ini(PCIniPath);
    ini.WriteInteger(ConfigKeys::Optionen, ConfigKeys::Standardadapter, Adapter->ItemIndex());
    return true;
}

void TFMain::Beenden1Click()
{
    m_ending = true;
    if (endProgram)
        endProgram();
}

void TFMain::showEvent(QShowEvent* event)
{
    // Runs before the window appears on the screen; an error is shown and the window
    // appears anyway.
    QMainWindow::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TFMain::closeEvent(QCloseEvent* event)
{
    bool closing = m_ending;
    if (!closing)
        runGuarded([this, &closing] { closing = FormClose(); });
    if (closing)
        event->accept();
    else
        event->ignore();
}
