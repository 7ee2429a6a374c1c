#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <iostream>

#include "cli/cli_run.h"
#include "cli/terminal_process.h"
#include "gui/look.h"
#include "gui/tfmain.h"
#include "library/program_folders.h"
#include "platform/console.h"
#include "platform/ini/ini_file.h"
#include "platform/system_info.h"
#include "scripts/script_session.h"
#include "util/pc_name.h"

namespace {

// Beside the executable in a portable folder, else in the user's own folder.
ProgramFolders ChooseFolders()
{
    return ChooseProgramFolders(FolderOf(ExecutablePath()), UserFolderPlace::FromEnvironment());
}

// With arguments the program runs one command in the terminal: no display is needed,
// so no QApplication is created.
int RunInTerminal(int argc, char** argv)
{
    PrepareTerminalProcess();
    QCoreApplication app(argc, argv); // also sets the locale, whose character set the terminal uses
    UseStartingConsole();
    const TerminalText terminal = TerminalText::FromLocale();
    CliEnvironment environment{ChooseFolders, GetPCName(), terminal};
    ScriptSession session(SystemLauncher(), SystemClock());
    return RunCommandLine(ProgramArguments(argc, argv, terminal), environment, session, std::cout, std::cerr);
}

// A program that cannot keep its files says why and ends before its window opens.
int ShowFolderError(int argc, char** argv, const ProgramFolderError& error)
{
    QApplication app(argc, argv);
    ApplyLook();
    QMessageBox::critical(nullptr, QStringLiteral("Tavolin"), QString::fromStdString(error.what()));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return RunInTerminal(argc, argv);
    ProgramFolders folders;
    try {
        folders = ChooseFolders();
    } catch (const ProgramFolderError& error) {
        return ShowFolderError(argc, argv, error);
    }
    QApplication app(argc, argv);
    ApplyLook();
    // While a write waits for another program's lock on a library, the window repaints
    // but takes no input, so no second command starts in the middle of the first.
    SetIniLockWaitHook([] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    TFMain window(folders, std::make_shared<ScriptSession>(SystemLauncher(), SystemClock()));
    window.show();
    return app.exec();
}
