/*
 * Runs small shell scripts through a ScriptSession and checks what they receive, what ends a wait
 * and which error comes when a run goes wrong. Start clears an old marker and launches the script;
 * Wait then looks for the marker file "ok", pauses, deletes it and returns the exit status. A
 * Start that succeeds needs a Wait on the same folder, as no new script starts while an earlier
 * one still runs. Real scripts run on real time with short sleeps; the two tests with a fake clock
 * write the marker themselves.
 */
#include "scripts/script_session.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "support/core/fake_clock.h"
#include "support/core/file_access_override.h"
#include "support/core/program_folder.h"

namespace {

using Args = std::vector<std::string>;

// Every test has a session of its own, on the system's launcher and clock.
class ScriptSessionTest : public ::testing::Test {
protected:
    // One whole run with no events to handle. The bound matters only when something fails, since
    // Wait returns soon after the marker.
    void run(const Args& arguments, std::uint64_t boundMs = 10000)
    {
        session.Start(folder.vbsPath(), arguments);
        session.Wait(folder.vbsPath(), boundMs, [] {});
    }

    ScriptSession session;
    ProgramFolder folder;
};

const std::string kDescription50 = "Realtek PCIe GbE Family Controller #2 (enp3s0) xyz"; // 50 characters

struct ScriptCase {
    const char* rule;
    const char* script;
    // Functions rather than finished lists, because the folder's path is known only once the test
    // has its folder.
    std::function<Args(const std::string& vbs)> build;
    std::function<Args(const std::string& vbs)> expected;
};

// WithParamInterface rather than TestWithParam, which would bring in ::testing::Test a second time
// beside the session fixture.
class ScriptArgumentsTest : public ScriptSessionTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptArgumentsTest, ScriptReceivesExactlyTheseArguments)
{
    ASSERT_EQ(kDescription50.size(), 50u);
    const std::string vbs = folder.vbsPath();
    // The blank is needed so that a path split at blanks would show in the recorded arguments.
    ASSERT_NE(vbs.find(' '), std::string::npos) << "the folder path has a blank";
    folder.writeRecordingScript(GetParam().script);

    run(GetParam().build(vbs));

    // The script runs from the folder as it was opened, and sees itself there.
    Args expected = GetParam().expected(vbs);
    // Only the script's own path differs from the expected list: vbs + "setip.vbs" becomes
    // "/dev/fd/5/setip.vbs". The 5 is the number of the descriptor open on the folder, so this
    // line depends on the number the launch uses.
    expected.front() = "/dev/fd/5/" + std::string(GetParam().script);
    EXPECT_EQ(folder.recordedArguments(GetParam().script), expected);
    EXPECT_FALSE(folder.exists("ok")) << "marker deleted after the run";
}

