/*
 * Checks starting scripts and programs, partly with real processes and partly with a fake launcher
 * that notes what it was asked to start. When the program is wscript.exe, the first argument is
 * itself the program to run; another program gets its own name put in front of the arguments. Real
 * scripts run on after ShellOpen returns, so those tests wait for a marker file before they read
 * the recording.
 */
#include "util/shell_open.h"

#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/core/fake_clock.h"
#include "support/core/program_folder.h"
#include "support/core/table_helpers.h"

namespace {

// Waits (bounded) until the recording script has written its marker.
bool WaitForMarker(const ProgramFolder& folder)
{
    // At most 1000 pauses of 5 ms, about five seconds; the check after the loop still catches a
    // marker written during the last pause.
    for (int i = 0; i < 1000 && !folder.exists("ok"); ++i)
        usleep(5000);
    return folder.exists("ok");
}

struct ArgumentCase {
    const char* rule;
    std::string value;
};

class ShellOpenArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ShellOpenArguments, ValueArrivesAsExactlyOneUnchangedArgument)
{
    ProgramFolder folder;
    folder.writeRecordingScript("setdhcp.vbs");
    const std::string script = folder.path("setdhcp.vbs");
    // The tested value stands between two known arguments, so a value that is split or dropped
    // shifts the folder path and shows up in the comparison.
    const std::vector<std::string> arguments{script, GetParam().value, folder.vbsPath()};

    // A result means only that the script was started, not that it has finished.
    ASSERT_TRUE(ShellOpen("wscript.exe", arguments).has_value());

    ASSERT_TRUE(WaitForMarker(folder));
    EXPECT_EQ(folder.recordedArguments("setdhcp.vbs"), arguments);
}

// Mostly values that a shell or a joined command line would change: the double blank would
// collapse, quotes would vanish and $HOME would be expanded. They arrive intact only if the
// arguments are passed on as a list.
INSTANTIATE_TEST_SUITE_P(
    Values, ShellOpenArguments,
    ::testing::Values(ArgumentCase{"plain value", "192.168.1.10"},
                      ArgumentCase{"blanks stay inside one argument", "Intel(R) Ethernet  Connection I219-V"},
                      ArgumentCase{"double quotes are not eaten", "say \"hi\""},
                      ArgumentCase{"single quotes are not eaten", "it's 'quoted'"},
                      ArgumentCase{"semicolon and pipe run nothing", "a; touch pwned | cat"},
                      ArgumentCase{"command substitution is not expanded", "$(touch pwned) `id` $HOME"},
                      ArgumentCase{"leading dash is no option", "-rf"},
                      ArgumentCase{"empty value is an empty argument", ""},
                      ArgumentCase{"Windows-1252 bytes pass unchanged", "Netzwerkkarte f\xFCr B\xFCro"},
                      ArgumentCase{"no 255-character limit", std::string(600, 'x')}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(ShellOpen, ScriptHostNameIgnoresCase)
{
    FakeClock clock;
    FakeLauncher launcher(clock);
    // The script host's name disappears from the started command, and the script serves both as
    // the program and as argument zero.
    ShellOpen("WScript.EXE", {"/x/vbs/setdhcp.vbs", "d", "/x/vbs/"}, launcher);
    ASSERT_EQ(launcher.programs.size(), 1u);
    EXPECT_EQ(launcher.programs[0], "/x/vbs/setdhcp.vbs");
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"/x/vbs/setdhcp.vbs", "d", "/x/vbs/"}));
}

TEST(ShellOpen, EmptyProgramStartsNothing)
{
    FakeClock clock;
    FakeLauncher launcher(clock);
    // An empty program name gives an empty result, unlike the script host without a script, which
    // throws.
    EXPECT_FALSE(ShellOpen("", {"/x/vbs/setdhcp.vbs"}, launcher).has_value());
    EXPECT_TRUE(launcher.started.empty());
}

TEST(ShellOpen, OtherProgramGetsItsNameFirst)
{
    FakeClock clock;
    FakeLauncher launcher(clock);
    // Two arguments become three with the name in front; the empty one at the end has to survive.
    const auto started = ShellOpen("/bin/true", {"a b", ""}, launcher);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->script, "/bin/true");
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"/bin/true", "a b", ""}));
}

TEST(ShellOpen, ScriptHostWithoutScriptIsAnError)
{
    FakeClock clock;
    FakeLauncher launcher(clock);
    EXPECT_THROW(ShellOpen("wscript.exe", {}, launcher), LaunchError);
    EXPECT_TRUE(launcher.started.empty());
}

// A script that can't be started and the errno value expected for it; mode has no effect when body
// is empty.
struct StartFailure {
    const char* rule;
    std::string body; // empty: no file at all
    mode_t mode;
    int error;
};

class ShellOpenFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(ShellOpenFailure, IsReportedAtOnceNamingTheScript)
{
    ProgramFolder folder;
    const std::string script = folder.path("setip.vbs");
    if (!GetParam().body.empty()) {
        folder.write("setip.vbs", GetParam().body);
        // Sets the mode exactly, whatever the umask is. With 0644 nobody has an execute bit, so
        // even root gets EACCES.
        chmod(script.c_str(), GetParam().mode);
    }
    try {
        // The error has to come out of this call itself; a script that starts reaches FAIL
        // instead.
        ShellOpen("wscript.exe", {script, "1.2.3.4"});
        FAIL() << "started";
    } catch (const LaunchError& error) {
        EXPECT_EQ(error.Program(), script);
        EXPECT_EQ(error.Error(), GetParam().error);
    }
}

// The system reports a missing interpreter with the same ENOENT as a missing script, so the
// error's program must still be the script. Text without a "#!" line gives ENOEXEC.
INSTANTIATE_TEST_SUITE_P(Cases, ShellOpenFailure,
                         ::testing::Values(StartFailure{"missing script", "", 0, ENOENT},
                                           StartFailure{"not executable", "#!/bin/sh\n: > ok\n", 0644, EACCES},
                                           StartFailure{"no interpreter line", "touch ok\n", 0755, ENOEXEC},
                                           StartFailure{"missing interpreter", "#!/no/such/interpreter\n", 0755,
                                                        ENOENT}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the blanks are replaced; a rule with other punctuation
                             // would need more than this.
                             std::string name = info.param.rule;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
