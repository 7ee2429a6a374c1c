// The window and the command line fed the same script output: both show the same
// read-back text and come to the same outcome, since both render one result.
#include <QAction>
#include <gtest/gtest.h>
#include <sstream>

#include "cli/cli_run.h"
#include "support/gui/window_fixture.h"
#include "util/pc_name.h"

namespace {

struct FrontRow {
    const char* rule;
    std::string readBack; // body of getipconfig.vbs
    bool fails;           // the read-back's outcome is a failure
};

class BothFronts : public ::testing::TestWithParam<FrontRow> {};

// Splits the terminal output into lines. A closing line feed would leave an empty last item, so
// that one is dropped: "a\nb\n" gives two lines, and empty output gives none.
QStringList Lines(const std::string& utf8)
{
    QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST_P(BothFronts, ShowTheSameReadBackAndOutcome)
{
    // With an adapter already stored, show() starts no discovery run, so the log holds only what
    // the read-back writes.
    WindowFixture w(std::nullopt, Crlf({"[Adapter1]", "Beschreibung=Karte (eth0)", "[Optionen]", "Standardadapter=0"}));
    w.writeScript("getipconfig.vbs", GetParam().readBack);
    w.show();

    // The window runs the script first and its log is copied at once. The command line then runs
    // the same script again.
    w.window.ipconfig->trigger();
    const QStringList window = w.logLines();

    std::ostringstream out;
    std::ostringstream err;
    // The command line is pointed at the fixture's own program folder, so it finds the script
    // written above.
    CliEnvironment environment{[&w] { return ProgramFolders::Portable(w.folder.programFolder()); }, GetPCName(),
                               TerminalText("UTF-8"), 5000};
    ScriptSession session;
    const int status = RunCommandLine({"--show"}, environment, session, out, err);
    const QStringList terminal = Lines(out.str());

    // Requires some real text in the log, so that the comparison below is not made on a nearly
    // empty window.
    ASSERT_GE(window.size(), 2);
    // The number of terminal lines marks the cut in the log. Lines before it must be equal, and
    // lines after it are the window's outcome message. That message must be there exactly when the
    // row fails, and the exit status must be non-zero in the same case.
    EXPECT_EQ(window.mid(0, terminal.size()), terminal) << "the same read-back text";
    const QStringList windowOutcome = window.mid(terminal.size());
    EXPECT_EQ(!windowOutcome.isEmpty(), GetParam().fails) << windowOutcome.join(u'|').toStdString();
    EXPECT_EQ(status != 0, GetParam().fails) << err.str();
}

// The bodies write to "$2$3", the folder and file name passed to the script. Besides ordinary text
// they cover 12000 lines, one line of three million characters without an end, and a line of 5000
// characters followed by another. The failing row uses a trap to create the ok file even though it
// exits with 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, BothFronts,
    ::testing::Values(FrontRow{"ordinary_lines",
                               "printf 'Adapter: Karte (eth0)\\r\\n\\r\\nIP-Adresse: 10.0.0.5\\r\\n' > \"$2$3\"\n",
                               false},
                      FrontRow{"a_missing_adapter_fails",
                               "printf 'Adapter: Karte (eth0)\\r\\nFehler: Adapter nicht gefunden\\r\\n' > \"$2$3\"\n"
                               "trap ': > \"$dir/ok\"' EXIT\nexit 1\n",
                               true},
                      FrontRow{"more_lines_than_the_bound", "seq 12000 > \"$2$3\"\n", false},
                      FrontRow{"a_line_without_end", "head -c 3000000 /dev/zero | tr '\\0' a > \"$2$3\"\n", false},
                      FrontRow{"a_long_line_then_more",
                               "{ head -c 5000 /dev/zero | tr '\\0' b; printf '\\nIP\\n'; } > \"$2$3\"\n", false}),
    [](const auto& info) { return std::string(info.param.rule); });

} // namespace
