// Writing rules, each as file bytes in, one call, and the whole file bytes out.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

#include "support/core/table_helpers.h"
#include "support/core/utf16_bytes.h"

namespace {

using Bytes = std::optional<std::string>; // nullopt: no file at all
// Differs from an existing empty file, which is "". The tables need both: a write gives the same
// bytes from either, but a deletion on a missing file must still leave no file.
constexpr std::nullopt_t kNoFile = std::nullopt;

enum class Outcome { Done, Refused };

// One row of a table. Both states are the whole file, so a row also fixes the bytes that the call
// must leave alone, such as line ends, blanks and neighbouring lines.
struct WriteCase {
    const char* rule;
    Bytes before;
    // A std::function, because each helper below returns a closure of its own type. It takes the
    // IniFile as an argument since that object is built only in the test body, once the starting
    // bytes are on disk.
    std::function<void(IniFile&)> call;
    // In a refused row this repeats the starting state, so a call that throws after a partial
    // write fails too.
    Bytes after;
    Outcome outcome = Outcome::Done;
};

// GoogleTest finds this overload by the argument's namespace and uses it wherever it prints the
// parameter; without it the struct would appear as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.rule;
}

// The call runs much later than the table is built, so the closure holds its own copies of the
// three strings. Captures by reference would point at parameters that are long gone.
auto Write(std::string section, std::string key, std::string value)
{
    return [=](IniFile& ini) { ini.WriteString(section, key, value); };
}

// Passes the number on as an int, so turning it into text is left to WriteInteger and is part of
// what the row checks: -1 has to arrive as "k=-1".
auto WriteInt(std::string section, std::string key, int value)
{
    return [=](IniFile& ini) { ini.WriteInteger(section, key, value); };
}

auto Delete(std::string section, std::string key)
{
    return [=](IniFile& ini) { ini.DeleteKey(section, key); };
}

auto Erase(std::string section)
{
    return [=](IniFile& ini) { ini.EraseSection(section); };
}

// GoogleTest builds a new fixture for each row, and with it a new temporary folder, so no row sees
// the file of another.
class IniWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    // Reads the file without the help of IniFile, so a mistake in its reading cannot hide one in
    // its writing.
    Bytes Contents() const
    {
        // A stream on a missing file would simply yield no characters and look like an empty file,
        // so absence is settled first.
        if (!std::filesystem::exists(m_path))
            return std::nullopt;
        std::ostringstream bytes;
        // Binary mode rules out any translation of line ends. An empty file inserts nothing, and
        // str() then gives "", which is still different from nullopt.
        bytes << std::ifstream(m_path, std::ios::binary).rdbuf();
        return bytes.str();
    }

    QTemporaryDir m_dir;
    // Built from m_dir, so it must stay declared after it: members are initialised in the order of
    // their declaration. This sets only the name; the file itself does not exist yet.
    std::string m_path = m_dir.path().toStdString() + "/config.ini";
};

// Lays down the starting bytes, makes the one call and compares the result. All the tables below
// run through this body, so a new rule needs only a new row.
TEST_P(IniWrite, LeavesTheFileWindowsLeaves)
{
    const WriteCase& c = GetParam();
    // With nullopt nothing is created. Otherwise the temporary stream closes at the end of the
    // statement, so the bytes are in the file before IniFile gets the path.
    if (c.before)
        std::ofstream(m_path, std::ios::binary) << *c.before;
    IniFile ini(m_path);
    // EXPECT rather than ASSERT in both branches, so that the file is compared below even when the
    // call threw or failed to throw.
    if (c.outcome == Outcome::Refused)
        EXPECT_THROW(c.call(ini), IniWriteError);
    else
        EXPECT_NO_THROW(c.call(ini));
    // The IniFile is still alive here, so the change must have reached the file when the call
    // returns and not only when the object is destroyed. Comparing optionals also tells a missing
    // file from an empty one.
    EXPECT_EQ(Contents(), c.after);
}

