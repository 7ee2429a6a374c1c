// The one network command of window and command line: every way a change and its
// read-back can end, with scripts that only pretend (a launcher and a clock that
// pretend), and one real script that runs on after its marker.
#include "scripts/network_command.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "scripts/script_arguments.h"
#include "support/core/fake_clock.h"
#include "support/core/file_access_override.h"
#include "support/core/lock_in_other_process.h"
#include "support/core/program_folder.h"

namespace {

// What a pretended script does when it is started.
struct Act {
    bool starts = true;                // false: the start fails (no such file)
    bool marker = true;                // writes the marker at once
    std::optional<std::string> output; // written to ip.txt before the marker
    // Handed out by ExitStatus() only after the script has ended; while it runs the answer is
    // nullopt, whatever is set here.
    std::optional<int> exitStatus = 0;
    std::uint64_t runsOnMs = 0;                // runs on this long after its marker; max(): never ends
    std::optional<std::uint64_t> lateMarkerMs; // writes its marker again this long after its start
    // Takes effect only together with output, as there is no file to make unreadable otherwise.
    bool unreadableOutput = false;

    Act notStarting() const
    {
        return with([](Act& a) { a.starts = false; });
    }
    Act withoutMarker() const
    {
        return with([](Act& a) { a.marker = false; });
    }
    Act writing(const std::string& text) const
    {
        return with([&](Act& a) { a.output = text; });
    }
    Act exiting(int status) const
    {
        return with([&](Act& a) { a.exitStatus = status; });
    }
    Act runningOn(std::uint64_t ms) const
    {
        return with([&](Act& a) { a.runsOnMs = ms; });
    }
    Act markingLate(std::uint64_t ms) const
    {
        return with([&](Act& a) { a.lateMarkerMs = ms; });
    }
    Act unreadable() const
    {
        return with([](Act& a) { a.unreadableOutput = true; });
    }

private:
    // Changes a copy and leaves the Act it is called on as it was, so calls can be chained:
    // Act().withoutMarker().exiting(1) carries both changes.
    Act with(const std::function<void(Act&)>& change) const
    {
        Act copy = *this;
        change(copy);
        return copy;
    }
};

// Starts pretended scripts: each acts at once on the folder, then "runs" on the fake
// clock until its time is up.
class ScriptedLauncher final : public Launcher {
public:
    ScriptedLauncher(FakeClock& clock, const ProgramFolder& folder) : m_clock(clock), m_folder(folder) {}

    ProcessId Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
        // the name.
        const std::string name = program.substr(program.find_last_of('/') + 1);
        // Recorded before the start can fail: a script that cannot start still counts as one
        // attempt in the tests.
        started.push_back(name);
        startedAt[name] = m_clock.now;
        // A name without an entry gets a default Act: it starts, writes its marker, leaves no
        // output and ends at once with status 0. The copy keeps a running script independent of
        // later changes to acts.
        const Act act = acts[name];
        if (!act.starts)
            throw LaunchError(program, ENOENT);
        // The output has to be there before the marker, because the marker tells the waiting side
        // that the script's work is done.
        if (act.output) {
            m_folder.write(kIpConfigFile, *act.output);
            if (act.unreadableOutput)
                chmod(m_folder.path(kIpConfigFile).c_str(), 0);
        }
        if (act.marker)
            m_folder.write(kMarkerFile, "");
        // Only a script that really started gets a number; the first one is 101.
        const ProcessId process = ++m_last;
        m_running[process] = {name, m_clock.now, act};
        (void)arguments;
        return process;
    }

    // Besides answering, this is where a pretended script goes on acting: nothing runs in the
    // background, so a late marker appears with the first call after its time. If that call also
    // comes after the script's end, it writes the marker and returns true.
    bool HasEnded(ProcessId process) override
    {
        // An unknown process would get a default entry with start 0 and count as ended, so pass
        // only numbers that Start() returned.
        Running& running = m_running[process];
        // The flag lets the late marker be written once only. Without it each further call would
        // put the file back after the command had removed it.
        if (running.act.lateMarkerMs && !running.lateMarkerWritten &&
            m_clock.now - running.start >= *running.act.lateMarkerMs) {
            m_folder.write(kMarkerFile, "");
            running.lateMarkerWritten = true;
        }
        const std::uint64_t runsOn = running.act.runsOnMs;
        // With the default of 0 a script has ended by the first call. The largest value is kept
        // apart as "never ends" and is not compared with the clock.
        return runsOn != std::numeric_limits<std::uint64_t>::max() && m_clock.now - running.start >= runsOn;
    }
    void ReapEnded() override {}
    // Asks HasEnded() first, so this call too can write a late marker.
    std::optional<int> ExitStatus(ProcessId process) override
    {
        return HasEnded(process) ? m_running[process].act.exitStatus : std::nullopt;
    }

