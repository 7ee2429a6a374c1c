/*
 * Drives the window's script commands by keys and clicks, with short shell bodies written under
 * the names of the .vbs scripts. A test prepares scripts, fields and timing first, starts a
 * command, and then checks the recorded script runs and arguments, the log, the status panel, the
 * dialogs and the files left behind. The checks can follow the key press directly because the
 * command returns only after its run has ended; events are still handled meanwhile, so timers set
 * beforehand can look into a run. A change is normally followed by a read-back, which is why many
 * tests expect two scripts in order. The marker file "ok" and the output file "ip.txt" link the
 * scripts to the window, and both are gone after a normal run.
 */
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gui/radio_group.h"
#include "gui/status_bar.h"
#include "support/core/file_access_override.h"
#include "support/gui/window_fixture.h"

namespace {

using Args = std::vector<std::string>;

// Compared in full as a script argument, so a command that passed on a shortened caption would
// fail.
const std::string kDescription50 = "Realtek PCIe GbE Family Controller #2 (enp3s0) xyz";

// Two adapters, the first chosen; its description is longer than a caption.
std::string AdapterIni()
{
    // Standardadapter counts from 0 while the sections count from 1: the value 0 selects
    // [Adapter1], and item index 1 is [Adapter2], "eth1".
    return Crlf({"[Adapter1]", "Beschreibung=" + kDescription50, "MAC=00-11-22-33-44-55", "[Adapter2]",
                 "Beschreibung=eth1", "MAC=00-11-22-33-44-66", "[Optionen]", "Standardadapter=0"});
}

// $1 is the adapter's description, $2 the folder and $3 the file name, so "$2$3" is the path of
// ip.txt. The text mixes CRLF and LF line ends on purpose of coverage: both must come out as plain
// log lines, here three of them with an empty one in the middle.
const char* kReadBack = "printf 'IP-Adresse: 10.0.0.5\\r\\n\\r\\nGateway:\\n' > \"$2$3\"\n";

// Fixture in which all three scripts exist and succeed; a test overwrites just the script whose
// behaviour it is about. Scripts written through w.writeScript are listed by runs(), while those
// written through w.folder.writeScript hold the given body alone and have to create the marker
// themselves.
class ScriptCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripts are in place before the window is shown. The last check makes sure the first
        // adapter is selected, since the expected arguments depend on it.
        w.writeScript("setip.vbs");
        w.writeScript("setdhcp.vbs");
        w.writeScript("getipconfig.vbs", kReadBack);
        w.show();
        ASSERT_EQ(w.window.Adapter->ItemIndex(), 0);
    }

    // Sends the key to the window instead of triggering the action, so the shortcut itself is
    // tested too. When the action is disabled, the assertion leaves this helper without sending
    // the key, but the calling test goes on to its own checks.
    void press(QAction* action, Qt::Key key)
    {
        ASSERT_TRUE(action->isEnabled());
        QTest::keyClick(&w.window, key);
    }

    // Ends with a path separator: scripts and tests append a file name to it directly.
    std::string vbs() const { return w.window.VbsPath; }

    // Built anew for each test, so no log text, dialog or file carries over from one test to the
    // next.
    WindowFixture w{std::nullopt, AdapterIni()};
};

