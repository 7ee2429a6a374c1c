// The launcher on Windows runs a real script with the script host (Wine's wscript.exe
// under test) and learns its exit status.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "platform/launcher.h"
#include "windows/recorded_lines.h"

namespace {

// Writes each argument it receives in brackets, one per line, as UTF-16, beside
// itself, and ends with status 3.
constexpr char kRecorder[] = "Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                             "folder = fso.GetParentFolderName(WScript.ScriptFullName)\r\n"
                             "Set out = fso.CreateTextFile(folder & \"\\args.txt\", True, True)\r\n"
                             "For i = 0 To WScript.Arguments.Count - 1\r\n"
                             "  out.WriteLine \"[\" & WScript.Arguments(i) & \"]\"\r\n"
                             "Next\r\n"
                             "out.Close\r\n"
                             "WScript.Quit 3\r\n";

// Polls every 20 ms and gives up after 60 seconds, so a hanging script fails the test instead of
// blocking it. HasEnded is asked before the clock, so a process that ends during the last sleep
// still counts as ended.
bool WaitForEnd(Launcher& launcher, ProcessId process)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!launcher.HasEnded(process)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(WindowsLauncher, ScriptGetsEachValueWholeAndItsStatusIsKept)
{
    QTemporaryDir dir;
    // The blanks force quoting, and the Omega lies outside Windows-1252, so this path arrives only
    // if it is passed as Unicode throughout.
    const QString folder = dir.path() + QStringLiteral("/B\u00FCro \u00DC \u03A9/vbs");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile script(folder + QStringLiteral("/setip.vbs"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kRecorder);
    script.close();
    const std::string scriptPath = script.fileName().toStdString();
    const std::string vbsPath = QDir::toNativeSeparators(folder).toStdString() + "\\";
    Launcher& launcher = SystemLauncher();
    // The first element is the script itself, so the script sees only the five values after it.
    // The empty one must hold its place, or the later ones would move up. The umlaut is a single
    // Windows-1252 byte here, while vbsPath is UTF-8.
    const ProcessId process =
        launcher.Start(scriptPath, {scriptPath, "10.0.0.1", "", "Intel(R) PRO/1000 MT Desktop-Adapter",
                                    "B\xFC"
                                    "ro 1",
                                    vbsPath});
    ASSERT_TRUE(WaitForEnd(launcher, process));
    // 3 is the status kRecorder quits with; a default of 0 could not be told from a lost status.
    EXPECT_EQ(launcher.ExitStatus(process), 3);
    const QStringList expected = {
        QStringLiteral("[10.0.0.1]"), QStringLiteral("[]"), QStringLiteral("[Intel(R) PRO/1000 MT Desktop-Adapter]"),
        QStringLiteral("[B\u00FCro 1]"), QLatin1Char('[') + QString::fromStdString(vbsPath) + QLatin1Char(']')};
    EXPECT_EQ(RecordedLines(folder + QStringLiteral("/args.txt")), expected);
}

TEST(WindowsLauncher, MissingScriptIsRefusedBeforeTheHostRuns)
{
    QTemporaryDir dir;
    // Neither the vbs folder nor the script is created, so Start itself must throw and there is no
    // process to wait for.
    const std::string missing = dir.path().toStdString() + "/vbs/fehlt.vbs";
    try {
        SystemLauncher().Start(missing, {missing});
        ADD_FAILURE() << "started";
    } catch (const LaunchError& error) {
        EXPECT_EQ(error.Error(), ENOENT);
    }
}

} // namespace