    // Keyed by file name without folder, and to be filled before the script is started.
    std::map<std::string, Act> acts;
    std::vector<std::string> started;
    std::map<std::string, std::uint64_t> startedAt;

private:
    struct Running {
        std::string name;
        std::uint64_t start = 0;
        Act act;
        bool lateMarkerWritten = false;
    };
    FakeClock& m_clock;
    const ProgramFolder& m_folder;
    ProcessId m_last = 100;
    std::map<ProcessId, Running> m_running;
};

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// The lines end in CR LF, so the tests also see that neither character stays in the lines read.
const std::string kReadBack = "Adapter: eth0\r\nIP-Adresse: 10.0.0.5\r\n";

class NetworkCommand : public ::testing::Test {
protected:
    // The grace time for a script to end after its marker. The rows that run on for 3000 or 5000
    // ms exceed it and become Unknown, yet stay far below the bound of 120000 ms from settings().
    NetworkCommand() { session.graceMs = 2000; }

    // Scripts and output share one folder here, so the same path is passed twice; the last test of
    // the file uses two different ones.
    NetworkCommandResult change()
    {
        return RunChange(session, folder.vbsPath(), folder.vbsPath(),
                         SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"), "eth0", settings());
    }
    NetworkCommandResult readBack()
    {
        return RunReadBack(session, folder.vbsPath(), folder.vbsPath(), "eth0", settings());
    }

    NetworkCommandSettings settings()
    {
        NetworkCommandSettings s;
        s.boundMs = 120000;
        // Both callbacks write into this fixture, so the settings must not be used after the test
        // object is gone.
        s.processEvents = [this] { ++events; };
        s.onStage = [this](CommandStage stage) { stages.push_back(stage); };
        return s;
    }

    std::vector<std::string> lines(std::initializer_list<const char*> texts) const
    {
        return std::vector<std::string>(texts.begin(), texts.end());
    }

    // The order of these members matters: launcher is built from clock and folder, and session
    // from launcher and clock.
    ProgramFolder folder;
    FakeClock clock;
    ScriptedLauncher launcher{clock, folder};
    ScriptSession session{launcher, clock};
    std::vector<CommandStage> stages;
    int events = 0;
};

// What the two scripts do and what the command must report about it. The read-back's Act is also
// given where that script must not run, so that a wrongly started one would show in the results.
struct Row {
    // Also becomes the test's name, so it must stay unique among the rows after its conversion.
    const char* rule;
    Act change;
    Act readBack;
    ScriptOutcome changeOutcome;
    std::optional<int> changeStatus;
    ScriptOutcome readBackOutcome;
    std::optional<ScriptError::Kind> failure; // nullopt with failureText empty: none
    std::vector<std::string> lines;
};

// Every row gets a new fixture, so no files, lock or clock time carry over from one row to the
// next.
class ChangeResults : public NetworkCommand, public ::testing::WithParamInterface<Row> {};

TEST_P(ChangeResults, AreReportedInOneResult)
{
    const Row& row = GetParam();
    launcher.acts["setdhcp.vbs"] = row.change;
    launcher.acts["getipconfig.vbs"] = row.readBack;

    const NetworkCommandResult result = change();

    EXPECT_EQ(result.change.outcome, row.changeOutcome);
    EXPECT_EQ(result.change.exitStatus, row.changeStatus);
    EXPECT_EQ(result.readBack.outcome, row.readBackOutcome);
    // Presence is compared first, since the kinds can only be compared when both sides have a
    // failure.
    EXPECT_EQ(result.failure.has_value(), row.failure.has_value());
    if (result.failure && row.failure) {
        EXPECT_EQ(result.failure->kind, row.failure) << result.failure->message;
    }
    EXPECT_EQ(result.output.lines, row.lines);
    EXPECT_EQ(result.output.cut, ScriptOutput::Cut::None);
    // The expected numbers of starts and stages follow from the row: two when the read-back ran,
    // otherwise one, even if the change could not start.
    const bool readBackRan = row.readBackOutcome != ScriptOutcome::NotRun;
    EXPECT_EQ(launcher.started.size(), readBackRan ? 2u : 1u) << "a change that did not end is not read back";
    EXPECT_EQ(stages.size(), readBackRan ? 2u : 1u);
    // Marker and output must be gone after every row, including those that end in a failure.
    EXPECT_FALSE(folder.exists("ok"));
    EXPECT_FALSE(folder.exists("ip.txt"));
    // Asked while session is still alive. The two Busy kinds belong to the rows whose change runs
    // for kNever; after CannotStart or EndedWithoutMarker no script is left, so the lock must be
    // free again.
    EXPECT_EQ(TryLockElsewhere(folder.path(kFolderLockFile)),
              row.failure == ScriptError::Kind::StillRunning || row.failure == ScriptError::Kind::BoundReached
                  ? FolderLock::Attempt::Busy
                  : FolderLock::Attempt::Taken)
        << "the folder stays held exactly while a script of the command may still run";
}

// The ordinary read-back: output, marker, status 0. It copies kReadBack during start-up, so that
// string has to be defined above it.
const Act kOk = Act().writing(kReadBack);
// The text of kReadBack without its line endings; the last CR LF adds no empty third line.
const std::vector<std::string> kLines{"Adapter: eth0", "IP-Adresse: 10.0.0.5"};

// A script's bad end and a failure of the command are kept apart. Status 3 after a marker gives
// Failed with no failure set, and the read-back still runs. Ending with status 1 and no marker
// gives Error, a failure and no exit status. A change running for 5000 ms is Unknown after the
// 2000 ms grace time, but the read-back follows once it has ended; one that never ends leaves the
// read-back NotRun.
INSTANTIATE_TEST_SUITE_P(
    NetworkCommand, ChangeResults,
    ::testing::Values(
        Row{"success", Act(), kOk, ScriptOutcome::Succeeded, 0, ScriptOutcome::Succeeded, {}, kLines},
        Row{"a non-zero status is a failure and the read-back still runs",
            Act().exiting(3),
            kOk,
            ScriptOutcome::Failed,
            3,
            ScriptOutcome::Succeeded,
            {},
            kLines},
        Row{"running on after the marker leaves the outcome unknown",
            Act().runningOn(5000),
            kOk,
            ScriptOutcome::Unknown,
            std::nullopt,
            ScriptOutcome::Succeeded,
            {},
            kLines},
        Row{"running on beyond the bound reads nothing back",
            Act().runningOn(kNever),
            kOk,
            ScriptOutcome::Unknown,
            std::nullopt,
            ScriptOutcome::NotRun,
            ScriptError::Kind::StillRunning,
            {}},
        Row{"a script that ends without marker",
            Act().withoutMarker().exiting(1),
            kOk,
            ScriptOutcome::Error,
            std::nullopt,
            ScriptOutcome::NotRun,
            ScriptError::Kind::EndedWithoutMarker,
            {}},
        Row{"a script that cannot start",
            Act().notStarting(),
            kOk,
            ScriptOutcome::Error,
            std::nullopt,
            ScriptOutcome::NotRun,
            ScriptError::Kind::CannotStart,
            {}},
        Row{"the bound",
            Act().withoutMarker().runningOn(kNever),
            kOk,
            ScriptOutcome::Error,
            std::nullopt,
            ScriptOutcome::NotRun,
            ScriptError::Kind::BoundReached,
            {}},
        Row{"a read-back that fails keeps its lines",
            Act(),
            Act().writing(kReadBack).exiting(1),
            ScriptOutcome::Succeeded,
            0,
            ScriptOutcome::Failed,
            {},
            kLines},
        Row{"a read-back that runs on after its marker",
            Act(),
            Act().writing(kReadBack).runningOn(3000),
            ScriptOutcome::Succeeded,
            0,
            ScriptOutcome::Unknown,
            {},
            kLines},
        Row{"a read-back without output", Act(), Act(), ScriptOutcome::Succeeded, 0, ScriptOutcome::Succeeded, {}, {}}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores here, so "the bound" becomes
        // "the_bound". The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.rule; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(NetworkCommand, AfterAnUnknownOutcomeTheReadBackWaitsForTheScriptsEndAndItsLateMarker)
{
    // The marker is there at 0 ms, the grace time is over at 2000 ms and the outcome is Unknown.
    // The second marker comes at about 6000 ms, during the wait for the end at 8000 ms, and has to
    // be removed as well.
    launcher.acts["setdhcp.vbs"] = Act().runningOn(8000).markingLate(6000);
    launcher.acts["getipconfig.vbs"] = Act().writing(kReadBack);
    int eventsAfterMarker = 0;
    NetworkCommandSettings s = settings();
    // Replaces the fixture's callback, so events stays 0 in this test. Each call adds 1 if the
    // fake clock is past 3200 and 0 otherwise.
    s.processEvents = [&] { eventsAfterMarker += clock.now > 1000 + 2200; };

    const NetworkCommandResult result =
        RunChange(session, folder.vbsPath(), folder.vbsPath(),
                  SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"), "eth0", s);

    EXPECT_EQ(result.change.outcome, ScriptOutcome::Unknown);
    EXPECT_GE(launcher.startedAt["getipconfig.vbs"], launcher.startedAt["setdhcp.vbs"] + 8000)
        << "the read-back started while the change still ran";
    EXPECT_EQ(result.output.lines, kLines);
    EXPECT_GT(eventsAfterMarker, 0) << "the window is repainted while it waits";
    EXPECT_FALSE(folder.exists("ok")) << "the late marker is gone";
}

TEST_F(NetworkCommand, AnUnreadableOutputIsAFailureWithTheLinesKeptAndTheFileLeft)
{
    launcher.acts["getipconfig.vbs"] = Act().writing(kReadBack).unreadable();
    NetworkCommandResult result;
    {
        // Held only for the read-back; result is declared outside the block so that it can be
        // checked afterwards. Mode 0 alone would not keep a process running as root from reading
        // the file.
        FilePermissionsApply asUser;
        result = readBack();
    }
    ASSERT_TRUE(result.failure);
    // No ScriptError kind applies: the script itself succeeded, as the outcome below shows, and
    // only the reading of its output failed.
    EXPECT_EQ(result.failure->kind, std::nullopt);
    EXPECT_EQ(result.failure->message, "File access denied");
    EXPECT_EQ(result.readBack.outcome, ScriptOutcome::Succeeded);
    EXPECT_TRUE(folder.exists("ip.txt"));
}

TEST_F(NetworkCommand, ABusyFolderRunsNothing)
{
    LockHeldElsewhere other(folder.path(kFolderLockFile));
    // Without the lock really being held elsewhere, the rest of the test would say nothing about a
    // busy folder.
    ASSERT_TRUE(other.Taken());
    // Passes on the fake clock, so the test does not really wait half a second.
    session.lockBoundMs = 500;
    const NetworkCommandResult result = change();
    EXPECT_EQ(result.change.outcome, ScriptOutcome::Error);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ScriptError::Kind::FolderBusy);
    EXPECT_TRUE(launcher.started.empty());
    // No script was started, so these calls can only come from the wait for the lock: the window
    // is served during that time too.
    EXPECT_GT(events, 0);
}

TEST_F(NetworkCommand, AReadBackAloneRunsOnlyItsScriptAndNeverShowsAnOldOutput)
{
    // Left over from an earlier run. The script below succeeds but writes no output, so found
    // could only be true if this old file had been read.
    folder.write("ip.txt", "IP-Adresse: alt\r\n");
    launcher.acts["getipconfig.vbs"] = Act();
    const NetworkCommandResult result = readBack();
    EXPECT_EQ(launcher.started, std::vector<std::string>{"getipconfig.vbs"});
    EXPECT_EQ(result.change.outcome, ScriptOutcome::NotRun);
    EXPECT_FALSE(result.output.found);
    EXPECT_EQ(stages, std::vector<CommandStage>{CommandStage::ReadingBack});
}

struct CutRow {
    const char* rule;
    // A function, so that a large text such as the 20 MB line is built only when its own test runs
    // and not when the rows are registered.
    std::function<std::string()> output;
    ScriptOutput::Cut cut;
    std::size_t lines;
    // Indexes into the output's lines of those cut at the length bound. Such a line alone does not
    // set cut, which speaks of the output as a whole.
    std::vector<std::size_t> longLines;
};

class CutOutput : public NetworkCommand, public ::testing::WithParamInterface<CutRow> {};

TEST_P(CutOutput, IsBoundedInLinesBytesAndLineLength)
{
    launcher.acts["getipconfig.vbs"] = Act().writing(GetParam().output());
    const NetworkCommandResult result = readBack();
    EXPECT_EQ(result.output.cut, GetParam().cut);
    EXPECT_EQ(result.output.lines.size(), GetParam().lines);
    EXPECT_EQ(result.output.longLines, GetParam().longLines);
    for (const std::string& line : result.output.lines)
        EXPECT_LE(line.size(), kMaxLineLength);
    EXPECT_FALSE(folder.exists("ip.txt"));
    // Cut output still counts as a successful read-back, and its file is removed as usual.
    EXPECT_FALSE(result.failure);
}

std::string Repeated(const std::string& line, std::size_t times)
{
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += line;
    return text;
}

INSTANTIATE_TEST_SUITE_P(NetworkCommand, CutOutput,
                         ::testing::Values(CutRow{"exactly the line bound is not cut",
                                                  [] { return Repeated("x\r\n", kMaxOutputLines); },
                                                  ScriptOutput::Cut::None,
                                                  kMaxOutputLines,
                                                  {}},
                                           CutRow{"more lines than the bound",
                                                  [] { return Repeated("x\r\n", kMaxOutputLines + 1); },
                                                  ScriptOutput::Cut::Lines,
                                                  kMaxOutputLines,
                                                  {}},
                                           CutRow{"a line of exactly the length bound is whole",
                                                  [] { return std::string(kMaxLineLength, 'a') + "\r\nb\r\n"; },
                                                  ScriptOutput::Cut::None,
                                                  2,
                                                  {}},
                                           CutRow{"a longer line is cut and the next one is read",
                                                  [] { return std::string(kMaxLineLength + 1, 'a') + "\r\nb\r\n"; },
                                                  ScriptOutput::Cut::None,
                                                  2,
                                                  {0}},
                                           CutRow{"a 20 MB line without end",
                                                  [] { return std::string(20 * 1000 * 1000, 'a'); },
                                                  ScriptOutput::Cut::Bytes,
                                                  1,
                                                  {0}},
                                           CutRow{"many long lines reach the byte bound",
                                                  [] { return Repeated(std::string(2000, 'a') + "\n", 1000); },
                                                  ScriptOutput::Cut::Bytes, kMaxOutputBytes / 2001 + 1,
                                                  [] {
                                                      std::vector<std::size_t> all;
                                                      for (std::size_t i = 0; i < kMaxOutputBytes / 2001;
                                                           ++i) // the last one ends at the bound, short
                                                          all.push_back(i);
                                                      return all;
                                                  }()}),
                         [](const auto& info) {
                             // The same conversion as for ChangeResults. Two rules that differ
                             // only in spaces or punctuation would get the same name, which
                             // googletest rejects.
                             std::string name;
                             for (const char* c = info.param.rule; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(OutputTexts, NameEveryCutInGerman)
{
    ScriptOutput output;
    output.found = true;
    // \xfc is a single byte, "ü" in Latin-1 and not valid UTF-8, so the texts must not be decoded
    // as UTF-8.
    output.lines = {"IP-Adresse: 10.0.0.5", std::string(kMaxLineLength, 'a'), "T\xfcr"};
    output.longLines = {1};
    output.cut = ScriptOutput::Cut::Bytes;
    const QStringList texts = OutputTexts(output);
    // Three lines and one closing note about the cut of the whole output.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], QString(kMaxLineLength, u'a') + QStringLiteral(" [Zeile nach 1000 Zeichen abgeschnitten]"));
    EXPECT_EQ(texts[2], QStringLiteral(u"Tür"));
    EXPECT_EQ(texts[3], QStringLiteral("[Ausgabe nach 1048576 Bytes abgeschnitten; der Rest wird nicht angezeigt.]"));
    // This note names the number of lines held here, 3, and not the constant kMaxOutputLines.
    output.cut = ScriptOutput::Cut::Lines;
    EXPECT_EQ(OutputTexts(output).last(),
              QStringLiteral("[Ausgabe nach 3 Zeilen abgeschnitten; der Rest wird nicht angezeigt.]"));
}

// A real script that writes its marker, runs on beyond the grace time and then writes
// its marker once more: the read-back waits for its end, and the late marker ends
// neither the read-back's wait nor stays behind.
TEST(NetworkCommandWithRealScripts, AScriptOutlivingItsMarkerIsWaitedForBeforeTheReadBack)
{
    ProgramFolder folder;
    // The files are named .vbs but hold shell commands. $2 is the output folder with its closing
    // slash, so "$2ok" is the marker's path. The second marker comes after 0.6 s, and change.end
    // records the time after that.
    folder.writeScript("setdhcp.vbs", ": > \"$2ok\"\nsleep 0.6\n: > \"$2ok\"\ndate +%s%N > \"$2change.end\"\n");
    // $3 is the name of the output file. The pause before the output matters: a marker left by the
    // change would end this script's wait before there was anything to read.
    folder.writeScript("getipconfig.vbs", "date +%s%N > \"$2readback.start\"\nsleep 0.2\n"
                                          "printf 'IP-Adresse: 10.0.0.5\\r\\n' > \"$2$3\"\n: > \"$2ok\"\n");
    ScriptSession session;
    // Real milliseconds here: 100 ms are over long before the change ends after 600 ms, so its
    // outcome is Unknown.
    session.graceMs = 100;
    NetworkCommandSettings settings;
    settings.boundMs = 10000;

    const NetworkCommandResult result =
        RunChange(session, folder.vbsPath(), folder.vbsPath(),
                  SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"), "eth0", settings);

    EXPECT_EQ(result.change.outcome, ScriptOutcome::Unknown);
    EXPECT_EQ(result.readBack.outcome, ScriptOutcome::Succeeded);
    EXPECT_EQ(result.output.lines, std::vector<std::string>{"IP-Adresse: 10.0.0.5"});
    // Both files hold nanoseconds since 1970 (%N needs GNU date). The 19 digits fit into a long
    // long, and stoll stops at the line feed.
    EXPECT_LE(std::stoll(folder.read("change.end")), std::stoll(folder.read("readback.start")))
        << "the read-back overlapped the change";
    EXPECT_FALSE(folder.exists("ok"));
    EXPECT_FALSE(folder.exists("ip.txt"));
}

} // namespace

// Installed, the scripts stay in the program's read-only folder and write into the
// user's folder: both scripts run from the one, their marker, output and lock are in the
// other, and nothing is written beside the scripts.
TEST(NetworkCommandWithRealScripts, ScriptsRunFromTheirFolderAndWriteIntoTheOutputFolder)
{
    // Two separate folders, so that a file written to the wrong one shows up.
    ProgramFolder scripts("Programm/");
    ProgramFolder output("Benutzer/");
    scripts.writeScript("setdhcp.vbs", ": > \"$2ok\"\n");
    scripts.writeScript("getipconfig.vbs", "printf 'IP-Adresse: 10.0.0.5\\r\\n' > \"$2$3\"\n: > \"$2ok\"\n");
    ScriptSession session;
    NetworkCommandSettings settings;
    settings.boundMs = 10000;

    const NetworkCommandResult result =
        RunChange(session, scripts.vbsPath(), output.vbsPath(),
                  SetDhcpScriptArguments(scripts.vbsPath(), output.vbsPath(), "eth0"), "eth0", settings);

    EXPECT_EQ(result.change.outcome, ScriptOutcome::Succeeded);
    EXPECT_EQ(result.readBack.outcome, ScriptOutcome::Succeeded);
    EXPECT_EQ(result.output.lines, std::vector<std::string>{"IP-Adresse: 10.0.0.5"});
    EXPECT_FALSE(result.failure.has_value());
    EXPECT_FALSE(output.exists("ok"));
    EXPECT_FALSE(output.exists("ip.txt"));
    // Unlike marker and output, the lock file stays after the command has finished.
    EXPECT_TRUE(output.exists(kFolderLockFile)) << "the lock belongs beside the output";
    // Hidden is included so that a file with a leading dot would be noticed too. entryList sorts
    // by name, so the expected names have to be in alphabetical order.
    EXPECT_EQ(QDir(QString::fromStdString(scripts.vbsPath())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("getipconfig.vbs"), QStringLiteral("setdhcp.vbs")}))
        << "written beside the scripts";
}
