// The real executable started with arguments: it runs the command without a display,
// in the locale's character set, and ends with the command's status.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "support/core/library_file.h"
#include "util/pc_name.h"

namespace {

struct Finished {
    // Stays -1, which is no exit status of the program, until a run has filled it.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class Program : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test goes on without a
    // program to start.
    void SetUp() override
    {
        const QString built = qEnvironmentVariable("TAVOLIN_EXECUTABLE");
        ASSERT_FALSE(built.isEmpty()) << "TAVOLIN_EXECUTABLE is not set";
        program = folder.filePath(QStringLiteral("tavolin"));
        // The program is copied next to the files written below because it reads its library and
        // adapter file from its own folder. The copy keeps the file permissions and so stays
        // executable.
        ASSERT_TRUE(QFile::copy(built, program));
        std::ofstream(folder.filePath(QStringLiteral("config.ini")).toStdString(), std::ios::binary)
            << Crlf({"[A]", "Root=B\xfcro", "0Titel=Platz 1", "0IP=10.0.0.1"});
        // The adapter file is named after the computer, so the name is asked for at run time. It
        // has no [Optionen] section, which makes the first adapter the chosen one.
        std::ofstream(folder.filePath(QString::fromStdString(GetPCName() + ".ini")).toStdString(), std::ios::binary)
            << Crlf({"[Adapter1]", "Beschreibung=K\xe4rtchen (eth9)"});
    }

    Finished Run(const QStringList& arguments, const QString& locale)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables the program finds no display and no platform choice inherited
        // from the test run, so a command that needed a window would fail here.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // LC_ALL overrides LANG and the other LC_ variables, whatever the surrounding environment
        // sets.
        environment.insert(QStringLiteral("LC_ALL"), locale);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Waits up to 30 seconds. On a timeout the test is marked as failed but still returns what
        // was printed, which helps to see where the program stopped.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QTemporaryDir folder;
    QString program;
};

TEST_F(Program, ListsWithoutADisplayInUtf8)
{
    const Finished run = Run({QStringLiteral("--list")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The bytes are compared, not decoded text: \xfc in the library becomes \xc3\xbc and \xe4 in
    // the adapter file becomes \xc3\xa4. The star marks the first adapter although no choice is
    // stored.
    EXPECT_EQ(run.out, QByteArray("IP-Konfigurationen:\n\"B\xc3\xbcro\"\n"
                                  "  \"Platz 1\" | IP-Adresse: 10.0.0.1 | Subnet-Mask:  | Gateway:  | DNS-Server:  | "
                                  "Hinweis: \n\nNetzwerk-Adapter:\n* 1: K\xc3\xa4rtchen (eth9)\n"));
}

TEST_F(Program, TakesTheCLocaleAsUtf8)
{
    for (const QString& locale : {QStringLiteral("C"), QStringLiteral("POSIX")}) {
        const Finished list = Run({QStringLiteral("--list")}, locale);
        EXPECT_EQ(list.status, 0);
        EXPECT_TRUE(list.out.contains("\"B\xc3\xbcro\"\n")) << list.out.toStdString();
        const Finished apply = Run({QStringLiteral("--apply"), QStringLiteral(u"Büro"), QStringLiteral("x")}, locale);
        // Status 3 also stands for an unknown node, so the start of the message below decides: it
        // complains about the entry x inside the node, hence the node itself was found.
        EXPECT_EQ(apply.status, 3) << "the umlaut of the node was understood";
        EXPECT_TRUE(apply.err.startsWith("Eintrag \xe2\x80\x9ex\xe2\x80\x9c im Knoten \xe2\x80\x9e"
                                         "B\xc3\xbcro"))
            << apply.err.toStdString();
    }
}

// The program run by a shell, so that its output can be closed, full or a pipe that
// nobody reads; the shell prints the program's status.
struct OutputRow {
    const char* rule;
    const char* command; // $PROGRAM is the program
    int status;
    const char* message;
};

// Takes the folder and the copied program from Program and adds a row of the table to each test.
class BrokenOutput : public Program, public ::testing::WithParamInterface<OutputRow> {};

// The script stands in for the read-back: it writes its output file, then a file that shows it
// ran, and last the ok marker. The program meanwhile has an output it cannot write to. It must
// still wait for the script, remove the output file and report the write error on standard error.
TEST_P(BrokenOutput, LetsTheCommandFinishAndEndsWithItsStatus)
{
    QDir(folder.path()).mkdir(QStringLiteral("vbs"));
    const QString script = folder.filePath(QStringLiteral("vbs/getipconfig.vbs"));
    {
        // The stream has its own block so that the script is flushed and closed before the program
        // starts it.
        std::ofstream out(script.toStdString());
        // Slow enough that a reader that reads nothing has gone before the first line.
        out << "#!/bin/sh\nsleep 0.3\nprintf 'IP-Adresse: 10.0.0.1\\r\\n' > \"$2$3\"\n"
               "date > \"$2gelaufen\"\n: > \"$2ok\"\n";
    }
    // A new file has no execute permission, and the script is started directly through its #!
    // line.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("PROGRAM"), program);
    shell.setProcessEnvironment(environment);
    // The command reaches the program's path through the variable PROGRAM, so a path with blanks
    // or quotes needs no escaping in the table.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(GetParam().command)});
    ASSERT_TRUE(shell.waitForFinished(30000));
    const QByteArray err = shell.readAllStandardError();
    // The shell prints the status to standard error, because standard output is what the rows
    // break, and after the program has ended, so it is the last line.
    EXPECT_TRUE(err.endsWith("status " + QByteArray::number(GetParam().status) + "\n")) << err.toStdString();
    EXPECT_TRUE(err.contains(GetParam().message)) << err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("vbs/gelaufen")))) << "the read-back ran";
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("vbs/ip.txt")))) << "and was cleaned up";
}

