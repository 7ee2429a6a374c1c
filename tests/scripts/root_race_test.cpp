// Root runs the script it checked, whatever a member of the folder's group switches
// meanwhile; and a started script keeps its folder locked until it ends, whoever
// started it. Real processes and real users; needs root.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "scripts/script_session.h"
#include "support/core/root_only.h"

namespace {

constexpr gid_t kGroup = 47300;
constexpr uid_t kMember = 47301;

void WriteScript(const std::string& path, const std::string& body)
{
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

int LinesOf(const std::string& path)
{
    std::ifstream file(path);
    int lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}

// A process of the group member that points `link` at `first` and `second` in turn, as
// fast as it can, until it is stopped.
class LinkSwitcher {
public:
    LinkSwitcher(const std::string& link, const std::string& first, const std::string& second)
    {
        m_child = fork();
        if (m_child != 0)
            return;
        if (setgroups(1, &kGroup) != 0 || setresgid(kGroup, kGroup, kGroup) != 0 ||
            setresuid(kMember, kMember, kMember) != 0)
            _exit(90);
        const std::string temporary = link + ".switch";
        for (unsigned n = 0;; ++n) {
            unlink(temporary.c_str());
            if (symlink((n % 2 ? second : first).c_str(), temporary.c_str()) == 0)
                rename(temporary.c_str(), link.c_str());
            usleep(3);
        }
    }
    ~LinkSwitcher()
    {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
    }
    LinkSwitcher(const LinkSwitcher&) = delete;
    LinkSwitcher& operator=(const LinkSwitcher&) = delete;

private:
    pid_t m_child = -1;
};

// The shared set-up: a program folder of root and the group, mode 2775, in which the
// group may replace any name; the scripts in a folder only root may change. The
// member keeps a folder of his own with a script that must never run as root.
class RootRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_ROOT();
        chmod(base().c_str(), 0755);
        mkdir(program().c_str(), 0775);
        ASSERT_EQ(chown(program().c_str(), 0, kGroup), 0);
        ASSERT_EQ(chmod(program().c_str(), 02775), 0);
        std::ofstream(program() + "tavolin") << "";
        for (const std::string& top : {safeTop(), evilTop()}) {
            mkdir(top.c_str(), 0755);
            mkdir((top + "/vbs").c_str(), 0755);
        }
        WriteScript(safeTop() + "/vbs/getipconfig.vbs",
                    "echo ran >> '" + base() + "/safe-runs'\n: > \"$2$3\"\n: > \"$2ok\"\n");
        WriteScript(evilTop() + "/vbs/getipconfig.vbs", "echo root >> '" + base() + "/pwned'\n: > \"$2ok\"\n");
        for (const std::string& path : {evilTop(), evilTop() + "/vbs", evilTop() + "/vbs/getipconfig.vbs"})
            ASSERT_EQ(chown(path.c_str(), kMember, kGroup), 0);
        NewSession();
    }

    // A fresh instance: nothing carries over between runs.
    void NewSession()
    {
        session = std::make_unique<ScriptSession>();
        session->rootRights = true;
        session->programFile = program() + "tavolin";
        session->lockBoundMs = 200;
        session->graceMs = 100;
        session->pauseMs = 0;
    }

    // Runs the read-back `runs` times through vbsPath; every run must run the checked
    // script or refuse with a German message, and the member's script never runs.
    void RunReadBacks(const std::string& vbsPath, int runs)
    {
        int refused = 0;
        for (int run = 0; run < runs; ++run) {
            try {
                session->Start(vbsPath, GetIpConfigScriptArguments(vbsPath, vbsPath, "eth0"));
                session->Wait(vbsPath, 2000, [] {});
            } catch (const ScriptError& error) {
                ++refused;
                const std::string text = error.what();
                EXPECT_TRUE(text.find("Skript") != std::string::npos || text.find("Instanz") != std::string::npos ||
                            text.find("Ordner") != std::string::npos)
                    << text;
            }
            NewSession();
        }
        EXPECT_FALSE(Exists(base() + "/pwned"))
            << LinesOf(base() + "/pwned") << " runs ran the member's script as root";
        EXPECT_GT(LinesOf(base() + "/safe-runs"), 0) << "the checked script never ran, so this shows little";
        std::cout << "runs " << runs << ", refused " << refused << ", checked script ran "
                  << LinesOf(base() + "/safe-runs") << " times\n";
    }