TEST_F(ScriptCommands, F12AppliesTheShownStaticConfigurationAndReadsBack)
{
    TFMain& window = w.window;
    window.ip->setText(QStringLiteral("10.0.0.5"));
    window.subnet->setText(QStringLiteral("255.255.255.0"));
    window.gw->clear();
    // The shell syntax in this text has to reach the script as plain characters; if a shell
    // expanded it, the recorded argument would differ.
    window.DNS->setText(QStringLiteral("1.1.1.1; $(reboot)"));

    press(window.IPnderungdurchfhren1, Qt::Key_F12);

    EXPECT_EQ(w.runs(), (QStringList{QStringLiteral("setip.vbs"), QStringLiteral("getipconfig.vbs")}));
    // The cleared gateway is passed as an empty argument and not left out. Otherwise the DNS text
    // would move from fourth to third place and the description and folder would shift with it.
    EXPECT_EQ(w.folder.recordedArguments("setip.vbs"), (Args{"/dev/fd/5/setip.vbs", "10.0.0.5", "255.255.255.0", "",
                                                             "1.1.1.1; $(reboot)", kDescription50, vbs()}));
    EXPECT_EQ(w.folder.recordedArguments("getipconfig.vbs"),
              (Args{"/dev/fd/5/getipconfig.vbs", kDescription50, vbs(), "ip.txt"}));
    // The heading and an empty line come first, then the output line by line without its carriage
    // returns.
    EXPECT_EQ(w.logLines(),
              (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString(), QStringLiteral("IP-Adresse: 10.0.0.5"),
                           QString(), QStringLiteral("Gateway:")}));
    EXPECT_EQ(w.progress(), QStringLiteral("Änderung durchgeführt!"));
    EXPECT_FALSE(w.folder.exists("ip.txt"));
    EXPECT_FALSE(w.folder.exists("ok"));
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST_F(ScriptCommands, ChangeShowsItsProgressWhileTheScriptRuns)
{
    // The script has to outlast the 100 ms timer below, otherwise the snapshot would be taken
    // after the command had moved on.
    w.writeScript("setdhcp.vbs", "sleep 0.3\n");
    QString progress;
    QStringList log;
    // Fires inside the click further down, because the run keeps handling events. If the command
    // blocked the event loop, both variables would still be empty at the checks.
    QTimer::singleShot(100, &w.window, [&] {
        progress = w.progress();
        log = w.logLines();
    });
    QTest::mouseClick(w.window.btnDHCP, Qt::LeftButton);
    EXPECT_EQ(progress, QStringLiteral("Konfiguration wird geändert..."));
    EXPECT_EQ(log, QStringList{QStringLiteral("Konfiguration wird geändert...")});
}

TEST_F(ScriptCommands, DhcpPassesNoAddressAndWorksWithEmptyFields)
{
    TFMain& window = w.window;
    // Clearing every address field shows that this command neither needs nor checks them.
    for (QLineEdit* field : {window.ip, window.subnet, window.gw, window.DNS})
        field->clear();
    window.Adapter->setItemIndex(1);

    press(window.KarteaufDHCPumstellen1, Qt::Key_F11);

    // Three arguments in all: the script, the adapter and the folder. No empty places are kept for
    // addresses here.
    EXPECT_EQ(w.folder.recordedArguments("setdhcp.vbs"), (Args{"/dev/fd/5/setdhcp.vbs", "eth1", vbs()}));
    EXPECT_EQ(w.folder.recordedArguments("getipconfig.vbs"),
              (Args{"/dev/fd/5/getipconfig.vbs", "eth1", vbs(), "ip.txt"}));
    EXPECT_EQ(w.progress(), QStringLiteral("Änderung durchgeführt!"));
}

TEST_F(ScriptCommands, ReadBackReplacesTheLogAndLeavesTheStatusAlone)
{
    // A text no command writes, so finding it at the end proves that a read-back by itself leaves
    // this panel untouched.
    w.window.Status->setPanelText(1, QStringLiteral("vorher"));
    press(w.window.ipconfig, Qt::Key_F4);
    // The first read-back has filled the log; this second script yields an empty ip.txt. Only
    // heading and empty line may remain afterwards, so text kept from the first run would show up.
    w.folder.writeScript("getipconfig.vbs", ": > \"$2$3\"\n: > \"$2ok\"\n");
    QTest::mouseClick(w.window.bntIPCONFIG, Qt::LeftButton);

    EXPECT_EQ(w.logLines(), (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString()}));
    EXPECT_EQ(w.progress(), QStringLiteral("vorher"));
    EXPECT_FALSE(w.folder.exists("ip.txt")) << "an empty output file is deleted too";
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST_F(ScriptCommands, MissingOutputEndsTheReadBackQuietly)
{
    // Finishes normally but creates no ip.txt, which counts as nothing to show and not as an
    // error.
    w.writeScript("getipconfig.vbs");
    press(w.window.ipconfig, Qt::Key_F4);
    EXPECT_EQ(w.logLines(), (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString()}));
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST_F(ScriptCommands, UnreadableOutputIsShownAsAnErrorAndKept)
{
    // The output is written first and then loses all its permissions, so the run itself succeeds
    // and only the reading of the file fails.
    w.writeScript("getipconfig.vbs", kReadBack + std::string("chmod 000 \"$2$3\"\n"));
    {
        // Root can read a file of mode 000, so the permissions have to be made to count for the
        // run. The scope ends before the checks, which then work under the usual conditions again.
        FilePermissionsApply asUser;
        press(w.window.KarteaufDHCPumstellen1, Qt::Key_F11);
    }
    // The dialog text ends in a full stop, while the log line built from the same error does not.
    EXPECT_EQ(w.dialogs.errors(), std::vector<QString>{QStringLiteral("File access denied.")});
    EXPECT_EQ(w.logLines(),
              (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString(),
                           QStringLiteral("Lesen der IP-Konfiguration fehlgeschlagen: File access denied")}));
    EXPECT_TRUE(w.folder.exists("ip.txt"));
    // The change did succeed, so the status names both results instead of reporting the whole
    // command as failed.
    EXPECT_EQ(w.progress(), QStringLiteral("Änderung durchgeführt, Lesen der IP-Konfiguration fehlgeschlagen"));
}

