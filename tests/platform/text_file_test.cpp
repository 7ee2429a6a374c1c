/*
 * Checks line reading through TextFileReader, the numbers and texts of InOutError, and the helpers
 * FileExists and DeleteFileQuietly. Most tests write exact bytes into a temporary folder and then
 * read them with the loop the program uses, AtEnd before each ReadLine. Failures are expected as
 * exceptions with a code, whether they arise on opening, on reading or from use after Close. Two
 * tables check the error class by itself, from errno to code and from code to text.
 */
#include "platform/text_file.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }

    // Returns the path so that a call can stand directly inside a reader's constructor. The
    // temporary stream is closed before the return, so the bytes are complete by then.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads as the program does: while not at the end, read one line.
    static std::vector<std::string> ReadAll(const std::string& path)
    {
        TextFileReader reader(path);
        std::vector<std::string> lines;
        // Asking first is what gives an empty file no lines at all, rather than one empty line.
        while (!reader.AtEnd())
            lines.push_back(reader.ReadLine());
        reader.Close();
        return lines;
    }

    QTemporaryDir m_dir;
};

using Lines = std::vector<std::string>;

struct LineCase {
    const char* rule;
    std::string bytes;
    Lines lines;
};

// Failures name the rule instead of dumping the bytes of the case.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.rule;
}

// Takes only the parameter interface in addition to the fixture. TestWithParam is itself derived
// from Test, and together with TextFileTest that would make two Test bases.
class LineRules : public TextFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineRules, ReadsTheLines)
{
    EXPECT_EQ(ReadAll(Write("t.txt", GetParam().bytes)), GetParam().lines);
}

using namespace std::string_literals;

// Only LF ends a line, and CR is dropped wherever it stands: "a\rb\r\nc" gives "ab" and "c". A
// final line end opens no further line, so "d1\r\nm1\r\n\r\n" has three lines, the last one empty.
// The byte 1A ends the file even in mid-line: "b" before it still counts, "c" after it is never
// seen. The s suffix keeps the NUL inside the string, which a plain literal would be cut at.
INSTANTIATE_TEST_SUITE_P(
    TextFile, LineRules,
    ::testing::Values(LineCase{"empty_file_has_no_lines", "", {}},
                      LineCase{"crlf_ends_a_line", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"lf_alone_ends_a_line", "a\nb\n", {"a", "b"}},
                      LineCase{"last_line_needs_no_end", "a\r\nb", {"a", "b"}},
                      LineCase{"lone_cr_is_dropped", "a\rb\r\nc", {"ab", "c"}},
                      LineCase{"cr_at_the_end_is_dropped", "a\r", {"a"}},
                      LineCase{"cr_before_crlf_is_dropped", "a\r\r\nb", {"a", "b"}},
                      LineCase{"empty_lines_stay", "\r\n\n\r\nx", {"", "", "", "x"}},
                      LineCase{"one_empty_line_after_the_last", "d1\r\nm1\r\n\r\n", {"d1", "m1", ""}},
                      LineCase{"ctrl_z_ends_the_file", "a\r\nb\x1A\r\nc\r\n", {"a", "b"}},
                      LineCase{"ctrl_z_at_the_start",
                               "\x1A"
                               "abc",
                               {}},
                      LineCase{"ctrl_z_after_a_line_end", "a\r\n\x1A\r\n", {"a"}},
                      LineCase{"nul_and_high_bytes_are_text", "a\0b\xE4\xFF\x81"s, {"a\0b\xE4\xFF\x81"s}},
                      LineCase{"blanks_are_kept", "  a \t\r\n", {"  a \t"}}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(TextFileTest, LinesHaveNoLengthLimit)
{
    // 1 << 20 is 1048576 characters. The short line after it shows that reading goes on at the
    // right place.
    std::string longLine(1 << 20, 'x');
    EXPECT_EQ(ReadAll(Write("long.txt", longLine + "\r\nend")), (Lines{longLine, "end"}));
}

TEST_F(TextFileTest, ReadAtTheEndGivesEmptyTextWithoutError)
{
    // "hidden" stands behind the 1A byte. The end must be lasting: further reads give "" and
    // neither raise an error nor move on to that text.
    TextFileReader reader(Write("t.txt", "only\x1Ahidden"));
    EXPECT_EQ(reader.ReadLine(), "only");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(TextFileTest, OddNumberOfLinesGivesEmptyPartner)
{
    TextFileReader reader(Write("t.txt", "d1\r\nm1\r\nd2\r\n"));
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!reader.AtEnd()) {
        // Read into a variable first, because the order in which two ReadLine calls in one
        // argument list run is not fixed. With three lines the second round reads "d2" and then,
        // already at the end, gets "" as its partner.
        std::string description = reader.ReadLine();
        pairs.emplace_back(description, reader.ReadLine());
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"d1", "m1"}, {"d2", ""}}));
}

