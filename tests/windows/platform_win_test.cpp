// The Windows half of the platform layer: the tree's order, paths outside the ANSI code
// page, the locks, and the command line the script host receives.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <windows.h>

#include "platform/collation.h"
#include "platform/folder_lock.h"
#include "platform/ini/ini_file.h"
#include "platform/launcher.h"
#include "platform/script_host_command.h"
#include "platform/system_info.h"
#include "platform/terminal_text.h"
#include "platform/text_file.h"
#include "support/core/table_helpers.h"

namespace {

// For paths, which the platform functions take as UTF-8; the ini values and collation texts in
// these tests are single-byte Windows-1252 instead.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The placeholder keeps a file that cannot be opened apart from an empty one when a comparison
// fails.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(WindowsCollation, SortsAsTheTreeShowsIt)
{
    // Case-insensitive first, lower case first on a tie, umlauts with their base letter.
    const std::vector<std::string> expected = {"",
                                               "a",
                                               "A",
                                               "\xE4",
                                               "b",
                                               "B",
                                               "Bu",
                                               "Burg",
                                               "B\xFC"
                                               "ro",
                                               "c",
                                               "C"};
    std::vector<std::string> sorted = expected;
    std::reverse(sorted.begin(), sorted.end());
    // The sort starts from the reversed list and is stable, so a tie shows up: if AnsiCompare
    // returned 0 for "a" and "A", they would stay in reversed order and the comparison below would
    // fail.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompare(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
}

TEST(WindowsCollation, SortKeysOrderAsTheComparison)
{
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "A",
                                            "B\xFC"
                                            "ro",
                                            "Buero",
                                            "Burg",
                                            "co-op",
                                            "coop",
                                            "10",
                                            "2"};
    // Each text meets each other one in both directions, and itself. For an equal pair both checks
    // expect false, so the keys must then be equal too. Only the signs are compared, as the sizes
    // of the results carry no meaning.
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            const int compared = AnsiCompare(a, b);
            const int keyed = AnsiSortKey(a).compare(AnsiSortKey(b));
            EXPECT_EQ(compared < 0, keyed < 0) << a << " / " << b;
            EXPECT_EQ(compared > 0, keyed > 0) << a << " / " << b;
        }
    }
}

TEST(WindowsSystemInfo, FolderOfTakesEitherSeparator)
{
    EXPECT_EQ(FolderOf("C:\\Tavolin\\tavolin.exe"), "C:\\Tavolin\\");
    EXPECT_EQ(FolderOf("C:/Tavolin/tavolin.exe"), "C:/Tavolin/");
    // Without a separator there is no folder part, and the result is empty. Otherwise the last
    // separator stays on the result, in the form it was given.
    EXPECT_EQ(FolderOf("tavolin.exe"), "");
}

TEST(WindowsSystemInfo, ExecutablePathNamesThisProgram)
{
    const std::string path = ExecutablePath();
    EXPECT_TRUE(FileExists(path)) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
    EXPECT_FALSE(HostName().empty());
}

