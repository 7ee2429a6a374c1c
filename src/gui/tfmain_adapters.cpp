// The adapter list: handlers of the main window.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <algorithm>

#include "adapters/adapter_file.h"
#include "adapters/adapter_import.h"
#include "gui/radio_group.h"
#include "gui/tfmain.h"
#include "platform/code_page.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "scripts/script_arguments.h"
#include "scripts/script_session.h"

namespace {

// The adapter group grows with its items up to this many; a longer list scrolls, so
// the window keeps its height (and a log of several lines) on a 1024 x 768 screen.
constexpr int kAdapterItemsShown = 12;

} // namespace

void TFMain::LoadAdapters()
{
    IniFile file(PCIniPath);
    std::vector<std::string> descriptions = ReadAdapterDescriptions(file);
    if (descriptions.empty() && !FileExists(PCIniPath)) {
        const ScriptFolderHold hold(
            VbsPath, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }, *m_scriptSession);
        // A list left by an earlier discovery (one whose import failed) must not pass
        // for this run's output.
        DeleteFileQuietly(VbsPath + kAdapterListFile);
        m_scriptSession->Start(VbsPath, AdapterScriptArguments(ScriptPath, VbsPath, PCName));
        WaitForScript();
        ImportAdapterFile();
        // The repeated load; it never discovers again, so a discovery that finds no
        // adapter cannot start another one without end.
        descriptions = ReadAdapterDescriptions(file);
        if (descriptions.empty())
            Protokoll->appendPlainText(tr("Es wurde kein Netzwerk-Adapter gefunden."));
    }
    for (std::size_t slot = 0; slot < descriptions.size(); ++slot) {
        Adapter->addItem(FromAnsi(AdapterCaption(descriptions[slot])));
        Adapters[slot] = descriptions[slot];
    }
    if (Adapter->count() > 0)
        Adapter->setItemIndex(ReadChosenAdapter(file, Adapter->count()));
    Adapter->setHeight(std::min(AdapterGroupHeight(Adapter->count()), AdapterGroupHeight(kAdapterItemsShown)));
}

void TFMain::ImportAdapterFile()
{
    ImportAdapterList(VbsPath + kAdapterListFile, PCIniPath);
}
