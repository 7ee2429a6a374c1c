// The window's change on Windows, through the real launcher and the script host
// (Wine's wscript.exe under test): the shown values reach the script whole, and the
// script's exit status decides what the status bar and the log say.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/radio_group.h"
#include "gui/status_bar.h"
#include "support/gui/window_fixture.h"
#include "windows/recorded_lines.h"

namespace {

const char kDescription[] = "Intel(R) PRO/1000 MT Desktop-Adapter";

// Records each argument in brackets (UTF-16) in setip-args.txt, writes the marker,
// and fails with status 1 when the folder holds a file "fehler".
constexpr char kSetIp[] = "Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                          "folder = WScript.Arguments(WScript.Arguments.Count - 1)\r\n"
                          "Set out = fso.CreateTextFile(folder & \"setip-args.txt\", True, True)\r\n"
                          "For i = 0 To WScript.Arguments.Count - 1\r\n"
                          "  out.WriteLine \"[\" & WScript.Arguments(i) & \"]\"\r\n"
                          "Next\r\n"
                          "out.Close\r\n"
                          "fso.CreateTextFile(folder & \"ok\", True).Close\r\n"
                          "If fso.FileExists(folder & \"fehler\") Then WScript.Quit 1\r\n";

// Arguments: description, folder, name of the output file.
constexpr char kGetIpConfig[] = "Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                                "folder = WScript.Arguments(1)\r\n"
                                "Set out = fso.CreateTextFile(folder & WScript.Arguments(2), True, False)\r\n"
                                "out.WriteLine \"IP-Adresse: 10.0.0.5\"\r\n"
                                "out.Close\r\n"
                                "fso.CreateTextFile(folder & \"ok\", True).Close\r\n";

struct ChangeCase {
    const char* rule;
    bool failing;
    const char* outcome; // the status bar, and the log's last line after a failure
};

class WindowsChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WindowsChange, HandsTheScriptTheShownValuesAndReportsItsStatus)
{
    WindowFixture f(std::nullopt, Crlf({"[Adapter1]", std::string("Beschreibung=") + kDescription,
                                        "MAC=08-00-27-00-00-01", "[Optionen]", "Standardadapter=0"}));
    TFMain& window = f.window;
    window.scriptTimeoutMs = 60000; // a new prefix starts its first script host slowly
    const QString vbs = QString::fromStdString(window.ScriptPath);
    WriteFileBytes(window.ScriptPath + "setip.vbs", kSetIp);
    WriteFileBytes(window.ScriptPath + "getipconfig.vbs", kGetIpConfig);
    if (GetParam().failing)
        WriteFileBytes(window.ScriptPath + "fehler", "");
    f.show();
    ASSERT_EQ(window.Adapter->ItemIndex(), 0);
    window.ip->setText(QStringLiteral("172.16.3.50"));
    window.subnet->setText(QStringLiteral("255.255.255.0"));
    window.gw->clear();
    window.DNS->setText(QStringLiteral("172.16.3.1 172.16.3.2"));

    QTest::keyClick(&window, Qt::Key_F12);

    EXPECT_EQ(RecordedLines(vbs + QStringLiteral("setip-args.txt")),
              (QStringList{QStringLiteral("[172.16.3.50]"), QStringLiteral("[255.255.255.0]"), QStringLiteral("[]"),
                           QStringLiteral("[172.16.3.1 172.16.3.2]"),
                           QStringLiteral("[%1]").arg(QString::fromLatin1(kDescription)),
                           QStringLiteral("[%1]").arg(QString::fromStdString(window.VbsPath))}));
    const QString outcome = QString::fromUtf8(GetParam().outcome);
    EXPECT_EQ(window.Status->panelText(1), outcome);
    const QStringList log = window.Protokoll->toPlainText().split(u'\n');
    EXPECT_EQ(log.last(), GetParam().failing ? outcome : QStringLiteral("IP-Adresse: 10.0.0.5"));
    EXPECT_TRUE(f.dialogs.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsChange,
                         ::testing::Values(ChangeCase{"status_0_is_a_success", false, "Änderung durchgeführt!"},
                                           ChangeCase{"a_failing_script_is_reported", true,
                                                      "Änderung fehlgeschlagen (Exit-Status 1)"}),
                         [](const auto& info) { return std::string(info.param.rule); });

} // namespace