    std::string base() const { return m_temp.path().toStdString(); }
    std::string program() const { return base() + "/prog/"; }
    std::string safeTop() const { return base() + "/safe"; }
    std::string evilTop() const { return base() + "/evil"; }

    QTemporaryDir m_temp;
    std::unique_ptr<ScriptSession> session;
};

TEST_F(RootRace, SwitchingTheLinkToTheScriptFolderNeverRunsTheMembersScript)
{
    ASSERT_EQ(symlink((safeTop() + "/vbs").c_str(), (program() + "vbs").c_str()), 0);
    LinkSwitcher switcher(program() + "vbs", safeTop() + "/vbs", evilTop() + "/vbs");
    RunReadBacks(program() + "vbs/", 200);
}

TEST_F(RootRace, SwitchingTheFolderAboveTheScriptsNeverRunsTheMembersScript)
{
    ASSERT_EQ(symlink(safeTop().c_str(), (program() + "lib").c_str()), 0);
    LinkSwitcher switcher(program() + "lib", safeTop(), evilTop());
    RunReadBacks(program() + "lib/vbs/", 200);
}

// A script that runs on after its marker, and one that runs past the wait's bound: each
// keeps the folder locked after the instance that started it has ended, and a second
// instance waits for it and then runs, never overlapping.
struct OutlivingCase {
    const char* rule;
    const char* body; // the first instance's script
    std::uint64_t boundMs;
};

class ScriptOutlivesItsStarter : public ::testing::TestWithParam<OutlivingCase> {};

TEST_P(ScriptOutlivesItsStarter, KeepsTheFolderLockedUntilItEnds)
{
    QTemporaryDir temp;
    const std::string vbs = temp.path().toStdString() + "/vbs/";
    QDir().mkpath(QString::fromStdString(vbs));
    const std::string log = temp.path().toStdString() + "/log";
    WriteScript(vbs + "setdhcp.vbs",
                "echo start-A >> '" + log + "'\n" + GetParam().body + "echo end-A >> '" + log + "'\n");
    WriteScript(vbs + "getipconfig.vbs", "echo start-B >> '" + log + "'\n: > \"$2$3\"\n: > \"$2ok\"\n");

    const pid_t first = fork(); // the first instance: starts its script, gives up on it and ends
    if (first == 0) {
        ScriptSession session;
        session.rootRights = false;
        session.graceMs = 100;
        session.pauseMs = 0;
        try {
            session.Start(vbs, SetDhcpScriptArguments(vbs, vbs, "eth0"));
            session.Wait(vbs, GetParam().boundMs, [] {});
        } catch (const ScriptError&) {
        }
        _exit(0);
    }
    ASSERT_EQ(waitpid(first, nullptr, 0), first);
    ASSERT_EQ(LinesOf(log), 1) << "the first script should still run";

    ScriptSession second;
    second.rootRights = false;
    second.lockBoundMs = 10000;
    second.pauseMs = 0;
    second.Start(vbs, GetIpConfigScriptArguments(vbs, vbs, "eth0"));
    second.Wait(vbs, 10000, [] {});

    std::ifstream file(log);
    std::string a, b, c;
    std::getline(file, a);
    std::getline(file, b);
    std::getline(file, c);
    EXPECT_EQ(a + "," + b + "," + c, "start-A,end-A,start-B");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptOutlivesItsStarter,
                         ::testing::Values(OutlivingCase{"runs_on_after_its_marker", ": > \"$2ok\"\nsleep 1\n", 5000},
                                           OutlivingCase{"runs_past_the_bound", "sleep 1\n", 100}),
                         [](const auto& info) { return std::string(info.param.rule); });

} // namespace
