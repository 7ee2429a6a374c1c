#pragma once

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/config_tree.h"
#include "gui/current_item.h"
#include "gui/dialogs.h"
#include "gui/radio_group.h"
#include "gui/status_bar.h"
#include "library/program_folders.h"
#include "scripts/network_command.h"
#include "scripts/script_session.h"

class QAction;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class QWidget;

// The main window. Components, state and handlers are public, as on a form, so that
// tests reach them; the handlers of each concern are defined in the file named in
// their group (src/gui/tfmain_*.cpp); each calls the widget-free logic of its subsystem.
class TFMain : public QMainWindow {
    Q_OBJECT

public:
    // programFolder ends in '/'; the program entry passes the executable's folder.
    explicit TFMain(const std::string& programFolder, QWidget* parent = nullptr);
    // With the session through which the window runs its scripts (its launcher, clock
    // and settings); the program entry passes the one it made. Without one the window
    // makes its own on the system's launcher and clock.
    TFMain(const std::string& programFolder, std::shared_ptr<ScriptSession> scriptSession, QWidget* parent = nullptr);
    // With the folders ChooseProgramFolders gave, for an installed program as well.
    TFMain(const ProgramFolders& folders, std::shared_ptr<ScriptSession> scriptSession, QWidget* parent = nullptr);
    ~TFMain() override;

    // ---- components, in the order they are created ----
    QWidget* Panel1 = nullptr;
    RadioGroup* Adapter = nullptr;
    QGroupBox* IPbox = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Hinweis = nullptr;
    QLabel* Label4 = nullptr;
    QToolButton* setHinweis = nullptr;
    QLineEdit* ip = nullptr;
    QLineEdit* subnet = nullptr;
    QLineEdit* gw = nullptr;
    QLineEdit* DNS = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* Protokoll = nullptr;
    ConfigTree* tree = nullptr;
    StatusBar* Status = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* setIP = nullptr;
    QToolButton* btnDHCP = nullptr;
    QToolButton* bntIPCONFIG = nullptr;
    QAction* ToolButton5 = nullptr; // separator
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* SaveEintrag = nullptr;
    QMenu* MenuNEU = nullptr;
    QAction* neuIPEintrag1 = nullptr;
    QAction* neuKnoten1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Datei1 = nullptr;
    QAction* Beenden1 = nullptr;
    QMenu* Bearbeiten1 = nullptr;
    QMenu* Neu1 = nullptr;
    QAction* NeueIPKonfiguration1 = nullptr;
    QAction* NeuerKnoten2 = nullptr;
    QAction* Eintragspeichern1 = nullptr;
    QAction* titelbearbeiten1 = nullptr;
    QAction* Hinweisbearbeiten1 = nullptr;
    QMenu* Konfiguration1 = nullptr;
    QAction* ipconfig = nullptr;
    QAction* IPnderungdurchfhren1 = nullptr;
    QAction* KarteaufDHCPumstellen1 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* Info1 = nullptr;

    // ---- state ----
    std::array<std::string, 30> Adapters;
    CurrentItem Current; // CurSection, CurEntry, CurTitle and the record shown (current_item.h)
    std::string PCIniPath;
    std::string ConfigIniPath;
    std::string VbsPath;    // where the scripts write their marker and output files
    std::string ScriptPath; // where the scripts are; the same folder as VbsPath in a portable folder
    std::string PCName;
    bool Shown = false;

    // ---- seams for tests ----
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    Dialogs& dialogs() { return *m_dialogs; }
    int scriptTimeoutMs = 120000; // bound of the wait for a script's marker file
    ScriptSession& scriptSession() { return *m_scriptSession; }
    // Ends the program at once, without the close handling ("&Beenden", Alt+F4).
    // Tests replace it to see that it ran without ending the test program.
    std::function<void()> endProgram;

    // Runs a handler and shows any error that leaves it in the general error display.
    // Returns false when an error was shown.
    bool runGuarded(const std::function<void()>& handler);

    // ---- start, first showing and end (tfmain_lifecycle.cpp) ----
    void FormCreate();
    void FormShow();
    bool FormClose(); // false when the close must not go on
    void Beenden1Click();

    // ---- tree and editor fields (tfmain_tree.cpp) ----
    void LoadTree();
    void treeClick();
    void ClearFields();
    void ipChange();
    void ipExit();
    // ---- editing the library (tfmain_editing.cpp) ----
    void neuIPEintrag1Click();
    void neuKnoten1Click();
    void SaveEintragClick();
    void ToolButton1Click();
    void titelbearbeiten1Click();
    void setHinweisClick();
    void treeEdited(QTreeWidgetItem* item, const QString& text);

    // ---- adapters (tfmain_adapters.cpp) ----
    void LoadAdapters();
    void ImportAdapterFile();

    // ---- network scripts (tfmain_scripts.cpp) ----
    std::optional<int> WaitForScript(); // the script's exit status, see ScriptSession::Wait
    void ApplyConfig(bool statisch);
    void ShowIPConfig();
    void setIPClick();
    void btnDHCPClick();
    void ipconfigClick();
    void ShowReadBack(const NetworkCommandResult& result);

    // ---- about window (tfmain_about.cpp) ----
    void Info1Click();

    // The two picture lists of toolbar and main menu: index 0 apply static, 1 create,
    // 2 save, 3 delete, 4 DHCP, 5 show configuration. ImageList2 holds the highlighted
    // pictures shown while the pointer is over a toolbar button.
    QList<QPixmap> ImageList1;
    QList<QPixmap> ImageList2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createLayout();
    void bindCommands();
    void bindTrigger(QAction* action, void (TFMain::*handler)());
    void bindClick(QToolButton* button, void (TFMain::*handler)());
    bool isWindowShortcut(const QKeyEvent& event) const;
    std::uint64_t ScriptBoundMs() const;
    NetworkCommandSettings NetworkSettings();

    std::unique_ptr<Dialogs> m_dialogs;
    std::shared_ptr<ScriptSession> m_scriptSession;
    ProgramFolders m_folders;
    bool m_ending = false;           // "&Beenden" ran: no close handling any more
    bool m_firstShowStarted = false; // FormShow's work has begun (it may have failed)
};