// Only the value part of the line changes. In " \tk = old  " the text up to and including "= "
// stays and "old  " is replaced, blanks included. A ";" does not start a comment after a value, so
// "old ; x" goes as a whole. The line keeps its own LF or CR LF; a last line without one gets CR
// LF, even in a file that otherwise uses LF.
INSTANTIATE_TEST_SUITE_P(
    Updates, IniWrite,
    ::testing::Values(
        WriteCase{"a value is replaced in its line", "[s]\r\nk=old\r\nj=1\r\n", Write("s", "k", "new"),
                  "[s]\r\nk=new\r\nj=1\r\n"},
        WriteCase{"the key keeps its spelling and line end", "[S]\nKeY=old\n", Write("s", "key", "new"),
                  "[S]\nKeY=new\n"},
        WriteCase{"what stands before the value stays", "[s]\r\n \tk = old  \r\n", Write("s", "K", "new"),
                  "[s]\r\n \tk = new\r\n"},
        WriteCase{"quotes of the old value go with it", "[s]\r\nk=\"old\"\r\n", Write("s", "k", "new"),
                  "[s]\r\nk=new\r\n"},
        WriteCase{"the value is written exactly as given", "[s]\r\nk=\r\n", Write("s", "k", " 'x' "),
                  "[s]\r\nk= 'x' \r\n"},
        WriteCase{"an empty value is written", "[s]\r\nk=old\r\n", Write("s", "k", ""), "[s]\r\nk=\r\n"},
        WriteCase{"a value written into a last line without line end gets CR LF after it", "[s]\nk=old",
                  Write("s", "k", "new"), "[s]\nk=new\r\n"},
        WriteCase{"the first of duplicate keys is updated", "[s]\r\nk=1\r\nk=2\r\n", Write("s", "k", "3"),
                  "[s]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"blanks after the old value go with it", "[s]\r\nk = v \t\r\n", Write("s", "k", "v"),
                  "[s]\r\nk = v\r\n"},
        WriteCase{"the value the file holds leaves it as it is", "[s]\r\nk = v\n", Write("s", "k", "v"),
                  "[s]\r\nk = v\n"},
        WriteCase{"a number is written in decimal", "[s]\r\nk=1\r\n", WriteInt("s", "k", -1), "[s]\r\nk=-1\r\n"},
        WriteCase{"other lines stay byte for byte",
                  "pre=1\n; note\r\n\r[a]  trailing\r\n  odd line\n[s]\r\n;k=c\r\n k = old ; x\r\n\r\n#x=1",
                  Write("s", "k", "new"),
                  "pre=1\n; note\r\n\r[a]  trailing\r\n  odd line\n[s]\r\n;k=c\r\n k = new\r\n\r\n#x=1"}),
    [](const auto& info) { return RowName(info.param.rule); });

// A new key goes right after the last key line of its section, not at the section's end: b=2 lands
// between "a=1" and ";c", since the comment, the blank line and "odd" are no key lines. Without
// keys it follows the header. If the line before it is unterminated, CR LF is added first, so
// "[s]\na=1" becomes "[s]\na=1\r\nb=2\r\n". The UTF-8 mark keeps "[s]" from being seen as a
// header, hence the second [s] at the end.
INSTANTIATE_TEST_SUITE_P(
    Additions, IniWrite,
    ::testing::Values(
        WriteCase{"a write creates a missing file", kNoFile, Write("s", "k", "v"), "[s]\r\nk=v\r\n"},
        WriteCase{"an empty file gets the section", "", Write("s", "k", "v"), "[s]\r\nk=v\r\n"},
        WriteCase{"a new key follows the last key line", "[s]\r\na=1\r\n;c\r\n\r\nodd\r\n[t]\r\nx=1\r\n",
                  Write("s", "b", "2"), "[s]\r\na=1\r\nb=2\r\n;c\r\n\r\nodd\r\n[t]\r\nx=1\r\n"},
        WriteCase{"a new key follows a header without keys", "[s]\r\n;c\r\n[t]\r\n", Write("s", "b", "2"),
                  "[s]\r\nb=2\r\n;c\r\n[t]\r\n"},
        WriteCase{"a new key goes to the first of duplicate sections", "[s]\r\na=1\r\n[S]\r\nc=3\r\n",
                  Write("s", "b", "2"), "[s]\r\na=1\r\nb=2\r\n[S]\r\nc=3\r\n"},
        WriteCase{"a last key line without line end gets CR LF", "[s]\na=1", Write("s", "b", "2"),
                  "[s]\na=1\r\nb=2\r\n"},
        WriteCase{"a last header without line end gets CR LF", "[s]", Write("s", "b", "2"), "[s]\r\nb=2\r\n"},
        WriteCase{"a new section goes at the end without a blank line", "[s]\r\na=1\r\n\r\n", Write("t", "b", "2"),
                  "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n"},
        WriteCase{"CR LF first when the file has no line end at its end", "[s]\na=1", Write("t", "b", "2"),
                  "[s]\na=1\r\n[t]\r\nb=2\r\n"},
        WriteCase{"new names are written trimmed", kNoFile, Write(" \ts ", " k\v", "v"), "[s]\r\nk=v\r\n"},
        WriteCase{"a key before the first header is not the section's", "k=1\r\n[s]\r\n", Write("s", "k", "2"),
                  "k=1\r\n[s]\r\nk=2\r\n"},
        WriteCase{"a UTF-8 byte-order mark hides the first header", "\xEF\xBB\xBF[s]\r\nk=1\r\n", Write("s", "k", "2"),
                  "\xEF\xBB\xBF[s]\r\nk=1\r\n[s]\r\nk=2\r\n"},
        WriteCase{"the section with the empty name is []", kNoFile, Write("", "", "v"), "[]\r\n=v\r\n"}),
    [](const auto& info) { return RowName(info.param.rule); });