struct OpenCase {
    const char* rule;
    std::string path; // relative to the test folder
    int code;
    const char* text;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.rule;
}

class OpenErrors : public TextFileTest, public ::testing::WithParamInterface<OpenCase> {};

// Every row sets up the complete set of entries and opens one of them. The code and the text are
// both compared, and any other type of exception fails the test as well.
TEST_P(OpenErrors, RaiseInOutError)
{
    Write("file", "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0); // a writer that never comes would hang the open
    ASSERT_EQ(symlink("/dev/null", PathOf("device").c_str()), 0);
    // A relative link target is resolved from the folder of the link, so this leads to the FIFO
    // beside it. The next link points to a name that is never created.
    ASSERT_EQ(symlink("fifo", PathOf("link_to_fifo").c_str()), 0);
    ASSERT_EQ(symlink("gone", PathOf("dangling").c_str()), 0);
    try {
        TextFileReader reader(PathOf(GetParam().path));
        FAIL() << "opened " << GetParam().path;
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code(), GetParam().code);
        EXPECT_STREQ(error.what(), GetParam().text);
    }
}

// Whatever exists but is no regular file gives 5, also when reached through a link. A file used as
// a folder gives 3 rather than 2, as does a name of 300 characters, which is beyond the usual
// limit of 255.
INSTANTIATE_TEST_SUITE_P(TextFile, OpenErrors,
                         ::testing::Values(OpenCase{"missing_file", "missing.txt", 2, "File not found"},
                                           OpenCase{"missing_folder", "nofolder/x.txt", 2, "File not found"},
                                           OpenCase{"folder_is_no_file", "folder", 5, "File access denied"},
                                           OpenCase{"fifo_is_refused_without_waiting", "fifo", 5, "File access denied"},
                                           OpenCase{"link_to_a_fifo_is_refused", "link_to_fifo", 5,
                                                    "File access denied"},
                                           OpenCase{"device_is_refused", "device", 5, "File access denied"},
                                           OpenCase{"dangling_link_is_not_found", "dangling", 2, "File not found"},
                                           OpenCase{"file_used_as_folder", "file/x.txt", 3, "Invalid filename"},
                                           OpenCase{"name_too_long", std::string(300, 'n'), 3, "Invalid filename"}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST_F(TextFileTest, UnreadableFileIsAccessDenied)
{
    // Permission bits do not hold root back, so the open would succeed and the test could not show
    // anything.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    std::string path = Write("locked.txt", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    try {
        TextFileReader reader(path);
        FAIL();
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code(), 5);
    }
}

// Reading /proc/self/mem at offset 0 fails with EIO: a failing read must raise,
// not pass for the end of the file.
TEST_F(TextFileTest, FailingReadRaisesInsteadOfEnding)
{
    // Stands outside the try block on purpose: opening has to succeed, and the error may come only
    // with the first read, which AtEnd needs in order to know whether anything follows.
    TextFileReader reader("/proc/self/mem");
    try {
        reader.AtEnd();
        FAIL() << "a failing read passed for the end of the file";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code(), 1000 + EIO);
        EXPECT_STREQ(error.what(), ("I/O error " + std::to_string(1000 + EIO)).c_str());
    }
}

TEST_F(TextFileTest, UseAfterCloseRaisesFileNotOpen)
{
    TextFileReader reader(Write("t.txt", "a\r\n"));
    reader.Close();
    // A second Close must do nothing; an exception from it would fail the test.
    reader.Close();
    EXPECT_THROW(reader.ReadLine(), InOutError);
    try {
        reader.AtEnd();
        FAIL();
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code(), 103);
    }
}

