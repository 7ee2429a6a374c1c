// The commands from the terminal with fake scripts: the argument vectors the scripts
// receive, what is printed, and the exit statuses.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "cli/cli_run.h"
#include "scripts/script_arguments.h"
#include "scripts/script_session.h"
#include "support/core/file_access_override.h"
#include "support/core/library_file.h"
#include "support/core/lock_in_other_process.h"
#include "support/core/program_folder.h"
#include "support/core/table_helpers.h"

namespace {

// Sections A and C share the title Labor. "Platz 1" occurs in both and is ambiguous, while "Platz
// 2" and "Platz 3" occur once each. Every entry has its own IP address, so the address a script
// receives tells which entry was taken. Büro holds the awkward values: quotes, a leading dash,
// shell text, blanks around a gateway and an empty DNS.
const Lines kLibrary = {"[A]",
                        "Root=Labor",
                        "0Titel=Platz 2",
                        "0IP=10.0.0.2",
                        "0Subnet=255.0.0.0",
                        "0GW=10.0.0.1",
                        "0DNS=10.0.0.53",
                        "0Hinweis=T\xfcr",
                        "1Titel=Platz 1",
                        "1IP=10.0.0.1",
                        "[B]",
                        "Root=B\xfcro",
                        "0Titel=Empfang \"Nord\"",
                        "0IP=192.168.1.5",
                        "0Subnet=255.255.255.0",
                        "0GW= 192.168.1.1 ",
                        "0DNS=",
                        "1Titel=-10 dB",
                        "1IP=192.168.1.6",
                        "2Titel=$(rm -rf /); x",
                        "2IP=192.168.1.7",
                        "[C]",
                        "Root=Labor",
                        "0Titel=Platz 3",
                        "0IP=10.0.0.3",
                        "1Titel=Platz 1",
                        "1IP=10.0.0.11"};

// Standardadapter counts from zero, so 1 is the second adapter, which the program lists as number
// 2. It must stay the last line, since kNoneChosen replaces it by position.
const Lines kAdapters = {"[Adapter1]",
                         "Beschreibung=B\xfcro mit DHCP (tvlan0)",
                         "MAC=02:00:00:00:00:01",
                         "[Adapter2]",
                         "Beschreibung=Labor ohne DHCP (tvlan1)",
                         "MAC=02:00:00:00:00:02",
                         "[Optionen]",
                         "Standardadapter=1"};

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives each test a program folder with library, adapter file and three scripts that record their
// arguments. Run calls the command line in this process with string streams; Args then tells what
// a script received, and a script that left no record was not started.
class CliRun : public ::testing::Test {
public: // the rows of a table prepare the fixture
    void SetUp() override
    {
        Write("config.ini", kLibrary);
        Write("PC42.ini", kAdapters);
        // The read-back writes its two lines and adds nothing; tests that need another ending
        // write the script again.
        WriteReadBack("");
        folder.writeRecordingScript("setip.vbs");
        folder.writeRecordingScript("setdhcp.vbs");
    }

    void Write(const std::string& name, const Lines& lines) const
    {
        // Binary mode keeps the CR LF line ends as they are, and trunc replaces what SetUp wrote
        // before.
        std::ofstream(folder.programFolder() + name, std::ios::binary | std::ios::trunc) << Crlf(lines);
    }