TEST_F(ScriptCommands, StaleMarkerDoesNotHandOverAnEarlierRunsOutput)
{
    // Both files exist before the run starts. If the old marker counted as the finish signal, the
    // window would read "alt" during the 0.2 seconds in which the script has not yet written
    // "neu".
    w.folder.write("ok", "");
    w.folder.write("ip.txt", "alt\r\n");
    w.writeScript("getipconfig.vbs", "sleep 0.2\nprintf 'neu\\r\\n' > \"$2$3\"\n");
    press(w.window.ipconfig, Qt::Key_F4);
    EXPECT_EQ(w.logLines(), (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString(), QStringLiteral("neu")}));
}

TEST_F(ScriptCommands, OutputLeftByAnEarlierReadBackIsNotShownAsThisRunsResult)
{
    // Only an old output file this time, without a marker. The script finishes properly, so the
    // window must not take the file that happens to lie there for its result.
    w.folder.write("ip.txt", "IP-Adresse: alt\r\n");
    w.writeScript("getipconfig.vbs"); // writes no output this time
    press(w.window.ipconfig, Qt::Key_F4);
    EXPECT_EQ(w.logLines(), (QStringList{QStringLiteral("Lese IP-Konfiguration"), QString()}));
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST_F(ScriptCommands, FieldWindows1252CannotHoldChangesNothing)
{
    w.window.Status->setPanelText(1, QStringLiteral("vorher"));
    // U+2192, an arrow, has no place in Windows-1252. The field is refused before any script
    // starts, so neither the change nor the read-back is recorded and the status keeps its text.
    w.window.DNS->setText(QStringLiteral("1.1.1.1 \u2192 8.8.8.8"));
    press(w.window.IPnderungdurchfhren1, Qt::Key_F12);
    ASSERT_EQ(w.dialogs.errors().size(), 1u);
    EXPECT_EQ(w.runs(), QStringList());
    EXPECT_EQ(w.progress(), QStringLiteral("vorher"));
}

// One way for the change script to fail. In `message`, %1 takes the full path of the script;
// `rule` becomes part of the test name, so it may hold only letters, digits and underscores.
struct FailureCase {
    const char* rule;
    std::string body; // of setdhcp.vbs; empty: no script at all
    std::string message;
};

class ScriptFailures : public ScriptCommands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailures, EndTheCommandWithAGermanMessageNamingTheScript)
{
    // Must be set before the key press. The 400 ms appear in the expected message as "0,4
    // Sekunden", with a German decimal comma, and the case that sleeps for 1 second outlasts them.
    w.window.scriptTimeoutMs = 400;
    w.session->graceMs = 200;
    ::unlink(w.folder.path("setdhcp.vbs").c_str());
    // SetUp has already written a working setdhcp.vbs, which is why it is removed first. The
    // bodies go through the folder and therefore create no marker.
    if (!GetParam().body.empty())
        w.folder.writeScript("setdhcp.vbs", GetParam().body);

    press(w.window.KarteaufDHCPumstellen1, Qt::Key_F11);

