// Reading rules, each as file bytes in, one call, and its result.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <cctype>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "support/core/table_helpers.h"
#include "support/core/utf16_bytes.h"

namespace {

using namespace std::string_literals;

// Checks the reading rules as tables, where a row holds the bytes of a file, a call on an IniFile
// and the text the call must give. One parameterised test writes the bytes into a temporary
// folder, runs the call and compares strings, so numbers, yes/no answers and lists are turned into
// text first. Small helper functions build the calls, and the integer rows are put together in two
// steps. The rule text of a row names its test and is what a failure prints.
struct ReadCase {
    const char* rule;
    std::optional<std::string> file; // nullopt: no file at all
    std::function<std::string(const IniFile&)> call;
    std::string result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.rule;
}

// The default is a text that no row stores in its file, so a missing key can be told from an empty
// value. The lambda copies its arguments, because it runs long after this function has returned.
auto Read(std::string section, std::string key, std::string def = "<default>")
{
    return [=](const IniFile& ini) { return ini.ReadString(section, key, def); };
}

// Gives a row with rule and result still empty; IntegerRow fills them in. No row holds -77 as its
// number, so that result means the default was used.
auto Integer(std::string value)
{
    return ReadCase{"", "[s]\r\nk=" + value + "\r\n",
                    [](const IniFile& ini) { return std::to_string(ini.ReadInteger("s", "k", -77)); }, ""};
}

auto Exists(std::string section)
{
    return [=](const IniFile& ini) { return ini.SectionExists(section) ? "true"s : "false"s; };
}

auto Values(std::string section)
{
    return [=](const IniFile& ini) {
        // The bar after every line keeps entries apart and makes an empty list an empty string:
        // two entries give "b=2|a=x=y|".
        std::string joined;
        for (const std::string& line : ini.ReadSectionValues(section))
            joined += line + "|";
        return joined;
    };
}

class IniRead : public ::testing::TestWithParam<ReadCase> {
protected:
    QTemporaryDir m_dir;
};

TEST_P(IniRead, GivesTheResultWindowsGives)
{
    const std::string path = m_dir.path().toStdString() + "/config.ini";
    // nullopt leaves the file missing, whereas an empty string would create an empty file.
    if (GetParam().file)
        std::ofstream(path, std::ios::binary) << *GetParam().file;
    const IniFile ini(path);
    EXPECT_EQ(GetParam().call(ini), GetParam().result);
}

ReadCase IntegerRow(const char* rule, std::string value, int result)
{
    ReadCase c = Integer(std::move(value));
    c.rule = rule;
    c.result = std::to_string(result);
    return c;
}

// Space, tab and vertical tab count as blanks, form feed does not: "\fk" is a key whose name
// starts with the form feed, so a search for "k" misses it. RowName turns the rule into the test
// name, and GoogleTest wants names unique within a suite, so two rules must not come out the same.
INSTANTIATE_TEST_SUITE_P(
    LinesAndBlanks, IniRead,
    ::testing::Values(
        ReadCase{"CR LF ends a line", "[s]\r\nk=v\r\nj=w\r\n", Read("s", "k"), "v"},
        ReadCase{"LF ends a line", "[s]\nk=v\nj=w\n", Read("s", "j"), "w"},
        ReadCase{"a lone CR ends a line", "[s]\rk=v\rj=w\r", Read("s", "k"), "v"},
        ReadCase{"the last line needs no line end", "[s]\r\nk=v", Read("s", "k"), "v"},
        ReadCase{"blanks around key and value are trimmed", "[s]\r\n \t\vk \t= \v v w \t\r\n", Read("s", "k"), "v w"},
        ReadCase{"blanks inside the brackets are trimmed", "[ \ts\v ]\r\nk=v\r\n", Read("s", "k"), "v"},
        ReadCase{"a header may follow blanks", "  [s]\r\nk=v\r\n", Read("s", "k"), "v"},
        ReadCase{"other control characters are not blanks", "[s]\r\n\fk=v\r\n", Read("s", "k"), "<default>"},
        ReadCase{"section and key arguments are trimmed", "[s]\r\nk=v\r\n", Read(" \ts ", "\vk "), "v"}),
    [](const auto& info) { return RowName(info.param.rule); });

// Only the first [ is taken off and the first ] ends the name, so "[s]x]" is "s" and "[[x]" is
// "[x". The test for a header comes before the split at =, otherwise "[s=t]" would be read as a
// key.
INSTANTIATE_TEST_SUITE_P(
    Headers, IniRead,
    ::testing::Values(ReadCase{"the name runs to the first ]", "[s]x]\r\nk=v\r\n", Read("s", "k"), "v"},
                      ReadCase{"nothing after the first ] is part of the name", "[s]x]\r\nk=v\r\n", Read("s]x", "k"),
                               "<default>"},
                      ReadCase{"key=value after the header is ignored", "[s] k=v\r\n", Read("s", "k"), "<default>"},
                      ReadCase{"a missing ] is tolerated", "[ s \r\nk=v\r\n", Read("s", "k"), "v"},
                      ReadCase{"[] is the section with the empty name", "[]\r\nk=v\r\n", Read("", "k"), "v"},
                      ReadCase{"[[x] is the section [x", "[[x]\r\nk=v\r\n", Read("[x", "k"), "v"},
                      ReadCase{"a header line holding = is still a header", "[s=t]\r\nk=v\r\n", Read("s=t", "k"), "v"}),
    [](const auto& info) { return RowName(info.param.rule); });

// Comments are recognised before the split at =, so ";k=v" does not give a key ";k", while "#k=v"
// does give "#k". Case folding covers the Windows-1252 letters as well: \xC4 matches \xE4, and
// \x8A matches \x9A. A search stays in the first section of that name: "b" stands under the second
// one and is not found.
INSTANTIATE_TEST_SUITE_P(
    Keys, IniRead,
    ::testing::Values(
        ReadCase{"a key line splits at its first =", "[s]\r\nk=a=b\r\n", Read("s", "k"), "a=b"},
        ReadCase{"=v is a key with the empty name", "[s]\r\n=v\r\n", Read("s", ""), "v"},
        ReadCase{"a line without = is no key", "[s]\r\nk\r\n", Read("s", "k"), "<default>"},
        ReadCase{"a line starting with ; is a comment", "[s]\r\n;k=v\r\n", Read("s", ";k"), "<default>"},
        ReadCase{"a comment may follow blanks", "[s]\r\n \t;k=v\r\n", Read("s", ";k"), "<default>"},
        ReadCase{"; inside a value is text", "[s]\r\nk=v ;c\r\n", Read("s", "k"), "v ;c"},
        ReadCase{"# is ordinary text", "[s]\r\n#k=v\r\n", Read("s", "#k"), "v"},
        ReadCase{"keys before the first header are never found", "k=v\r\n[s]\r\n", Read("", "k"), "<default>"},
        ReadCase{"names match in either case", "[SeC]\r\nKeY=v\r\n", Read("sEc", "kEy"), "v"},
        ReadCase{"accented letters match in either case", "[\xC4]\r\n\xD6l\x9A=v\r\n", Read("\xE4", "\xF6L\x8A"), "v"},
        ReadCase{"a duplicate key: the first wins", "[s]\r\nk=1\r\nK=2\r\n", Read("s", "k"), "1"},
        ReadCase{"a duplicate section is not searched", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n", Read("s", "b"),
                 "<default>"},
        ReadCase{"a long value is returned whole", "[s]\r\nk=" + std::string(5000, 'x') + "\r\n", Read("s", "k"),
                 std::string(5000, 'x')}),
    [](const auto& info) { return RowName(info.param.rule); });

// Blanks are trimmed first, then one pair of equal quotes is removed, and the rest is not trimmed
// again: the text between = and the line end loses its outer blanks and quotes and leaves " a "
// with its blanks. A lone quote is first and last character at once, so removal needs at least two
// characters.
INSTANTIATE_TEST_SUITE_P(
    Values, IniRead,
    ::testing::Values(ReadCase{"matching double quotes are removed, blanks inside kept", "[s]\r\nk= \" a \" \r\n",
                               Read("s", "k"), " a "},
                      ReadCase{"matching single quotes are removed", "[s]\r\nk='a'\r\n", Read("s", "k"), "a"},
                      ReadCase{"only one pair of quotes is removed", "[s]\r\nk=\"\"a\"\"\r\n", Read("s", "k"), "\"a\""},
                      ReadCase{"mismatched quotes stay", "[s]\r\nk=\"a'\r\n", Read("s", "k"), "\"a'"},
                      ReadCase{"a lone quote stays", "[s]\r\nk=\"\r\n", Read("s", "k"), "\""},
                      ReadCase{"empty quotes give empty text", "[s]\r\nk=\"\"\r\n", Read("s", "k"), ""},
                      ReadCase{"quotes are never removed from names", "[s]\r\n\"k\"=v\r\n", Read("s", "k"),
                               "<default>"},
                      ReadCase{"an empty value is not the default", "[s]\r\nk=\r\n", Read("s", "k"), ""},
                      ReadCase{"a missing file gives the default", std::nullopt, Read("s", "k"), "<default>"},
                      ReadCase{"a missing section gives the default", "[t]\r\nk=v\r\n", Read("s", "k"), "<default>"},
                      ReadCase{"a missing key gives the default", "[s]\r\nj=v\r\n", Read("s", "k"), "<default>"}),
    [](const auto& info) { return RowName(info.param.rule); });

// With the byte-order mark in front, the first line does not start with [ and is no header, so k
// stands before any section and is not found. The e is written as \x65 because a hexadecimal
// escape takes in all hex digits that follow, and "\xDFe" would be one character too large. From
// UTF-16 the euro sign U+20AC becomes the byte \x80.
INSTANTIATE_TEST_SUITE_P(
    Encodings, IniRead,
    ::testing::Values(
        ReadCase{"a UTF-8 byte-order mark belongs to the first line", "\xEF\xBB\xBF[s]\r\nk=v\r\n", Read("s", "k"),
                 "<default>"},
        ReadCase{"Windows-1252 bytes are read as they are", "[s]\r\nk=Gr\xFC\xDF\x65 \x80\r\n", Read("s", "k"),
                 "Gr\xFC\xDF\x65 \x80"},
        ReadCase{"a UTF-16LE file is read as Windows-1252", Utf16LeFile(u"[s]\r\nk=Gr\u00FC\u00DFe \u20AC\r\n"),
                 Read("s", "k"), "Gr\xFC\xDF\x65 \x80"},
        ReadCase{"UTF-16LE names match too", Utf16LeFile(u"[\u00C4]\nK\u0160=v"), Read("\xE4", "k\x9A"), "v"},
        ReadCase{"a character outside Windows-1252 reads as ?", Utf16LeFile(u"[s]\r\nk=a\u03A9b\r\n"), Read("s", "k"),
                 "a?b"},
        ReadCase{"undefined Windows-1252 bytes come from C1 controls", Utf16LeFile(u"[s]\r\nk=\u0081\u009D\r\n"),
                 Read("s", "k"), "\x81\x9D"}),
    [](const auto& info) { return RowName(info.param.rule); });

// A section exists only if its first occurrence holds a key line, even one with an empty name. In
// a listing the names come from the file but the values are looked up by name, so the second of
// two equal names shows the first one's value: "k=1|K=1|".
INSTANTIATE_TEST_SUITE_P(
    Sections, IniRead,
    ::testing::Values(
        ReadCase{"a section with a key exists", "[s]\r\nk=v\r\n", Exists("S"), "true"},
        ReadCase{"a key with the empty name counts", "[s]\r\n=v\r\n", Exists("s"), "true"},
        ReadCase{"a header alone is no section", "[s]\r\n[t]\r\nk=v\r\n", Exists("s"), "false"},
        ReadCase{"comments and odd lines are no keys", "[s]\r\n;k=v\r\nodd\r\n\r\n", Exists("s"), "false"},
        ReadCase{"only the first of duplicate sections counts", "[s]\r\n[t]\r\n[s]\r\nk=v\r\n", Exists("s"), "false"},
        ReadCase{"a missing file has no section", std::nullopt, Exists("s"), "false"},
        ReadCase{"every key in file order, values as read", "[s]\r\nb = \"2\" \r\n;c=3\r\na=x=y\r\n=e\r\n[t]\r\nz=1",
                 Values("s"), "b=2|a=x=y|=e|"},
        ReadCase{"a duplicate name lists the first value twice", "[s]\r\nk=1\r\nK=2\r\n", Values("s"), "k=1|K=1|"},
        ReadCase{"names are listed as spelt in the file", "[s]\r\n  MiXed  =v\r\n", Values("S"), "MiXed=v|"},
        ReadCase{"a missing section lists nothing", "[t]\r\nk=v\r\n", Values("s"), ""}),
    [](const auto& info) { return RowName(info.param.rule); });

// The sign is applied before the range is checked: 2147483648 is too large, yet with a minus it is
// the smallest int, in hexadecimal too. $FFFFFFFF is 4294967295 and gives the default instead of
// wrapping to -1. Quotes keep blanks in the value; the number may have them in front but not
// behind. The smallest int is spelt -2147483647 - 1 because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Integers, IniRead,
    ::testing::Values(IntegerRow("decimal digits", "42", 42), IntegerRow("a minus sign", "-1", -1),
                      IntegerRow("a plus sign", "+7", 7), IntegerRow("leading zeros", "007", 7),
                      IntegerRow("leading blanks inside quotes", "\" \t12\"", 12),
                      IntegerRow("hexadecimal after $", "$1f", 31), IntegerRow("hexadecimal after x", "x1F", 31),
                      IntegerRow("hexadecimal after 0x", "0x1F", 31), IntegerRow("hexadecimal after 0X", "0X1f", 31),
                      IntegerRow("a sign before hexadecimal", "-$10", -16),
                      IntegerRow("the largest int", "2147483647", 2147483647),
                      IntegerRow("the smallest int", "-2147483648", -2147483647 - 1),
                      IntegerRow("the smallest int in hexadecimal", "-0x80000000", -2147483647 - 1),
                      IntegerRow("past the largest int gives the default", "2147483648", -77),
                      IntegerRow("past the smallest int gives the default", "-2147483649", -77),
                      IntegerRow("hexadecimal past int gives the default", "$FFFFFFFF", -77),
                      IntegerRow("an empty value gives the default", "", -77),
                      IntegerRow("a prefix without digits gives the default", "0x", -77),
                      IntegerRow("a sign alone gives the default", "-", -77),
                      IntegerRow("trailing text gives the default", "12a", -77),
                      IntegerRow("a blank inside gives the default", "1 2", -77),
                      IntegerRow("a blank after the sign gives the default", "- 1", -77),
                      IntegerRow("a decimal point gives the default", "1.5", -77),
                      IntegerRow("hexadecimal digits need a prefix", "1f", -77),
                      IntegerRow("a trailing blank inside quotes gives the default", "\"1 \"", -77)),
    [](const auto& info) { return RowName(info.param.rule); });

// Here the file itself is missing, and another default than -77 shows that the argument is what
// comes back.
TEST(IniReadInteger, MissingKeyGivesTheDefault)
{
    QTemporaryDir dir;
    const IniFile ini(dir.path().toStdString() + "/none.ini");
    EXPECT_EQ(ini.ReadInteger("s", "k", 5), 5);
}

} // namespace