// The rows close the descriptor, write to a device that reports a full disk, and write to a pipe
// whose reader exits at once. In the last one the braces make $? the status of the program and not
// of the pipeline. A program ended by SIGPIPE would show 141 (128 + 13) there, so 11 proves that
// it survived the signal.
INSTANTIATE_TEST_SUITE_P(
    Program, BrokenOutput,
    ::testing::Values(OutputRow{"closed_descriptor", "\"$PROGRAM\" --show >&-; echo \"status $?\" >&2", 11,
                                "Die Ausgabe konnte nicht geschrieben werden"},
                      OutputRow{"full_disk", "\"$PROGRAM\" --show >/dev/full; echo \"status $?\" >&2", 11,
                                "Die Ausgabe konnte nicht geschrieben werden"},
                      OutputRow{"pipe_closed_early", "{ \"$PROGRAM\" --show; echo \"status $?\" >&2; } | (exec true)",
                                11, "Die Ausgabe konnte nicht geschrieben werden"}),
    [](const auto& info) { return std::string(info.param.rule); });

// The three commands end at different checks: an unknown option gives 2, an unknown entry 3, and
// adapter number 2 gives 4 because the adapter file holds one adapter.
TEST_F(Program, EndsWithTheCommandsStatus)
{
    EXPECT_EQ(Run({QStringLiteral("--bogus")}, QStringLiteral("C.UTF-8")).status, 2);
    EXPECT_EQ(Run({QStringLiteral("--apply"), QStringLiteral(u"Büro"), QStringLiteral("x")}, QStringLiteral("C.UTF-8"))
                  .status,
              3);
    const Finished run =
        Run({QStringLiteral("--show"), QStringLiteral("--adapter"), QStringLiteral("2")}, QStringLiteral("C.UTF-8"));
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.err.startsWith(QByteArray("Netzwerk-Adapter \xe2\x80\x9e"
                                              "2\xe2\x80\x9c nicht gefunden.")))
        << run.err.toStdString();
}

} // namespace