// Values such as $(reboot) and | cat have to arrive as plain text. An empty value has to arrive as
// well: in the second row the description is argument 5, and if the empty third one were dropped
// it would become argument 4.
INSTANTIATE_TEST_SUITE_P(
    FourScripts, ScriptArgumentsTest,
    ::testing::Values(
        ScriptCase{"discovery_computer_name_folder_output_name", "adapter.vbs",
                   [](const std::string& vbs) { return AdapterScriptArguments(vbs, vbs, "PC42"); },
                   [](const std::string& vbs) {
                       // The call passes no output name; the builder adds it as argument 3, right
                       // after the folder.
                       return Args{vbs + "adapter.vbs", "PC42", vbs, "Netadapter.txt"};
                   }},
        ScriptCase{"static_four_fields_description_folder", "setip.vbs",
                   [](const std::string& vbs) {
                       return SetIpScriptArguments(vbs, vbs, "10.0.0.5", "255.255.255.0", "", "1.1.1.1; $(reboot)",
                                                   kDescription50);
                   },
                   [](const std::string& vbs) {
                       // Here the folder comes last, as argument 6; in the other three scripts it
                       // is argument 2.
                       return Args{vbs + "setip.vbs", "10.0.0.5", "255.255.255.0", "", "1.1.1.1; $(reboot)",
                                   kDescription50,    vbs};
                   }},
        ScriptCase{"static_values_with_blanks_and_quotes", "setip.vbs",
                   [](const std::string& vbs) {
                       return SetIpScriptArguments(vbs, vbs, " 10.0.0.5 ", "a \"b\" c", "it's", "| cat", "Karte \"A\"");
                   },
                   [](const std::string& vbs) {
                       return Args{vbs + "setip.vbs", " 10.0.0.5 ", "a \"b\" c", "it's", "| cat", "Karte \"A\"", vbs};
                   }},
        ScriptCase{"dhcp_description_folder", "setdhcp.vbs",
                   [](const std::string& vbs) { return SetDhcpScriptArguments(vbs, vbs, kDescription50); },
                   [](const std::string& vbs) {
                       return Args{vbs + "setdhcp.vbs", kDescription50, vbs};
                   }},
        ScriptCase{"read_back_description_folder_output_name", "getipconfig.vbs",
                   [](const std::string& vbs) { return GetIpConfigScriptArguments(vbs, vbs, "eth0 $(id)"); },
                   [](const std::string& vbs) {
                       return Args{vbs + "getipconfig.vbs", "eth0 $(id)", vbs, "ip.txt"};
                   }}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(ScriptSessionTest, StaleMarkerIsDeletedSoTheWaitIsForThisRun)
{
    folder.write("ok", "");
    folder.write("ip.txt", "output of an earlier run\n");
    // The output is written before the marker, as the marker means it is complete. Had the old
    // marker stayed, the wait could end during the sleep and the old output would be read.
    folder.writeScript("getipconfig.vbs", "sleep 0.3\nprintf 'this run\\n' > \"$2ip.txt\"\n: > \"$2ok\"\n");

    run(GetIpConfigScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));

    EXPECT_EQ(folder.read("ip.txt"), "this run\n");
}

TEST_F(ScriptSessionTest, StaleMarkerThatCannotBeDeletedStartsNothing)
{
    folder.write("ok", "");
    folder.writeRecordingScript("setdhcp.vbs");
    // Deleting a file needs write permission on its folder, not on the file, so this is what
    // protects the marker.
    chmod(folder.vbsPath().c_str(), 0555);
    try {
        FilePermissionsApply asUser;
        session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::StaleMarker);
        EXPECT_NE(std::string(error.what()).find(folder.path("ok")), std::string::npos) << error.what();
    }
    chmod(folder.vbsPath().c_str(), 0755);
    EXPECT_FALSE(folder.exists("setdhcp.vbs.args"));
}

TEST_F(ScriptSessionTest, MissingScriptFailsAtOnceNamingIt)
{
    try {
        session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::CannotStart);
        EXPECT_EQ(std::string(error.what()), "Das Skript \"" + folder.path("setdhcp.vbs") +
                                                 "\" kann nicht gestartet werden: die Datei existiert nicht");
    }
    session.Wait(folder.vbsPath(), 10000, [] {}); // nothing was started: nothing to wait for
}

TEST_F(ScriptSessionTest, ScriptThatNeverWritesTheMarkerEndsAtTheBound)
{
    // Longer than the bound, so the script still runs when the wait gives up and the error is not
    // EndedWithoutMarker. The 300 ms appear in the text as 0,3 seconds.
    folder.writeScript("setdhcp.vbs", "sleep 1\n");
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    try {
        session.Wait(folder.vbsPath(), 300, [] {});
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::BoundReached);
        EXPECT_EQ(std::string(error.what()), "Das Skript \"" + folder.path("setdhcp.vbs") +
                                                 "\" hat sich nach 0,3 Sekunden nicht zurückgemeldet (keine Datei "
                                                 "\"ok\"); der Befehl wurde abgebrochen");
    }
}

TEST_F(ScriptSessionTest, NoScriptStartsWhileOneGivenUpAtTheBoundStillRuns)
{
    // Its late marker would otherwise end the next run's wait and hand over the wrong output.
    folder.writeScript("setdhcp.vbs", "sleep 0.6\n: > \"$2ok\"\n");
    folder.writeRecordingScript("getipconfig.vbs", ": > \"$2ok\"\n");
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    // The wait ends after 100 ms and the script sleeps 600, which leaves about 500 ms in which the
    // next Start has to be refused.
    EXPECT_THROW(session.Wait(folder.vbsPath(), 100, [] {}), ScriptError);
    try {
        session.Start(folder.vbsPath(), GetIpConfigScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::StillRunning);
        EXPECT_NE(std::string(error.what()).find(folder.path("setdhcp.vbs")), std::string::npos) << error.what();
    }
    EXPECT_FALSE(folder.exists("getipconfig.vbs.args"));

    // Once it has ended, scripts start again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each try is a real Start. qWaitFor stops at the first true, so exactly one run
            // begins and the Wait below belongs to it.
            try {
                session.Start(folder.vbsPath(), GetIpConfigScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
                return true;
            } catch (const ScriptError&) {
                return false;
            }
        },
        5000));
    session.Wait(folder.vbsPath(), 10000, [] {});
    EXPECT_TRUE(folder.exists("getipconfig.vbs.args"));
}

