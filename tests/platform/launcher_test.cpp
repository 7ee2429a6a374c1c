/*
 * Starts real child processes through PosixLauncher and checks that their end, their exit status
 * and their cleanup are reported correctly. A child ends at a moment the test cannot know, so
 * results are polled with Eventually, while IsReaped asks the kernel directly whether the child is
 * still there to be waited for. Scripts that must keep running loop until a file named "go"
 * appears beside them, which lets the test decide when they end.
 */
#include "platform/launcher.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/core/program_folder.h"

namespace {

// Bounded wait for a condition the test cannot be told about.
template <typename Condition> bool Eventually(Condition condition)
{
    // 2000 rounds of at least 2 ms each, so a condition that never holds fails after some four
    // seconds or more instead of hanging the run.
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        usleep(2000);
    }
    // Asks once more, because the condition may have become true during the last sleep.
    return condition();
}

bool IsReaped(ProcessId process)
{
    errno = 0;
    // waitpid gives 0 for a running child and its id for one that has ended but was not yet
    // collected. Only a child already collected gives -1 with ECHILD.
    return waitpid(process, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(PosixLauncher, TellsWhetherTheProcessHasEndedAndReapsIt)
{
    ProgramFolder folder;
    folder.writeScript("wait.vbs", "while [ ! -e \"${0%/*}/go\" ]; do sleep 0.01; done\n");
    PosixLauncher launcher;
    const ProcessId process = launcher.Start(folder.path("wait.vbs"), {folder.path("wait.vbs")});

    usleep(50000);
    EXPECT_FALSE(launcher.HasEnded(process));

    folder.write("go", "");
    EXPECT_TRUE(Eventually([&] { return launcher.HasEnded(process); }));
    EXPECT_TRUE(IsReaped(process)) << "no zombie stays behind";
    EXPECT_TRUE(launcher.HasEnded(process)) << "asking again stays true";
}

TEST(PosixLauncher, KnowsHowTheProcessEnded)
{
    struct Row {
        const char* rule;
        const char* body;
        int status;
    };
    // "$$" is the script's own process id, so the third script ends itself by signal: SIGTERM is
    // 15, which makes 143.
    const Row rows[] = {
        {"success is 0", "exit 0\n", 0},
        {"a failure keeps its status", "exit 3\n", 3},
        {"a signal gives 128 + its number", "kill -TERM $$\n", 128 + SIGTERM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        ProgramFolder folder;
        folder.writeScript("end.vbs", row.body);
        PosixLauncher launcher;
        const ProcessId process = launcher.Start(folder.path("end.vbs"), {folder.path("end.vbs")});
        ASSERT_TRUE(Eventually([&] { return launcher.ExitStatus(process).has_value(); }));
        // A second query after the one that ended the wait. The kernel hands out a status once, so
        // the launcher has to remember it.
        EXPECT_EQ(launcher.ExitStatus(process), row.status);
    }
}

TEST(PosixLauncher, NoStatusWhileTheProcessRuns)
{
    ProgramFolder folder;
    folder.writeScript("wait.vbs", "while [ ! -e \"${0%/*}/go\" ]; do sleep 0.01; done\n");
    PosixLauncher launcher;
    const ProcessId process = launcher.Start(folder.path("wait.vbs"), {folder.path("wait.vbs")});
    EXPECT_EQ(launcher.ExitStatus(process), std::nullopt);
    folder.write("go", "");
    EXPECT_TRUE(Eventually([&] { return launcher.ExitStatus(process) == 0; }));
}

TEST(PosixLauncher, ReapEndedLeavesNoZombie)
{
    PosixLauncher launcher;
    const ProcessId process = launcher.Start("/bin/true", {"true"});
    EXPECT_TRUE(Eventually([&] {
        launcher.ReapEnded();
        return IsReaped(process);
    }));
}

TEST(PosixLauncher, StartReapsEarlierProcessesThatHaveEnded)
{
    PosixLauncher launcher;
    const ProcessId first = launcher.Start("/bin/true", {"true"});
    usleep(100000);
    launcher.Start("/bin/true", {"true"});
    EXPECT_TRUE(IsReaped(first));
}

TEST(PosixLauncher, ChildInheritsTheWorkingDirectory)
{
    ProgramFolder folder;
    // The result goes beside the script by way of $0, since the working directory is the very
    // thing being tested.
    folder.writeScript("pwd.vbs", "pwd > \"${0%/*}/pwd.txt\"\n");
    PosixLauncher launcher;
    const ProcessId process = launcher.Start(folder.path("pwd.vbs"), {folder.path("pwd.vbs")});
    ASSERT_TRUE(Eventually([&] { return launcher.HasEnded(process); }));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(folder.read("pwd.txt"), std::string(cwd) + "\n");
}

} // namespace
