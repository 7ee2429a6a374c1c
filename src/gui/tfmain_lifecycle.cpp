// Start, first show and end of the main window.
#include <QCloseEvent>
#include <QShowEvent>

#include "gui/tfmain.h"
#include "platform/ini/ini_file.h"
#include "library/config_keys.h"
#include "util/pc_name.h"

void TFMain::FormCreate()
{
    PCName = GetPCName();
    PCIniPath = m_programFolder + PCName + ConfigKeys::AdapterFileExtension;
    ConfigIniPath = m_programFolder + ConfigKeys::ConfigFileName;
    VbsPath = m_programFolder + ConfigKeys::ScriptFolder;
    Shown = false;
}

void TFMain::FormShow()
{
    if (Shown)
        return;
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