    std::string Read(const std::string& name) const
    {
        // Returns the raw bytes for comparing a file before and after a command. A file that
        // cannot be opened gives an empty string.
        std::ifstream in(folder.programFolder() + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // getipconfig.vbs writes two lines (the description as it came, Windows-1252) and then runs body.
    void WriteReadBack(const std::string& body) const
    {
        // The script gets the adapter description as $1, the folder as $2 and the file name as $3,
        // and joins the last two without a separator, so the folder must end in a slash. The body
        // comes after the output, so a script that fails in it has still left its two lines.
        folder.writeRecordingScript("getipconfig.vbs", "printf 'Adapter: %s\\r\\nIP-Adresse: 10.0.0.2\\r\\n' \"$1\" "
                                                       "> \"$2$3\"\n" +
                                                           body);
    }

    Result Run(const std::vector<std::string>& arguments, const char* codeset = "UTF-8")
    {
        std::ostringstream out;
        std::ostringstream err;
        // Set anew on each call, so a codeset used by one run does not carry over to the next. The
        // session and the other settings stay as the test left them.
        environment.terminal = TerminalText(codeset);
        Result result;
        result.status = RunCommandLine(arguments, environment, session, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::vector<std::string> Args(const std::string& script) const { return folder.recordedArguments(script); }
    std::string Script(const std::string& name) const { return folder.path(name); }
    // A script runs from its folder as opened, and sees itself there.
    static std::string Self(const std::string& name) { return "/dev/fd/5/" + name; }

    ProgramFolder folder;
    ScriptSession session;
    // The folders are given as a function that is called when a command needs them, not as a
    // value. It captures this, which is valid as long as the fixture lives.
    CliEnvironment environment{[this] { return ProgramFolders::Portable(folder.programFolder()); }, "PC42",
                               TerminalText("UTF-8"), 5000};
};

TEST_F(CliRun, ApplyRunsTheChangeAndTheReadBackAsTheWindowDoes)
{
    // Both files are joined into one string, so a change to either shows up in a single comparison
    // at the end.
    const std::string before = Read("PC42.ini") + Read("config.ini");
    const Result result = Run({"--apply", "Labor", "Platz 2"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The recorded vector starts with the script itself, followed by address, mask, gateway, DNS,
    // adapter description and folder. The description is the uncut one from the adapter file, as
    // the scripts look for that text.
    EXPECT_EQ(Args("setip.vbs"), (std::vector<std::string>{Self("setip.vbs"), "10.0.0.2", "255.0.0.0", "10.0.0.1",
                                                           "10.0.0.53", "Labor ohne DHCP (tvlan1)", folder.vbsPath()}));
    // The read-back uses the same adapter as the change before it and is told where to write; the
    // command prints that file and then removes it.
    EXPECT_EQ(Args("getipconfig.vbs"), (std::vector<std::string>{Self("getipconfig.vbs"), "Labor ohne DHCP (tvlan1)",
                                                                 folder.vbsPath(), "ip.txt"}));
    // The success line comes after the read-back, so the user sees the new values before the
    // verdict.
    EXPECT_EQ(result.out, "Konfiguration wird geändert...\nLese IP-Konfiguration\n\nAdapter: Labor ohne DHCP (tvlan1)\n"
                          "IP-Adresse: 10.0.0.2\nÄnderung durchgeführt!\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Read("PC42.ini") + Read("config.ini"), before) << "the command writes neither file";
    // ip.txt and the ok marker are traces of a run. If they stayed, the next run could take them
    // for its own.
    EXPECT_FALSE(folder.exists("ip.txt"));
    EXPECT_FALSE(folder.exists("ok"));
}

struct TitleRow {
    const char* rule;
    std::vector<std::string> arguments;
    // The character set in which the arguments are written, which the command must undo before it
    // compares them with the Windows-1252 titles.
    const char* codeset;
    std::string ip;
};

class ApplyTitles : public CliRun, public ::testing::WithParamInterface<TitleRow> {};

TEST_P(ApplyTitles, NameTheEntryAsTheTreeShowsIt)
{
    const Result result = Run(GetParam().arguments, GetParam().codeset);
    ASSERT_EQ(result.status, 0) << result.err;
    // A fatal check, because indexing the address below would be undefined if the script had
    // recorded too little.
    ASSERT_GE(Args("setip.vbs").size(), 2u);
    EXPECT_EQ(Args("setip.vbs")[1], GetParam().ip);
}

// The same node title arrives once as \xc3\xbc in UTF-8 and once as \xfc in ISO-8859-15. "-10 dB"
// is taken as an entry and not as an option because it stands where --apply expects a title. Labor
// alone names two nodes, yet "Platz 3" is found since one of them has it.
INSTANTIATE_TEST_SUITE_P(
    CliRun, ApplyTitles,
    ::testing::Values(
        TitleRow{"umlaut in utf 8", {"--apply", "B\xc3\xbcro", "Empfang \"Nord\""}, "UTF-8", "192.168.1.5"},
        TitleRow{"umlaut in latin 9", {"--apply", "B\xfcro", "Empfang \"Nord\""}, "ISO-8859-15", "192.168.1.5"},
        TitleRow{"title starting with a dash", {"--apply", "B\xc3\xbcro", "-10 dB"}, "UTF-8", "192.168.1.6"},
        TitleRow{"shell characters are text", {"--apply", "B\xc3\xbcro", "$(rm -rf /); x"}, "UTF-8", "192.168.1.7"},
        TitleRow{"repeated node title with a unique entry", {"--apply", "Labor", "Platz 3"}, "UTF-8", "10.0.0.3"},
        TitleRow{"adapter option before the command",
                 {"--adapter", "1", "--apply", "Labor", "Platz 3"},
                 "UTF-8",
                 "10.0.0.3"}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST_F(CliRun, ValuesGoToTheScriptUntrimmedAndEmptyValuesStayArguments)
{
    ASSERT_EQ(Run({"--apply", "B\xc3\xbcro", "Empfang \"Nord\""}).status, 0);
    // The gateway is stored with blanks around it and arrives without them. The empty DNS must
    // stay as an argument of its own; if it were dropped, the adapter description would move into
    // its place.
    EXPECT_EQ(Args("setip.vbs"),
              (std::vector<std::string>{Self("setip.vbs"), "192.168.1.5", "255.255.255.0", "192.168.1.1", "",
                                        "Labor ohne DHCP (tvlan1)", folder.vbsPath()}))
        << "the INI engine trims the stored value, nothing else does";
}

struct AdapterRow {
    const char* rule;
    std::vector<std::string> option;
    std::string description;
};

class AdapterOption : public CliRun, public ::testing::WithParamInterface<AdapterRow> {};

// Each way to name the adapter must end in the same description from the adapter file, in
// Windows-1252, for the change script and for the read-back.
TEST_P(AdapterOption, ChoosesTheAdapterForThisCommandOnly)
{
    const std::string before = Read("PC42.ini");
    std::vector<std::string> arguments = {"--dhcp"};
    // An empty option leaves plain --dhcp, which falls back on the remembered adapter.
    arguments.insert(arguments.end(), GetParam().option.begin(), GetParam().option.end());
    const Result result = Run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Args("setdhcp.vbs"),
              (std::vector<std::string>{Self("setdhcp.vbs"), GetParam().description, folder.vbsPath()}));
    EXPECT_EQ(Args("getipconfig.vbs")[1], GetParam().description);
    EXPECT_EQ(Read("PC42.ini"), before) << "the remembered choice stays";
}

// The value may follow as the next argument or after an equals sign. The description is typed in
// UTF-8 with \xc3\xbc and reaches the script as \xfc.
INSTANTIATE_TEST_SUITE_P(CliRun, AdapterOption,
                         ::testing::Values(AdapterRow{"remembered adapter", {}, "Labor ohne DHCP (tvlan1)"},
                                           AdapterRow{"by number", {"--adapter", "1"}, "B\xfcro mit DHCP (tvlan0)"},
                                           AdapterRow{
                                               "by interface name", {"--adapter=tvlan0"}, "B\xfcro mit DHCP (tvlan0)"},
                                           AdapterRow{"by description",
                                                      {"--adapter", "B\xc3\xbcro mit DHCP (tvlan0)"},
                                                      "B\xfcro mit DHCP (tvlan0)"}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST_F(CliRun, ShowRunsOnlyTheReadBackAndPrintsItInTheTerminalsSet)
{
    Result result = Run({"--show", "--adapter", "tvlan0"}, "ISO-8859-15");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Lese IP-Konfiguration\n\nAdapter: B\xfcro mit DHCP (tvlan0)\nIP-Adresse: 10.0.0.2\n");
    // The recording scripts leave a file with the ending .args, so its absence shows that neither
    // change script was started.
    EXPECT_FALSE(folder.exists("setip.vbs.args"));
    EXPECT_FALSE(folder.exists("setdhcp.vbs.args"));

    // This is the name the C library uses for plain ASCII. The umlaut has no place in it and is
    // printed as a single question mark, so the line keeps its length.
    result = Run({"--show", "--adapter", "tvlan0"}, "ANSI_X3.4-1968");
    EXPECT_EQ(result.out, "Lese IP-Konfiguration\n\nAdapter: B?ro mit DHCP (tvlan0)\nIP-Adresse: 10.0.0.2\n");
}

TEST_F(CliRun, ListShowsTheTreesOrderAndMarksTheAdapter)
{
    // Stored as b, A and an empty title, to be listed as empty, A, b. In the node b the entry
    // "äns" must come before "Zwei", although it is stored later and its first byte \xe4 is larger
    // than that of Z.
    Write("config.ini", {"[A]", "Root=b", "0Titel=Zwei", "0IP=1.1.1.2", "1Titel=\xe4ns", "1Hinweis=Notiz", "[B]",
                         "Root=A", "[C]", "Root=", "0Titel=leer"});
    Result result = Run({"--list"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Missing keys print as empty fields, so the labels are the same on each line, and a node
    // without entries is still listed by its title.
    EXPECT_EQ(result.out, "IP-Konfigurationen:\n"
                          "\"\"\n"
                          "  \"leer\" | IP-Adresse:  | Subnet-Mask:  | Gateway:  | DNS-Server:  | Hinweis: \n"
                          "\"A\"\n"
                          "\"b\"\n"
                          "  \"äns\" | IP-Adresse:  | Subnet-Mask:  | Gateway:  | DNS-Server:  | Hinweis: Notiz\n"
                          "  \"Zwei\" | IP-Adresse: 1.1.1.2 | Subnet-Mask:  | Gateway:  | DNS-Server:  | Hinweis: \n"
                          "\n"
                          "Netzwerk-Adapter:\n"
                          "  1: Büro mit DHCP (tvlan0)\n"
                          "* 2: Labor ohne DHCP (tvlan1)\n");

    // The star moves to the adapter named by the option; without the option it marks the
    // remembered one.
    result = Run({"--list", "--adapter", "tvlan0"});
    EXPECT_NE(result.out.find("* 1: Büro mit DHCP (tvlan0)\n  2: Labor"), std::string::npos) << result.out;
}

TEST_F(CliRun, ListWithoutAdapterFileSaysWhatIsMissing)
{
    // The library is emptied but not removed, since --list ends with status 9 when it is missing.
    // A missing adapter file is no error for --list, only a note on standard error.
    Write("config.ini", {});
    std::remove((folder.programFolder() + "PC42.ini").c_str());
    const Result result = Run({"--list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "IP-Konfigurationen:\n  (keine)\n\nNetzwerk-Adapter:\n  (keine)\n");
    EXPECT_NE(result.err.find("PC42.ini fehlt"), std::string::npos) << result.err;
    // The helper resolves names in the folder of the scripts, so the program folder is one level
    // up.
    EXPECT_FALSE(folder.exists("../PC42.ini")) << "reading creates nothing";
}

// The adapters of a row replace the whole adapter file. The message is compared as a prefix, and
// the listed text may stand anywhere in the error output, since the candidates follow the message.
struct FailureRow {
    const char* rule;
    std::vector<std::string> arguments;
    Lines adapters;
    int status;
    std::string message; // the start of the error output
    std::string listed;  // a candidate the error output names
};

class Failures : public CliRun, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(Failures, EndWithTheirStatusAndRunNoScript)
{
    Write("PC42.ini", GetParam().adapters);
    const Result result = Run(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err.substr(0, GetParam().message.size()), GetParam().message) << result.err;
    EXPECT_NE(result.err.find(GetParam().listed), std::string::npos) << result.err;
    // These errors are found before the first progress line is printed, so standard output stays
    // empty and a pipe behind it gets nothing.
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(folder.exists("setip.vbs.args") || folder.exists("setdhcp.vbs.args") ||
                 folder.exists("getipconfig.vbs.args"));
}

// All lines of kAdapters except the last, followed by an index of -1, which means that none is
// chosen. This relies on kAdapters being defined earlier in the same file, as such constants are
// initialized in the order of their definitions.
const Lines kNoneChosen = Join({Lines(kAdapters.begin(), kAdapters.end() - 1), {"Standardadapter=-1"}});
// Two cards whose descriptions differ but whose interface name is the same, so that eth0 cannot
// decide between them.
const Lines kSameInterface = {"[Adapter1]", "Beschreibung=Karte A (eth0)", "[Adapter2]", "Beschreibung=Karte B (eth0)"};

// Status 2 is a wrong command line, 3 a node or entry, 4 an adapter. The ohm sign does not exist
// in Windows-1252, so it can match no title, but the message must repeat it as typed. The row
// without adapters leaves an empty file, not a missing one. The last row names a valid entry, so
// that the adapter is what fails.
INSTANTIATE_TEST_SUITE_P(
    CliRun, Failures,
    ::testing::Values(
        FailureRow{"unknown option",
                   {"--apply", "Labor", "Platz 1", "--now"},
                   kAdapters,
                   2,
                   "Unbekannte Option „--now“.\n",
                   "Hilfe: tavolin --help"},
        FailureRow{"missing value", {"--dhcp", "--adapter"}, kAdapters, 2, "Zu --adapter fehlt der Wert.\n", "--help"},
        FailureRow{"no arguments after a lone adapter",
                   {"--adapter", "1"},
                   kAdapters,
                   2,
                   "Kein Befehl angegeben.\n",
                   "--help"},
        FailureRow{"unknown node",
                   {"--apply", "Lab", "Platz 1"},
                   kAdapters,
                   3,
                   "Knoten „Lab“ nicht gefunden.\nVorhandene Knoten:\n",
                   "  \"Büro\"\n"},
        FailureRow{"unknown entry",
                   {"--apply", "B\xc3\xbcro", "Empfang"},
                   kAdapters,
                   3,
                   "Eintrag „Empfang“ im Knoten „Büro“ nicht gefunden.\n",
                   "  \"Empfang \"Nord\"\"\n"},
        FailureRow{"character outside windows 1252",
                   {"--apply", "Labor \xe2\x84\xa6", "x"},
                   kAdapters,
                   3,
                   "Knoten „Labor \xe2\x84\xa6“ nicht gefunden.\n",
                   "\"Labor\""},
        FailureRow{"ambiguous pair",
                   {"--apply", "Labor", "Platz 1"},
                   kAdapters,
                   3,
                   "„Labor“ „Platz 1“ ist mehrdeutig: 2 Einträge",
                   "IP-Adresse: 10.0.0.11"},
        FailureRow{"no adapter file", {"--dhcp"}, {}, 4, "Die Adapterdatei ", "nennt keinen Netzwerk-Adapter"},
        FailureRow{"no remembered adapter",
                   {"--show"},
                   kNoneChosen,
                   4,
                   "Es ist kein Standardadapter gewählt.",
                   "  2: Labor ohne DHCP (tvlan1)"},
        FailureRow{"unknown adapter",
                   {"--show", "--adapter", "3"},
                   kAdapters,
                   4,
                   "Netzwerk-Adapter „3“ nicht gefunden.",
                   "  1: Büro mit DHCP (tvlan0)"},
        FailureRow{"ambiguous adapter",
                   {"--dhcp", "--adapter", "eth0"},
                   kSameInterface,
                   4,
                   "„eth0“ passt auf mehrere Netzwerk-Adapter",
                   "  2: Karte B (eth0)"},
        FailureRow{"apply checks the adapter too",
                   {"--apply", "Labor", "Platz 2", "--adapter", "tvlan9"},
                   kAdapters,
                   4,
                   "Netzwerk-Adapter „tvlan9“",
                   "tvlan1"}),
    [](const auto& info) { return RowName(info.param.rule); });

// Same status as an adapter file without adapters, but another message, because the remedy
// differs: the file is first made when the window is started.
TEST_F(CliRun, MissingAdapterFileTellsToStartTheWindowOnce)
{
    std::remove((folder.programFolder() + "PC42.ini").c_str());
    const Result result = Run({"--show"});
    EXPECT_EQ(result.status, 4);
    EXPECT_NE(result.err.find("PC42.ini fehlt. Starten Sie Tavolin einmal ohne Argumente"), std::string::npos)
        << result.err;
    EXPECT_FALSE(folder.exists("adapter.vbs.args")) << "the command discovers nothing";
}

TEST_F(CliRun, RefusedChangeShowsTheReadBackAndEndsWithScriptFailed)
{
    // The trap writes the marker as the script exits. With the marker and exit status 1 the script
    // counts as run and failed, which gives 6; without the marker it would give 5.
    folder.writeRecordingScript("setip.vbs", "trap ': > \"$dir/ok\"' EXIT\nexit 1");
    const Result result = Run({"--apply", "Labor", "Platz 2"});
    EXPECT_EQ(result.status, 6);
    EXPECT_EQ(result.out, "Konfiguration wird geändert...\nLese IP-Konfiguration\n\nAdapter: Labor ohne DHCP (tvlan1)\n"
                          "IP-Adresse: 10.0.0.2\n")
        << "the read-back runs; no success line";
    EXPECT_EQ(result.err, "Die Änderung ist fehlgeschlagen: " + Script("setip.vbs") + " endete mit dem Status 1.\n");
}

TEST_F(CliRun, FailingReadBackEndsWithScriptFailed)
{
    // The two output lines are written before the trap and the exit, so there is something to show
    // although the script reports an error.
    WriteReadBack("trap ': > \"$dir/ok\"' EXIT\nexit 2");
    const Result result = Run({"--show"});
    EXPECT_EQ(result.status, 6);
    EXPECT_NE(result.out.find("IP-Adresse: 10.0.0.2"), std::string::npos) << "what it wrote is shown";
    EXPECT_EQ(result.err, Script("getipconfig.vbs") + " meldete einen Fehler (Status 2).\n");
}

TEST_F(CliRun, ReadBackWithoutOutputIsAnErrorAndAnOldOutputIsNotShown)
{
    folder.writeRecordingScript("getipconfig.vbs");
    // Left over as if from an earlier run. The script writes no output this time, and the old
    // address must not be printed as the current one.
    folder.write("ip.txt", "IP-Adresse: alt\r\n");
    const Result result = Run({"--show"});
    EXPECT_EQ(result.status, 1);
    // The heading is printed before the script runs, so it appears even though nothing follows it.
    EXPECT_EQ(result.out, "Lese IP-Konfiguration\n\n");
    EXPECT_EQ(result.err,
              Script("getipconfig.vbs") + " hat keine Ausgabe hinterlassen: " + folder.path("ip.txt") + " fehlt.\n");
}

TEST_F(CliRun, ScriptThatCannotStartEndsWithScriptNotRun)
{
    std::remove(Script("setdhcp.vbs").c_str());
    const Result result = Run({"--dhcp"});
    EXPECT_EQ(result.status, 5);
    // The progress line is out before the start is tried; after the failed start neither a
    // read-back heading nor a success line may follow.
    EXPECT_EQ(result.out, "Konfiguration wird geändert...\n");
    EXPECT_NE(result.err.find("setdhcp.vbs"), std::string::npos) << result.err;
}

TEST_F(CliRun, ScriptWithoutMarkerEndsWithScriptNotRun)
{
    // An exit status of 0 alone is not enough: the script must also leave the ok marker, or the
    // command treats it as not run.
    folder.writeScript("setdhcp.vbs", "exit 0\n");
    EXPECT_EQ(Run({"--dhcp"}).status, 5);
}

TEST_F(CliRun, ScriptThatOutlastsTheBoundEndsWithScriptNotRun)
{
    // With exec the shell is replaced by sleep, so the process the command started is itself the
    // one that outlasts the 200 ms. No child is left behind by a shell that was ended.
    folder.writeScript("getipconfig.vbs", "exec sleep 2\n");
    environment.scriptTimeoutMs = 200;
    const Result result = Run({"--show"});
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("getipconfig.vbs"), std::string::npos) << result.err;
}

TEST_F(CliRun, ChangeScriptRunningOnAfterItsMarkerLeavesTheOutcomeUnknown)
{
    // The marker says that the script is done, but the process goes on for a second, far beyond
    // the 50 ms of grace. Its exit status is therefore not known in time, and the command may
    // claim neither success nor failure.
    folder.writeRecordingScript("setdhcp.vbs", ": > \"$dir/ok\"\nexec sleep 1");
    session.graceMs = 50;
    const Result result = Run({"--dhcp"});
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.out.find("Änderung durchgeführt!"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("Ob die Änderung gelang, ist unbekannt"), std::string::npos) << result.err;
}

TEST_F(CliRun, HelpNamesEveryCommandAndExitStatus)
{
    const Result result = Run({"--help"});
    EXPECT_EQ(result.status, 0);
    // The statuses are searched with their two leading blanks, so a digit elsewhere in the help
    // does not match.
    for (const char* text : {"--list", "--apply KNOTEN EINTRAG", "--dhcp", "--show", "--adapter ADAPTER", "  0  Erfolg",
                             "  2  falscher Aufruf", "  3  Knoten oder Eintrag", "  4  kein Netzwerk-Adapter",
                             "  5  ein Skript", "  6  ein Skript meldete", "  7  ob die Änderung"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

// The command line's cases: each ends with its status and message, and neither the
// library nor the adapter file changes by a single byte.
struct CaseRow {
    const char* rule;
    std::vector<std::string> arguments;
    // Runs after SetUp and before the command, and gets the fixture so that it can change files,
    // scripts or settings.
    std::function<void(CliRun&)> prepare; // may be empty
    int status;
    std::string out;     // the whole standard output; "*" for any
    std::string err;     // the start of the error output
    bool asUser = false; // without root's right to read every file
};

class CommandLineCases : public CliRun, public ::testing::WithParamInterface<CaseRow> {
public:
    // Owned by the fixture, so a lock taken in a row's preparation is held until the test has
    // ended and not just until the lambda returns.
    std::unique_ptr<LockHeldElsewhere> otherInstance;
};

TEST_P(CommandLineCases, EndWithTheirStatusAndMessageAndLeaveTheFilesAsTheyWere)
{
    const CaseRow& row = GetParam();
    // Bounds the wait for the folder's lock, so that the row with a busy folder ends quickly.
    session.lockBoundMs = 200;
    if (row.prepare)
        row.prepare(*this);
    // Read after the preparation, so the changes a row makes itself are part of the starting
    // state. A file removed by the row reads as empty both times, which also shows that the
    // command did not create it.
    const std::string library = Read("config.ini");
    const std::string adapters = Read("PC42.ini");
    Result result;
    {
        // Filled only for rows that need it, because a mode of 0 does not keep root from reading.
        // The block ends before the files are compared, so the checks run with the usual rights
        // again.
        std::optional<FilePermissionsApply> asUser;
        if (row.asUser)
            asUser.emplace();
        result = Run(row.arguments);
    }
    EXPECT_EQ(result.status, row.status) << result.err;
    if (row.out != "*") {
        EXPECT_EQ(result.out, row.out);
    }
    // Compared as a prefix of the given length, so a row with an empty text accepts any error
    // output.
    EXPECT_EQ(result.err.substr(0, row.err.size()), row.err) << result.err;
    EXPECT_EQ(Read("config.ini"), library);
    EXPECT_EQ(Read("PC42.ini"), adapters);
    EXPECT_FALSE(folder.exists("ip.txt"));
    EXPECT_FALSE(folder.exists("ok"));
}

// A missing library gives 9 and an unreadable file 10, for library and adapter file alike. An
// adapter of blanks counts as empty. After the double dash --adapter is an ordinary argument and
// is refused as unexpected. For the busy folder the progress line is already printed when the lock
// turns out to be taken.
INSTANTIATE_TEST_SUITE_P(
    CliRun, CommandLineCases,
    ::testing::Values(CaseRow{"empty adapter is a usage error",
                              {"--dhcp", "--adapter", ""},
                              {},
                              2,
                              "",
                              "Der Wert von --adapter ist leer.\nHilfe: tavolin --help\n"},
                      CaseRow{"blank adapter is a usage error",
                              {"--dhcp", "--adapter=  "},
                              {},
                              2,
                              "",
                              "Der Wert von --adapter ist leer.\n"},
                      CaseRow{"missing library",
                              {"--list"},
                              [](CliRun& t) { std::remove((t.folder.programFolder() + "config.ini").c_str()); },
                              9,
                              "",
                              "Die Bibliothek "},
                      CaseRow{"apply without library",
                              {"--apply", "Labor", "Platz 2"},
                              [](CliRun& t) { std::remove((t.folder.programFolder() + "config.ini").c_str()); },
                              9,
                              "",
                              "Die Bibliothek "},
                      CaseRow{"unreadable library",
                              {"--list"},
                              [](CliRun& t) { chmod((t.folder.programFolder() + "config.ini").c_str(), 0); },
                              10,
                              "",
                              "Die Bibliothek ",
                              true},
                      CaseRow{"unreadable adapter file",
                              {"--show"},
                              [](CliRun& t) { chmod((t.folder.programFolder() + "PC42.ini").c_str(), 0); },
                              10,
                              "",
                              "Die Adapterdatei ",
                              true},
                      CaseRow{"list checks the adapter before printing",
                              {"--list", "--adapter", "7"},
                              {},
                              4,
                              "",
                              "Netzwerk-Adapter „7“ nicht gefunden."},
                      CaseRow{"format only for list and show",
                              {"--apply", "Labor", "Platz 2", "--format", "json"},
                              {},
                              2,
                              "",
                              "Die Option --format gilt nur für --list und --show.\n"},
                      CaseRow{"double dash ends the options",
                              {"--show", "--", "--adapter", "1"},
                              {},
                              2,
                              "",
                              "Unerwartetes Argument „--adapter“.\n"},
                      CaseRow{"version", {"--version"}, {}, 0, "tavolin " TAVOLIN_TEST_VERSION "\n", ""},
                      CaseRow{"busy folder is its own status",
                              {"--dhcp"},
                              [](CliRun& t) {
                                  // The table passes the base class, but its rows run only in
                                  // CommandLineCases, which makes this downcast valid.
                                  auto& cases = static_cast<CommandLineCases&>(t);
                                  // The lock is taken from another process on the same lock file
                                  // the session uses in the script folder.
                                  cases.otherInstance =
                                      std::make_unique<LockHeldElsewhere>(t.folder.path(kFolderLockFile));
                              },
                              8,
                              "Konfiguration wird geändert...\n",
                              "Eine andere Instanz des Programms"},
                      CaseRow{"a read-back that finds no adapter fails",
                              {"--show"},
                              [](CliRun& t) {
                                  // Appends to the two lines already written. The trap sets the
                                  // marker, so the exit status 1 counts as an error the script
                                  // reported (6) and not as a script that did not run (5).
                                  t.WriteReadBack("printf 'Fehler: Adapter nicht gefunden\\r\\n' >> \"$2$3\"\n"
                                                  "trap ': > \"$dir/ok\"' EXIT\nexit 1");
                              },
                              6,
                              "*",
                              ""},
                      CaseRow{"show as tsv",
                              {"--show", "--format", "tsv"},
                              {},
                              0,
                              "Adapter\tLabor ohne DHCP (tvlan1)\nIP-Adresse\t10.0.0.2\n",
                              ""}),
    [](const auto& info) { return RowName(info.param.rule); });

// Where the program's folders cannot be used (an installed program whose per-user
// folder cannot be made), the help, the version and the verdict on a wrong command line
// still come, and nothing asks for a folder; a command that needs the files says why it
// cannot run.
struct FolderlessRow {
    const char* rule;
    std::vector<std::string> arguments;
    int status;
    std::string outStart;
    // Compared in full, so an empty text here does mean that nothing was printed to standard
    // error.
    std::string err;
    bool asksForFolders;
};

class WithoutFolders : public CliRun, public ::testing::WithParamInterface<FolderlessRow> {};

TEST_P(WithoutFolders, OnlyTheCommandsThatNeedTheFilesAskForThem)
{
    const FolderlessRow& row = GetParam();
    bool asked = false;
    // Replaces the function from the fixture with one that notes the call and throws. The flag is
    // captured by reference and outlives the run, as both belong to this test.
    environment.folders = [&asked]() -> ProgramFolders {
        asked = true;
        throw ProgramFolderError("In den Ordner /home/x/.local/share/tavolin kann nicht geschrieben werden.");
    };
    const Result result = Run(row.arguments);
    EXPECT_EQ(result.status, row.status) << result.err;
    EXPECT_EQ(result.out.substr(0, row.outStart.size()), row.outStart);
    EXPECT_EQ(result.err, row.err);
    // Checks both directions: help, version and usage errors must not touch the folders, while
    // --list must have asked for them before it failed.
    EXPECT_EQ(asked, row.asksForFolders);
}

// In the usage error --list alone would need the folders, but the unknown option is found first.
// The last row shows the text of the exception as the whole message, with the general status 1.
INSTANTIATE_TEST_SUITE_P(
    CliRun, WithoutFolders,
    ::testing::Values(FolderlessRow{"help", {"--help"}, 0, "Aufruf: tavolin ", "", false},
                      FolderlessRow{"version", {"--version"}, 0, "tavolin " TAVOLIN_TEST_VERSION "\n", "", false},
                      FolderlessRow{"usage error",
                                    {"--list", "--bogus"},
                                    2,
                                    "",
                                    "Unbekannte Option „--bogus“.\nHilfe: tavolin --help\n",
                                    false},
                      FolderlessRow{"list says why it cannot run",
                                    {"--list"},
                                    1,
                                    "",
                                    "In den Ordner /home/x/.local/share/tavolin kann nicht geschrieben werden.\n",
                                    true}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST_F(CliRun, ListAsTsvAndJsonEscapesEveryText)
{
    // One text for each kind of escape: a real tab in the node title, a backslash and quotes in
    // the entry title, and an umlaut in the note.
    Write("config.ini", {"[A]", "Root=Tab\there", "0Titel=Back\\slash \"q\"", "0IP=1.2.3.4", "0Hinweis=T\xfcr"});
    Result result = Run({"--list", "--format", "tsv"});
    EXPECT_EQ(result.status, 0) << result.err;
    // A tab inside a text becomes a backslash and a t, and a backslash is doubled, so a tab in the
    // output separates fields and nothing else. Quotes stay as they are. The mask, gateway and DNS
    // are missing and leave empty fields, which keeps the note in the seventh column. The adapter
    // number counts from one, and the 1 after it marks the chosen adapter.
    EXPECT_EQ(result.out, "knoten\tTab\\there\n"
                          "eintrag\tTab\\there\tBack\\\\slash \"q\"\t1.2.3.4\t\t\t\tTür\n"
                          "adapter\t1\t0\ttvlan0\tBüro mit DHCP (tvlan0)\n"
                          "adapter\t2\t1\ttvlan1\tLabor ohne DHCP (tvlan1)\n");
    result = Run({"--list", "--format=json"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"knoten\":[{\"titel\":\"Tab\\u0009here\",\"eintraege\":[{\"titel\":\"Back\\\\slash \\\"q\\\"\","
              "\"ip\":\"1.2.3.4\",\"subnetz\":\"\",\"gateway\":\"\",\"dns\":\"\",\"hinweis\":\"T\\u00fcr\"}]}],"
              "\"adapter\":[{\"nummer\":1,\"gewaehlt\":false,\"schnittstelle\":\"tvlan0\",\"beschreibung\":"
              "\"B\\u00fcro mit DHCP (tvlan0)\"},{\"nummer\":2,\"gewaehlt\":true,\"schnittstelle\":\"tvlan1\","
              "\"beschreibung\":\"Labor ohne DHCP (tvlan1)\"}]}\n");
}

TEST_F(CliRun, AFailedWriteOfTheResultsLetsTheChangeFinishAndEndsWithItsOwnStatus)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit); // as a closed pipe leaves std::cout
    std::ostringstream err;
    // Called directly because Run makes its own output stream, which would accept everything.
    const int status = RunCommandLine({"--dhcp"}, environment, session, out, err);
    EXPECT_EQ(status, 11);
    // Four arguments: the script, the adapter description, the folder and the file name. The
    // change is thus followed by its read-back and the clean-up even though nobody can see the
    // result.
    EXPECT_EQ(Args("getipconfig.vbs").size(), 4u) << "the read-back ran";
    EXPECT_FALSE(folder.exists("ip.txt"));
    EXPECT_NE(err.str().find("Die Ausgabe konnte nicht geschrieben werden"), std::string::npos) << err.str();
}

} // namespace