// DeleteKey takes out one line with its own line end, so " b = 2 \n" disappears and its neighbours
// keep their bytes. EraseSection removes the header and the key lines only; ";c", the empty line
// and "odd" stay and from then on stand under [a]. Removing the header in front of the bytes FF FE
// would make the file start with a UTF-16 mark and be read as another encoding, so there only k=1
// goes and "[s]" stays.
INSTANTIATE_TEST_SUITE_P(
    Deletions, IniWrite,
    ::testing::Values(
        WriteCase{"DeleteKey removes the key's whole line", "[s]\r\na=1\r\n b = 2 \n;c\r\n", Delete("S", "B"),
                  "[s]\r\na=1\r\n;c\r\n"},
        WriteCase{"the header stays when the section becomes empty", "[s]\r\na=1\r\n[t]\r\n", Delete("s", "a"),
                  "[s]\r\n[t]\r\n"},
        WriteCase{"a deleted last line leaves the line before as it was", "[s]\na=1", Delete("s", "a"), "[s]\n"},
        WriteCase{"DeleteKey removes the first of duplicate keys", "[s]\r\nk=1\r\nk=2\r\n", Delete("s", "k"),
                  "[s]\r\nk=2\r\n"},
        WriteCase{"DeleteKey of a missing key changes nothing", "[s]\r\na=1\r\n", Delete("s", "b"), "[s]\r\na=1\r\n"},
        WriteCase{"DeleteKey of a missing section changes nothing", "[s]\r\na=1\r\n", Delete("t", "a"),
                  "[s]\r\na=1\r\n"},
        WriteCase{"DeleteKey of a comment changes nothing", "[s]\r\n;a=1\r\n", Delete("s", ";a"), "[s]\r\n;a=1\r\n"},
        WriteCase{"DeleteKey on a missing file creates nothing", kNoFile, Delete("s", "a"), kNoFile},
        WriteCase{"EraseSection keeps the section's comments and other lines",
                  "[a]\r\nx=1\r\n[s]\r\n;c\r\nk=1\r\n\r\nodd\r\nj=2\r\n[b]\r\ny=2\r\n", Erase("S"),
                  "[a]\r\nx=1\r\n;c\r\n\r\nodd\r\n[b]\r\ny=2\r\n"},
        WriteCase{"EraseSection of the last section", "[a]\r\nx=1\r\n[s]\r\nk=1", Erase("s"), "[a]\r\nx=1\r\n"},
        WriteCase{"EraseSection of a header without keys", "[s]\r\n[a]\r\nx=1\r\n", Erase("s"), "[a]\r\nx=1\r\n"},
        WriteCase{"EraseSection removes the first of duplicate sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", Erase("s"),
                  "[S]\r\nk=2\r\n"},
        WriteCase{"EraseSection keeps keys before the first header", "k=1\r\n[]\r\nk=2\r\n", Erase(""), "k=1\r\n"},
        WriteCase{"EraseSection keeps the header when the file would start with a UTF-16 mark",
                  "[s]\r\n\xFF\xFEodd\r\nk=1\r\n[a]\r\nx=1\r\n", Erase("s"), "[s]\r\n\xFF\xFEodd\r\n[a]\r\nx=1\r\n"},
        WriteCase{"EraseSection of a missing section changes nothing", "[a]\r\nx=1\r\n", Erase("s"), "[a]\r\nx=1\r\n"},
        WriteCase{"EraseSection on a missing file creates nothing", kNoFile, Erase("s"), kNoFile}),
    [](const auto& info) { return RowName(info.param.rule); });