TEST_F(ScriptSessionTest, ScriptThatEndsWithoutMarkerFailsAfterTheGraceTime)
{
    session.graceMs = 100;
    folder.writeScript("setdhcp.vbs", "exit 3\n");
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    try {
        // The bound of a minute is far beyond the 100 ms of grace, so the expected error has to
        // come from noticing that the script has ended.
        session.Wait(folder.vbsPath(), 60000, [] {});
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::EndedWithoutMarker);
        EXPECT_NE(std::string(error.what()).find(folder.path("setdhcp.vbs")), std::string::npos);
    }
}

TEST_F(ScriptSessionTest, EventsAreHandledDuringTheWait)
{
    folder.writeScript("setdhcp.vbs", "sleep 0.2\n: > \"$2ok\"\n");
    bool fired = false;
    // A timer fires only when events are processed, and here the function given to Wait does that.
    // Its 50 ms lie well before the marker at 200.
    QTimer::singleShot(50, [&] { fired = true; });
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    session.Wait(folder.vbsPath(), 10000, [] { QCoreApplication::processEvents(); });
    EXPECT_TRUE(fired);
}

TEST_F(ScriptSessionTest, AfterTheMarkerPausesThenDeletesItAndReaps)
{
    FakeClock clock;
    FakeLauncher launcher(clock);
    ScriptSession session(launcher, clock);
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    // Written after Start, which would have deleted it, and by the test, as no script was written
    // here.
    folder.write("ok", "");
    const std::uint64_t start = clock.now;
    bool markerDuringPause = true;
    // A single call without the marker makes the flag false for good, so the marker has to stay
    // until the pause is over.
    session.Wait(folder.vbsPath(), 10000, [&] { markerDuringPause = markerDuringPause && folder.exists("ok"); });
    EXPECT_GE(clock.now - start, 100u);
    EXPECT_TRUE(markerDuringPause);
    EXPECT_FALSE(folder.exists("ok"));
    EXPECT_EQ(launcher.reaps, 1);
}

TEST_F(ScriptSessionTest, WaitGivesTheScriptsExitStatus)
{
    struct Row {
        const char* rule;
        const char* body;
        std::optional<int> status;
    };
    // Each body writes the marker before the shell has exited, so Wait cannot stop at the marker
    // but has to see the script end. In the third row the trap runs during exit 2 and the shell
    // still ends with 2.
    const Row rows[] = {
        {"a script that succeeds gives 0", ": > \"$2ok\"\nexit 0\n", 0},
        {"a script that reports a failure keeps its status", ": > \"$2ok\"\nexit 4\n", 4},
        {"the status comes from the exit trap's exit", "trap ': > \"$2ok\"' EXIT\nexit 2\n", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        folder.writeScript("setdhcp.vbs", row.body);
        session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
        EXPECT_EQ(session.Wait(folder.vbsPath(), 10000, [] {}), row.status);
    }
}

TEST_F(ScriptSessionTest, StatusOfAScriptThatRunsOnAfterItsMarkerIsUnknown)
{
    FakeClock clock;
    FakeLauncher launcher(clock); // never ends
    ScriptSession session(launcher, clock);
    // How long Wait goes on, after the marker, for the script to end. This one never does, so the
    // result is no value rather than an error.
    session.graceMs = 500;
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    folder.write("ok", "");
    EXPECT_EQ(session.Wait(folder.vbsPath(), 10000, [] {}), std::nullopt);
    EXPECT_FALSE(folder.exists("ok"));
}

TEST_F(ScriptSessionTest, AWaitWithoutEventsToHandleNeedsNoEventFunction)
{
    folder.writeScript("setdhcp.vbs", "sleep 0.1\n: > \"$2ok\"\n");
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    // The empty braces give an event function that cannot be called, so Wait has to test for it.
    // The script's sleep makes sure there is a wait in which that matters.
    EXPECT_EQ(session.Wait(folder.vbsPath(), 10000, {}), 0);
}

} // namespace