// Folders whose names the ANSI code page holds ("Büro Ü") and does not ("Ωmega 東").
class WindowsPaths : public ::testing::TestWithParam<const char*> {
protected:
    // Runs before each test. A fatal failure here makes GoogleTest skip the test body, so the
    // tests can rely on m_folder being there.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/') + QString::fromUtf8(GetParam());
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    // Removes the folder and its content when the fixture is destroyed, so no test sees files of
    // another.
    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_P(WindowsPaths, IniEngineWritesAndReadsThere)
{
    const QString path = m_folder + QStringLiteral("/config.ini");
    IniFile ini(Utf8(path));
    ini.WriteString("A", "Root",
                    "B\xFC"
                    "ro");
    ini.WriteString("A", "1Titel", "Platz 1");
    // The exact bytes matter: the umlaut stays the single byte FC, keys keep the order in which
    // they were written, and lines end in CR LF.
    EXPECT_EQ(FileBytes(path), QByteArray("[A]\r\nRoot=B\xFC"
                                          "ro\r\n1Titel=Platz 1\r\n"));
    EXPECT_EQ(IniFile(Utf8(path)).ReadString("A", "Root", ""), "B\xFC"
                                                               "ro");
    // Nothing is left beside the file but the hidden lock file.
    const QStringList left = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    // The whole listing is compared, so a leftover temporary file would fail the test.
    // QDir::Hidden is needed for the lock file to be listed at all.
    EXPECT_EQ(left, QStringList({QStringLiteral(".config.ini.lock"), QStringLiteral("config.ini")}));
}

TEST_P(WindowsPaths, LineReaderOpensThere)
{
    const QString path = m_folder + QStringLiteral("/ip.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Zeile 1\r\nZeile 2\r\n");
    file.close();
    ASSERT_TRUE(FileExists(Utf8(path)));
    TextFileReader reader(Utf8(path));
    EXPECT_EQ(reader.ReadLine(), "Zeile 1");
    EXPECT_EQ(reader.ReadLine(), "Zeile 2");
    // The CR LF after the second line ends that line and does not start a third, empty one.
    EXPECT_TRUE(reader.AtEnd());
    // Windows can refuse to delete a file that is still open, so the reader is closed first. The
    // check after the deletion is what shows that it worked.
    reader.Close();
    DeleteFileQuietly(Utf8(path));
    EXPECT_FALSE(FileExists(Utf8(path)));
}

INSTANTIATE_TEST_SUITE_P(Folders, WindowsPaths, ::testing::Values("B\xC3\xBCro \xC3\x9C", "\xCE\xA9mega \xE6\x9D\xB1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the folder names themselves cannot be used.
                             return info.index == 0 ? std::string("AnsiUmlauts") : std::string("BeyondAnsi");
                         });

// The console shows text in its own code page, but paths and arguments are held as
// UTF-8: a folder "Büro Ω" must not be read as console bytes.
TEST(WindowsTerminal, NamesAreUtf8WhateverTheConsoleShows)
{
    const TerminalText console("CP850");
    EXPECT_EQ(console.DecodeName("Z:\\B\xC3\xBCro \xCE\xA9"), QStringLiteral("Z:\\B\u00FCro \u03A9"));
    // CP850 holds the small u umlaut as byte 81 but has no Omega, which therefore becomes a
    // question mark.
    EXPECT_EQ(console.Encode(QStringLiteral("F\u00FCr \u03A9")), "F\x81r ?");
}

// A write puts a new file in the old one's place; what the user set on the old one stays.
TEST(WindowsIniReplace, KeepsTheOldFilesAttributes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/config.ini");
    IniFile(Utf8(path)).WriteString("A", "Root", "eins");
    const std::wstring wide = path.toStdWString();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    IniFile(Utf8(path)).WriteString("A", "Root", "zwei");
    EXPECT_EQ(IniFile(Utf8(path)).ReadString("A", "Root", ""), "zwei");
    // GetFileAttributesW returns all bits set on failure, so this check means something only
    // because the read before it has shown that the file exists.
    EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Both locks live in the same process, so the exclusion has to hold between objects and not just
// between processes. The refused attempt must also leave the second lock usable for a later one.
TEST(WindowsLocks, FolderLockExcludesASecondHolder)
{
    QTemporaryDir dir;
    const std::string lockPath = Utf8(dir.path()) + "/vbs.lock";
    FolderLock first;
    FolderLock second;
    ASSERT_EQ(first.TryLock(lockPath), FolderLock::Attempt::Taken);
    EXPECT_EQ(second.TryLock(lockPath), FolderLock::Attempt::Busy);
    first.Unlock();
    EXPECT_EQ(second.TryLock(lockPath), FolderLock::Attempt::Taken);
}

// A missing folder is reported differently from a lock held by someone else, and TryLock does not
// create the folder.
TEST(WindowsLocks, FolderLockInAMissingFolderIsReadOnly)
{
    QTemporaryDir dir;
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(Utf8(dir.path()) + "/fehlt/vbs.lock"), FolderLock::Attempt::ReadOnly);
}

TEST(WindowsLocks, IniWriterWaitsForTheHolderAndGivesUp)
{
    QTemporaryDir dir;
    const std::string path = Utf8(dir.path()) + "/config.ini";
    IniFile(path).WriteString("A", "Root", "eins");
    // The wait applies to all ini writers in the process. It is cut to 200 ms so the refusal comes
    // quickly, and set to 5000 ms again at the end for the tests that follow.
    SetIniLockWait(std::chrono::milliseconds(200));
    {
        IniFile holder(path);
        const IniTransaction held(holder, IniIsolation::Exclusive);
        // The join stays inside the block, so the transaction is held for the whole attempt.
        // EXPECT_THROW catches the exception within the thread; one that escaped would end the
        // program.
        std::thread other([&] { EXPECT_THROW(IniFile(path).WriteString("A", "Root", "zwei"), IniBusyError); });
        other.join();
    }
    // Leaving the block has ended the transaction, so the same write now goes through.
    IniFile(path).WriteString("A", "Root", "drei");
    EXPECT_EQ(IniFile(path).ReadString("A", "Root", ""), "drei");
    SetIniLockWait(std::chrono::milliseconds(5000));
}

// One row of the quoting rules; the rule text also supplies the test's name through RowName.
struct CommandCase {
    const char* rule;
    std::vector<std::string> values;
    std::wstring expected; // after the host and the script
};

class ScriptHostCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ScriptHostCommand, GivesEachValueWhole)
{
    const CommandCase& c = GetParam();
    // The host's path is expected in quotes even without blanks, while the script's path stays
    // bare and keeps its forward slashes.
    EXPECT_EQ(ScriptHostCommandLine(L"C:\\w\\wscript.exe", "C:/T/vbs/setip.vbs", c.values),
              L"\"C:\\w\\wscript.exe\" C:/T/vbs/setip.vbs" + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScriptHostCommand,
    ::testing::Values(
        CommandCase{"plain values stay bare", {"10.0.0.1", "255.0.0.0"}, L" 10.0.0.1 255.0.0.0"},
        CommandCase{"an empty value is an empty pair of quotes", {"", "x"}, L" \"\" x"},
        CommandCase{"a value with blanks is quoted", {"Intel(R) PRO/1000 MT"}, L" \"Intel(R) PRO/1000 MT\""},
        CommandCase{"a stored umlaut is Windows-1252",
                    {"B\xFC"
                     "ro"},
                    L" B\u00FCro"},
        CommandCase{"a path is UTF-8",
                    {"C:\\B\xC3\xBC"
                     "ro \xCE\xA9\\vbs\\"},
                    L" \"C:\\B\u00FCro \u03A9\\vbs\"\\"},
        CommandCase{"trailing backslashes stay outside the quotes", {"C:\\a b\\\\"}, L" \"C:\\a b\"\\\\"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return RowName(info.param.rule); });

// The script host has no way to pass a double quote inside an argument, and it takes arguments
// beginning with // as its own options. Such values must raise an error rather than reach the
// script changed or not at all.
TEST(ScriptHostCommandRefuses, ValuesTheHostCannotPassWhole)
{
    for (const std::string value : {"a\"b", "\"", "//B"}) {
        try {
            // A valid value comes first, so the refusal must also work for a later position.
            ScriptHostCommandLine(L"wscript.exe", "C:/T/vbs/setip.vbs", {"10.0.0.1", value});
            ADD_FAILURE() << "accepted " << value;
        } catch (const LaunchError& error) {
            EXPECT_EQ(error.Error(), EILSEQ) << value;
        }
    }
}

} // namespace