// Names and values are passed as Windows-1252 bytes and stored as UTF-16LE: E4 becomes U+00E4, 80
// becomes U+20AC, and 81, which has no character in that set, becomes U+0081. Lines not concerned
// must not pass through Windows-1252, or the omega and the emoji would be lost. A file of just the
// mark gets CR LF before its first header, unlike the empty file under Additions.
INSTANTIATE_TEST_SUITE_P(
    Utf16Files, IniWrite,
    ::testing::Values(WriteCase{"an update stays UTF-16LE", Utf16LeFile(u"[s]\r\nk=1\r\n"), Write("s", "k", "\xE4\x80"),
                                Utf16LeFile(u"[s]\r\nk=\u00E4\u20AC\r\n")},
                      WriteCase{"untouched lines keep characters outside Windows-1252",
                                Utf16LeFile(u"[s]\r\nx=\u03A9\U0001F600\r\nk=1\r\n"), Write("s", "k", "2"),
                                Utf16LeFile(u"[s]\r\nx=\u03A9\U0001F600\r\nk=2\r\n")},
                      WriteCase{"a new key and section are written UTF-16LE", Utf16LeFile(u"[s]\nk=1"),
                                Write("t", "j", "\x81"), Utf16LeFile(u"[s]\nk=1\r\n[t]\r\nj=\u0081\r\n")},
                      WriteCase{"a section written into a file of just the byte-order mark follows an empty line",
                                Utf16LeFile(u""), Write("s", "k", "v"), Utf16LeFile(u"\r\n[s]\r\nk=v\r\n")},
                      WriteCase{"a deletion keeps the byte-order mark", Utf16LeFile(u"[s]\r\nk=1\r\n[t]\r\n"),
                                Erase("s"), Utf16LeFile(u"[t]\r\n")}),
    [](const auto& info) { return RowName(info.param.rule); });

// Refused are texts that would read back as something else: "a\r\n[t]" would add a header, "k=2"
// would read back as key k, and a leading "[" or ";" would make the line a header or a comment.
// The key " [t]" has a leading blank to show that the check looks at the trimmed name. The last
// two rows mark the limit: the same characters are accepted where they cannot be misread.
INSTANTIATE_TEST_SUITE_P(Refusals, IniWrite,
                         ::testing::Values(WriteCase{"a CR LF in a value is refused", "[s]\r\nk=1\r\n",
                                                     Write("s", "k", "a\r\n[t]"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"a LF in a key is refused", "[s]\r\nk=1\r\n",
                                                     Write("s", "a\nb", "v"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"a CR in a section is refused", kNoFile, Write("s\rt", "k", "v"),
                                                     kNoFile, Outcome::Refused},
                                           WriteCase{"a ] in a section is refused", "[s]\r\nk=1\r\n",
                                                     Write("s]x", "k", "v"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"an = in a key is refused", "[s]\r\nk=1\r\n",
                                                     Write("s", "k=2", "v"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"a key starting with a bracket is refused", "[s]\r\nk=1\r\n",
                                                     Write("s", " [t]", "v"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"a key starting with a semicolon is refused", "[s]\r\nk=1\r\n",
                                                     Write("s", ";k", "v"), "[s]\r\nk=1\r\n", Outcome::Refused},
                                           WriteCase{"= and ; inside a value are fine", "[s]\r\nk=1\r\n",
                                                     Write("s", "k", ";a=[b]"), "[s]\r\nk=;a=[b]\r\n"},
                                           WriteCase{"[ and ; inside names are fine", kNoFile, Write("[a;", "b;[", "v"),
                                                     "[[a;]\r\nb;[=v\r\n"}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(IniWriteError, NamesThePath)
{
    // Compares the whole message, so its wording and the unquoted path are both fixed. The
    // temporary error lives until the comparison is done, which keeps the pointer from what()
    // valid.
    EXPECT_STREQ(IniWriteError("/x/config.ini").what(), "In /x/config.ini kann nicht geschrieben werden");
}

} // namespace
