/*
 * Checks what the program learns about its own executable, the folder part of paths and the name
 * of the host. Replacing a running executable needs a process that can be sacrificed, so one test
 * copies this test program, starts the copy with a filter for ReplacedExecutableChild and hands it
 * the replacement's path in an environment variable. The child reports back in a line starting
 * with "RESULT:", which the parent picks out of the other test output. The folder and host rules
 * are tables.
 */
#include "platform/system_info.h"

#include "platform/text_file.h"
#include "support/core/with_host_name.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

TEST(SystemInfo, ExecutablePathNamesThisProgram)
{
    std::string path = ExecutablePath();
    EXPECT_EQ(path, QCoreApplication::applicationFilePath().toStdString());
    EXPECT_TRUE(FileExists(path));
}

// Runs only in the child started below: moves another file over its own executable,
// as an update does, and prints the path and date it then sees.
TEST(SystemInfo, ReplacedExecutableChild)
{
    const char* replacement = std::getenv("TAVOLIN_REPLACE_SELF_WITH");
    // Without the variable this is an ordinary test run, and going on would rename a file over the
    // test program itself.
    if (!replacement)
        GTEST_SKIP() << "runs only as the child of ReplacedExecutableKeepsItsNameAndDate";
    // rename changes only what the name points to; the process goes on running from the old file.
    // Linux then adds " (deleted)" to the link target of /proc/self/exe, which must not show up in
    // ExecutablePath.
    ASSERT_EQ(std::rename(replacement, ExecutablePath().c_str()), 0);
    struct stat running;
    // RunningExecutableFile has to lead to the file that was started. The file now found under the
    // program's name is the replacement, with a different date.
    ASSERT_EQ(::stat(RunningExecutableFile().c_str(), &running), 0);
    std::printf("RESULT:%s|%lld\n", ExecutablePath().c_str(), static_cast<long long>(running.st_mtime));
}

TEST(SystemInfo, ReplacedExecutableKeepsItsNameAndDate)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Programm"));
    const QString replacement = dir.filePath(QStringLiteral("neu"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // Access and modification time, as seconds since 1970. A date this far back cannot be mistaken
    // for that of the replacement, which is written just now.
    const utimbuf started{978307200, 978307200}; // 2001-01-01
    ASSERT_EQ(::utime(program.toLocal8Bit().constData(), &started), 0);
    QFile newer(replacement);
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write("neu");
    newer.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVOLIN_REPLACE_SELF_WITH"), replacement);
    child.setProcessEnvironment(environment);
    child.start(program, {QStringLiteral("--gtest_filter=SystemInfo.ReplacedExecutableChild")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = output.indexOf(QStringLiteral("RESULT:"));
    ASSERT_GE(at, 0) << output.toStdString();
    // 7 is the length of "RESULT:", and the text ends at the line break, so GoogleTest's own lines
    // before and after it do not matter.
    const QString result = output.mid(at + 7).section(u'\n', 0, 0);
    EXPECT_EQ(result, program + QStringLiteral("|978307200")) << "no \" (deleted)\" and the started file's date";
}

TEST(SystemInfo, ExecutableFolderEndsInSeparator)
{
    std::string folder = FolderOf(ExecutablePath());
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath().toStdString() + "/");
}

struct FolderCase {
    const char* rule;
    std::string path;
    std::string folder;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Folders : public ::testing::TestWithParam<FolderCase> {};

// The result always ends in a separator, so a file name can be appended directly. "/opt/x/"
// therefore comes back unchanged, and a name without any separator gives "./".
TEST_P(Folders, KeepPathUpToLastSeparator)
{
    EXPECT_EQ(FolderOf(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(SystemInfo, Folders,
                         ::testing::Values(FolderCase{"file_in_folder", "/opt/tavolin/tavolin", "/opt/tavolin/"},
                                           FolderCase{"file_in_root", "/tavolin", "/"},
                                           FolderCase{"path_ending_in_separator", "/opt/x/", "/opt/x/"},
                                           FolderCase{"dots_in_folder_names", "/a.b/c.d/e", "/a.b/c.d/"},
                                           FolderCase{"no_separator_is_the_current_folder", "tavolin", "./"},
                                           FolderCase{"empty_path_is_the_current_folder", "", "./"}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(SystemInfo, HostNameIsTheSystemsNameUpToItsFirstDot)
{
    char buffer[256] = {};
    // One byte less than the buffer, because gethostname need not end a truncated name with a
    // zero; the last byte stays 0 from the initialisation. A name without a dot is kept whole, as
    // find then gives npos.
    ASSERT_EQ(::gethostname(buffer, sizeof buffer - 1), 0);
    std::string expected(buffer);
    expected = expected.substr(0, expected.find('.'));
    EXPECT_EQ(HostName(), expected.empty() ? "localhost" : expected);
}

struct HostCase {
    const char* rule;
    std::string systemName;
    std::string hostName;
};

void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.rule;
}

class HostNames : public ::testing::TestWithParam<HostCase> {};

// WithHostName calls HostName while the given system name is in force. It yields no value where
// such a private name cannot be set up, and the row is then skipped rather than failed.
TEST_P(HostNames, FollowTheSystemsName)
{
    std::optional<std::string> name = WithHostName(GetParam().systemName, HostName);
    if (!name)
        GTEST_SKIP() << "no private host name allowed here";
    EXPECT_EQ(*name, GetParam().hostName);
}

// The fallback is decided after the cut: ".lan" becomes "" and so gives "localhost", just like an
// empty name. 64 characters is the longest host name Linux allows.
INSTANTIATE_TEST_SUITE_P(SystemInfo, HostNames,
                         ::testing::Values(HostCase{"plain_name", "PC42", "PC42"},
                                           HostCase{"cut_at_first_dot", "pc42.lan.example", "pc42"},
                                           HostCase{"case_is_kept", "Buero-PC", "Buero-PC"},
                                           HostCase{"empty_name_falls_back", "", "localhost"},
                                           HostCase{"leading_dot_falls_back", ".lan", "localhost"},
                                           HostCase{"longest_name_whole", std::string(64, 'n'), std::string(64, 'n')}),
                         [](const auto& info) { return std::string(info.param.rule); });

} // namespace