    const QString script = QString::fromStdString(vbs() + "setdhcp.vbs");
    const QString message = QString::fromStdString(GetParam().message).arg(script);
    EXPECT_EQ(w.dialogs.errors(), std::vector<QString>{message});
    // The failing script does not list itself here even when it ran, so any entry could only come
    // from a read-back.
    EXPECT_EQ(w.runs(), QStringList()) << "no read-back after a failed change";
    EXPECT_EQ(w.progress(), QStringLiteral("Änderung fehlgeschlagen"));
    // chopped(1) drops the closing full stop, which the dialog has and the log line lacks.
    EXPECT_EQ(w.logLines().last(), QStringLiteral("Änderung fehlgeschlagen: ") + message.chopped(1));
    // The wait cursor has to be taken back on the failure paths as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailures,
    ::testing::Values(
        FailureCase{"missing_script", "", "Das Skript \"%1\" kann nicht gestartet werden: die Datei existiert nicht."},
        FailureCase{"script_that_never_writes_the_marker", "sleep 1\n",
                    "Das Skript \"%1\" hat sich nach 0,4 Sekunden nicht zurückgemeldet (keine Datei \"ok\"); der "
                    "Befehl wurde abgebrochen."},
        FailureCase{"script_that_exits_without_marker", "exit 1\n",
                    "Das Skript \"%1\" wurde beendet, ohne seine Fertigmeldung (Datei \"ok\") zu schreiben; der "
                    "Befehl wurde abgebrochen."}),
    [](const auto& info) { return std::string(info.param.rule); });

// The change script reports completion through its marker in every case; the cases differ in what
// it does after that. An empty `ending` stands for success, and the test relies on this to pick
// the expected last log line.
struct OutcomeCase {
    const char* rule;
    std::string ending; // how setdhcp.vbs ends after writing its marker
    const char* outcome;
};

class ChangeOutcomes : public ScriptCommands, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ChangeOutcomes, StatusBarAndLastLogLineFollowTheChangeScriptsExitStatus)
{
    // How long the script may run on after its marker before its result counts as unknown. The
    // case with "sleep 1" exceeds these 200 ms, while "exit 3" ends well within them.
    w.session->graceMs = 200;
    w.writeScript("setdhcp.vbs", ": > \"$dir/ok\"\n" + GetParam().ending);

    press(w.window.KarteaufDHCPumstellen1, Qt::Key_F11);