struct ErrnoCase {
    int error;
    int code;
    const char* text;
};

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, GivesNumberAndText)
{
    InOutError error = InOutError::FromErrno(GetParam().error);
    EXPECT_EQ(error.Code(), GetParam().code);
    EXPECT_STREQ(error.what(), GetParam().text);
}

// Several errno values share one code. Those without a code of their own become 1000 plus errno,
// which keeps them apart from the low numbers: EIO is 5 and gives 1005, whereas plain 5 means
// "File access denied".
INSTANTIATE_TEST_SUITE_P(
    TextFile, ErrnoMapping,
    ::testing::Values(ErrnoCase{ENOENT, 2, "File not found"}, ErrnoCase{ENAMETOOLONG, 3, "Invalid filename"},
                      ErrnoCase{EINVAL, 3, "Invalid filename"}, ErrnoCase{EMFILE, 4, "Too many open files"},
                      ErrnoCase{ENFILE, 4, "Too many open files"}, ErrnoCase{EACCES, 5, "File access denied"},
                      ErrnoCase{EPERM, 5, "File access denied"}, ErrnoCase{EISDIR, 5, "File access denied"},
                      ErrnoCase{ENOSPC, 101, "Disk full"}, ErrnoCase{EIO, 1000 + EIO, "I/O error 1005"}));

struct TextCase {
    int code;
    const char* text;
};

class ErrorTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorTexts, AreTheEnglishTexts)
{
    EXPECT_STREQ(InOutError(GetParam().code).what(), GetParam().text);
}

// Codes without a text of their own get "I/O error" and the number, as 6 and 103 show. So what()
// has something to say for unlisted codes too.
INSTANTIATE_TEST_SUITE_P(TextFile, ErrorTexts,
                         ::testing::Values(TextCase{2, "File not found"}, TextCase{3, "Invalid filename"},
                                           TextCase{4, "Too many open files"}, TextCase{5, "File access denied"},
                                           TextCase{100, "Read beyond end of file"}, TextCase{101, "Disk full"},
                                           TextCase{106, "Invalid numeric input"}, TextCase{6, "I/O error 6"},
                                           TextCase{103, "I/O error 103"}));

struct ExistsCase {
    const char* rule;
    const char* name;
    bool exists;
};

void PrintTo(const ExistsCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Existence : public TextFileTest, public ::testing::WithParamInterface<ExistsCase> {};

// Links are followed and the target decides: a link to a file counts, while one to a folder or to
// nothing does not. An empty file counts as existing, since the size plays no part.
TEST_P(Existence, CountsOnlyRegularFiles)
{
    Write("file", "");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::symlink("file", PathOf("link_to_file").c_str()), 0);
    ASSERT_EQ(::symlink("folder", PathOf("link_to_folder").c_str()), 0);
    ASSERT_EQ(::symlink("missing", PathOf("dangling").c_str()), 0);
    EXPECT_EQ(FileExists(PathOf(GetParam().name)), GetParam().exists);
}

INSTANTIATE_TEST_SUITE_P(TextFile, Existence,
                         ::testing::Values(ExistsCase{"empty_file", "file", true},
                                           ExistsCase{"folder", "folder", false},
                                           ExistsCase{"missing", "missing", false},
                                           ExistsCase{"link_to_file", "link_to_file", true},
                                           ExistsCase{"link_to_folder", "link_to_folder", false},
                                           ExistsCase{"dangling_link", "dangling", false},
                                           ExistsCase{"folder_with_slash", "folder/", false}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST_F(TextFileTest, DeleteFileQuietlyRemovesAFileAndIgnoresFailures)
{
    std::string path = Write("ok", "x");
    DeleteFileQuietly(path);
    EXPECT_FALSE(FileExists(path));
    EXPECT_NO_THROW(DeleteFileQuietly(path));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // The folder is empty, so a removal that also accepts empty folders would succeed here. The
    // check below requires that it is still there.
    EXPECT_NO_THROW(DeleteFileQuietly(PathOf("folder")));
    EXPECT_TRUE(QDir(m_dir.path()).exists(QStringLiteral("folder")));
}

} // namespace