    const QString outcome = QString::fromUtf8(GetParam().outcome);
    EXPECT_EQ(w.progress(), outcome);
    EXPECT_EQ(w.runs(), (QStringList{QStringLiteral("setdhcp.vbs"), QStringLiteral("getipconfig.vbs")}))
        << "the read-back shows what the change left";
    const bool succeeded = GetParam().ending.empty();
    // After a success the log ends with the read-back's last line, "Gateway:". Otherwise the
    // outcome is added below the output, so it is not lost when the read-back replaces the log.
    EXPECT_EQ(w.logLines().last(), succeeded ? QStringLiteral("Gateway:") : outcome);
    EXPECT_TRUE(w.dialogs.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeOutcomes,
                         ::testing::Values(OutcomeCase{"status_0_is_a_success", "", "Änderung durchgeführt!"},
                                           OutcomeCase{"a_non_zero_status_is_a_failure", "exit 3\n",
                                                       "Änderung fehlgeschlagen (Exit-Status 3)"},
                                           OutcomeCase{"a_script_running_on_after_its_marker_is_not_claimed_as_success",
                                                       "sleep 1\n", "Änderung ausgeführt, Ergebnis unbekannt"}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST_F(ScriptCommands, ReadBackWithANonZeroStatusSaysSoBelowItsOutput)
{
    // The marker is written by hand because "exit 2" ends the script at once. Without it the run
    // would count as ended without a finish message, and the output would not be shown.
    w.writeScript("getipconfig.vbs", std::string(kReadBack) + ": > \"$dir/ok\"\nexit 2\n");
    press(w.window.ipconfig, Qt::Key_F4);
    // mid(2) skips the heading and the empty line, leaving the output and the note on the exit
    // status.
    EXPECT_EQ(w.logLines().mid(2),
              (QStringList{QStringLiteral("IP-Adresse: 10.0.0.5"), QString(), QStringLiteral("Gateway:"),
                           QStringLiteral("Lesen der IP-Konfiguration fehlgeschlagen (Exit-Status 2)")}));
}

TEST_F(ScriptCommands, ReadBackThatRunsOnAfterItsMarkerSaysSoBelowItsOutput)
{
    // The script sleeps 0.4 seconds after its marker, four times the grace period, so its exit
    // status is not known in time.
    w.session->graceMs = 100;
    w.writeScript("getipconfig.vbs", std::string(kReadBack) + ": > \"$dir/ok\"\nsleep 0.4\n");
    press(w.window.ipconfig, Qt::Key_F4);
    EXPECT_EQ(w.logLines().mid(2),
              (QStringList{QStringLiteral("IP-Adresse: 10.0.0.5"), QString(), QStringLiteral("Gateway:"),
                           QStringLiteral("Lesen der IP-Konfiguration: Ergebnis unbekannt")}));
    EXPECT_FALSE(w.folder.exists("ok")) << "the marker it wrote again at its end is gone";
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST_F(ScriptCommands, ChangeScriptRunningOnIsWaitedForBeforeTheReadBack)
{
    w.session->graceMs = 100;
    // "ende" goes into the same log that runs() reads, so its place between the two script names
    // shows that the read-back waited for the real end of the change, although the 100 ms of grace
    // were long over.
    w.writeScript("setdhcp.vbs", ": > \"$dir/ok\"\nsleep 0.5\nprintf 'ende\\n' >> \"$dir/runs.log\"\n");
    press(w.window.KarteaufDHCPumstellen1, Qt::Key_F11);
    EXPECT_EQ(w.runs(),
              (QStringList{QStringLiteral("setdhcp.vbs"), QStringLiteral("ende"), QStringLiteral("getipconfig.vbs")}))
        << "the read-back started while the change still ran";
    EXPECT_EQ(w.progress(), QStringLiteral("Änderung ausgeführt, Ergebnis unbekannt"));
    EXPECT_EQ(w.logLines().last(), QStringLiteral("Änderung ausgeführt, Ergebnis unbekannt"));
}

TEST_F(ScriptCommands, ApplyRefusesACharacterWindows1252CannotHoldNamingTheChange)
{
    // The refusal has to show both the character and its code point, and to say that it was the
    // change that could not be made.
    w.window.DNS->setText(QStringLiteral("1.1.1.1 \u2192 8.8.8.8"));
    press(w.window.IPnderungdurchfhren1, Qt::Key_F12);
    EXPECT_EQ(w.dialogs.errors(),
              std::vector<QString>{QStringLiteral("Die Änderung kann nicht durchgeführt werden: das Zeichen „\u2192“ "
                                                  "(U+2192) gehört nicht zum Zeichensatz Windows-1252.")});
}

TEST_F(ScriptCommands, LongReadBackIsCutAndInputArrivingWhileItIsShownIsDropped)
{
    TFMain& window = w.window;
    // 15,000 lines of 40 characters: more lines than are shown, fewer bytes than the bound.
    w.writeScript("getipconfig.vbs", "yes \"$(printf '%040d' 0)\" | head -n 15000 > \"$2$3\"\n");
    // Guards against posting twice: the block count keeps changing while the output is added, and
    // the handler runs each time.
    bool posted = false;
    bool waitCursor = false;
    QObject::connect(window.Protokoll->document(), &QTextDocument::blockCountChanged, &window, [&](int blocks) {
        // Waiting for 1000 blocks places the input in the middle of the display, after the script
        // has ended but before the command returns.
        if (posted || blocks < 1000)
            return;
        posted = true; // queued input, as a user's keys and clicks wait while the window is busy
        waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // Posted and not sent, so the events wait in the queue; Qt takes ownership of them and
        // deletes them. F11 and the button would each start setdhcp.vbs if they got through.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier));
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier));
        const QPoint centre = window.btnDHCP->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(window.btnDHCP,
                                        new QMouseEvent(type, centre, window.btnDHCP->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    });

    press(window.ipconfig, Qt::Key_F4);
    QTest::qWait(50); // anything still queued would run here

    ASSERT_TRUE(posted);
    EXPECT_TRUE(waitCursor) << "the wait cursor shows while the output is shown";
    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("getipconfig.vbs")}) << "the queued F11 and click ran nothing";
    const QStringList lines = w.logLines();
    // Heading and empty line, 10000 of the 15000 output lines, and the notice about the cut: 10003
    // lines.
    EXPECT_EQ(lines.size(), 2 + 10000 + 1);
    EXPECT_EQ(lines.last(),
              QStringLiteral("[Ausgabe nach 10000 Zeilen abgeschnitten; der Rest wird nicht angezeigt.]"));
    EXPECT_FALSE(w.folder.exists("ip.txt"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScriptCommandsWithoutAdapter, StartNothingAndSayWhy)
{
    // Two ways of having no usable adapter: an empty list, and a selected item for which there is
    // no adapter record.
    for (const bool slotless : {false, true}) {
        WindowFixture w(std::nullopt, Crlf({"[Optionen]", "Standardadapter=0"}));
        for (const char* script : {"setip.vbs", "setdhcp.vbs", "getipconfig.vbs"})
            w.writeScript(script);
        w.show();
        if (slotless) { // an index past the 30 slots of the adapter list
            // Adds 31 items, 0 to 30. The slots run from 0 to 29, so index 30 is the first one
            // beyond them.
            for (int i = 0; i <= 30; ++i)
                w.window.Adapter->addItem(QString::number(i));
            w.window.Adapter->setItemIndex(30);
        }
        w.window.ip->setText(QStringLiteral("10.0.0.5"));
        for (Qt::Key key : {Qt::Key_F12, Qt::Key_F11, Qt::Key_F4}) {
            // Emptied before each key, so the message from the previous key cannot satisfy the
            // check.
            w.window.Status->setPanelText(1, QString());
            QTest::keyClick(&w.window, key);
            EXPECT_EQ(w.progress(), QStringLiteral("Kein Netzwerk-Adapter ausgewählt")) << key;
        }
        EXPECT_EQ(w.runs(), QStringList()) << slotless;
        EXPECT_TRUE(w.dialogs.errors().empty());
    }
}

TEST_F(ScriptCommands, InputDuringARunIsDroppedAndTheWindowRepaints)
{
    TFMain& window = w.window;
    // Half a second of run time leaves room for both timers, at 100 ms and 300 ms.
    w.writeScript("getipconfig.vbs", "sleep 0.5\n" + std::string(kReadBack));
    int paints = 0;
    // Counts paint events and returns false, so the log is still painted as usual.
    struct PaintCounter final : QObject {
        int& paints;
        explicit PaintCounter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    // A scroll area paints its content on the viewport, so the filter has to sit there. The
    // counter is destroyed with the test body, before the fixture's window, and Qt removes the
    // filter at that point.
    window.Protokoll->viewport()->installEventFilter(&counter);
    bool waitCursor = false;
    int paintsBefore = -1;
    // Tries every way in during the run: shortcuts, buttons, typing into a field and closing the
    // window.
    QTimer::singleShot(100, &w.window, [&] {
        waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClick(&window, Qt::Key_F4);
        QTest::keyClick(&window, Qt::Key_F11);
        QTest::mouseClick(window.setIP, Qt::LeftButton);
        QTest::mouseClick(window.bntIPCONFIG, Qt::LeftButton);
        QTest::keyClick(window.ip, Qt::Key_X);
        window.close();
        paintsBefore = paints;
        // update() only schedules a repaint, which is why the count is read again later by a
        // second timer.
        window.Protokoll->viewport()->update();
    });
    // Both counts start at -1, so the comparison fails if the timers never fire during the run.
    int paintsAfter = -1;
    QTimer::singleShot(300, &window, [&] { paintsAfter = paints; });

    press(window.ipconfig, Qt::Key_F4);

    EXPECT_TRUE(waitCursor);
    EXPECT_GT(paintsAfter, paintsBefore) << "the log was repainted during the run";
    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("getipconfig.vbs")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.ip->text().contains(u'x'));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Input after the run reaches the window again.
    QTest::keyClick(&window, Qt::Key_F4);
    // One run from before and one from this key: the block on input ends together with the run.
    EXPECT_EQ(w.runs().size(), 2);
}

} // namespace
