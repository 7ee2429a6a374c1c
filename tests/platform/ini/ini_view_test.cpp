// One view of the file for many reads, and the name and line rules of the parser where
// it works on several bytes at once.
#include "platform/ini/ini_file.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "support/core/table_helpers.h"

namespace {

class IniViewTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.path().toStdString() + "/config.ini"; }

    // Replaces the file as another program does: a new file renamed over the old one.
    void WriteAsAnotherProgram(const std::string& bytes) const
    {
        const std::string temporary = Path() + ".new";
        std::ofstream(temporary, std::ios::binary) << bytes;
        std::error_code error; // std::filesystem also replaces an existing file on Windows
        std::filesystem::rename(temporary, Path(), error);
        ASSERT_FALSE(error) << error.message();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniViewTest, KeepsItsVersionWhileAnotherProgramChangesTheFile)
{
    WriteAsAnotherProgram("[s]\r\nk=1\r\nj=1\r\n");
    const IniFile ini(Path());
    const IniView view = ini.View();
    EXPECT_EQ(view.ReadString("s", "k", "-"), "1");
    WriteAsAnotherProgram("[s]\r\nk=2\r\nj=2\r\n[t]\r\nx=2\r\n");
    EXPECT_EQ(view.ReadString("s", "j", "-"), "1");
    EXPECT_FALSE(view.SectionExists("t"));
    // The next read of the file sees the change at once.
    EXPECT_EQ(ini.ReadString("s", "j", "-"), "2");
    EXPECT_EQ(ini.View().ReadString("t", "x", "-"), "2");
}

TEST_F(IniViewTest, ReadsAsTheFileReads)
{
    WriteAsAnotherProgram("[s]\r\nk= \"v\" \r\nn=0x10\r\nk=second\r\n[t]\r\n");
    const IniFile ini(Path());
    const IniView view = ini.View();
    EXPECT_EQ(view.ReadString("S", " K ", "-"), "v");
    EXPECT_EQ(view.Find("s", "k").value_or("-"), "v");
    EXPECT_FALSE(view.Find("s", "missing").has_value());
    EXPECT_FALSE(view.Find("missing", "k").has_value());
    EXPECT_EQ(view.ReadInteger("s", "n", -1), 16);
    EXPECT_TRUE(view.SectionExists("s"));
    EXPECT_FALSE(view.SectionExists("t"));
    EXPECT_EQ(view.ReadSectionValues("s"), ini.ReadSectionValues("s"));
}

TEST_F(IniViewTest, TakenInATransactionKeepsItsVersionWhileTheTransactionWrites)
{
    WriteAsAnotherProgram("[s]\r\nk=0\r\n");
    IniFile ini(Path());
    IniTransaction transaction(ini);
    ini.WriteString("s", "k", "1");
    const IniView view = ini.View();
    ini.WriteString("s", "k", "2");
    ini.WriteString("s", "new", "2");
    EXPECT_EQ(view.ReadString("s", "k", "-"), "1");
    EXPECT_EQ(view.ReadString("s", "new", "-"), "-");
    EXPECT_EQ(ini.ReadString("s", "k", "-"), "2");
    transaction.Commit();
    EXPECT_EQ(ini.ReadString("s", "new", "-"), "2");
}

struct NameCase {
    const char* rule;
    std::string file;
    std::string section;
    std::string key;
    std::string result;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.rule;
}

class IniNames : public IniViewTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(IniNames, MatchAsWindowsMatchesThem)
{
    WriteAsAnotherProgram(GetParam().file);
    const IniFile ini(Path());
    EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<default>"), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    LongNames, IniNames,
    ::testing::Values(
        NameCase{"case differs after the eighth letter", "[s]\r\nabcdefghij=v\r\n", "s", "ABCDEFGHIJ", "v"},
        NameCase{"a name differing only in its ninth letter is another name", "[s]\r\nabcdefgh1=v\r\n", "s",
                 "abcdefgh2", "<default>"},
        NameCase{"a name differing only in its sixteenth letter is another name", "[s]\r\nabcdefghijklmno1=v\r\n", "s",
                 "abcdefghijklmno2", "<default>"},
        NameCase{"a short name matches in either case", "[s]\r\nxY=v\r\n", "s", "Xy", "v"},
        NameCase{"a name of eight letters differing in its last is another name", "[s]\r\nabcdefgh=v\r\n", "s",
                 "abcdefgX", "<default>"},
        NameCase{"a name that is the start of another is another name", "[s]\r\nabcdefghi=v\r\n", "s", "abcdefgh",
                 "<default>"},
        NameCase{"accented letters in a long name match in either case",
                 "[\xE4\xF6\xFCxxxxxx\xE9]\r\nschl\xFC\x73sel\x9A\xFF=v\r\n", "\xC4\xD6\xDCXXXXXX\xC9",
                 "SCHL\xDCSSEL\x8A\x9F", "v"},
        NameCase{"letters outside the code page's pairs are not folded", "[s]\r\nk\xD7=v\r\n", "s", "k\xF7",
                 "<default>"},
        NameCase{"signs next to the letters are not folded", "[s]\r\n@[`{=v\r\n", "s", "`{@[", "<default>"},
        NameCase{"blanks around a long name are ignored", "[s]\r\n \tlongername1234\v = v\r\n", "s", "LONGERNAME1234 ",
                 "v"}),
    [](const auto& info) { return RowName(info.param.rule); });

// Line ends are found eight bytes at a time: every line end must be found wherever it
// falls within those eight bytes.
TEST_F(IniViewTest, FindsEveryLineEndAtEveryPosition)
{
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (std::size_t pad = 0; pad < 20; ++pad) {
            const std::string padding = ";" + std::string(pad, 'x');
            WriteAsAnotherProgram(padding + end + "[s]" + end + padding.substr(1) + "k=v" + end + "j=w");
            const IniFile ini(Path());
            const IniView view = ini.View();
            EXPECT_EQ(view.ReadString("s", std::string(pad, 'x') + "k", "-"), "v") << pad << " " << end.size();
            EXPECT_EQ(view.ReadString("s", "j", "-"), "w") << pad << " " << end.size();
        }
    }
}

TEST_F(IniViewTest, FindsEveryKeyOfALargeSectionAndTheFirstOfTwinNames)
{
    std::string file = "[s]\r\n";
    for (int i = 0; i < 3000; ++i)
        file += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    file += "KEY17=twin\r\n";
    WriteAsAnotherProgram(file);
    const IniFile ini(Path());
    const IniView view = ini.View();
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(view.ReadString("s", "Key" + std::to_string(i), "-"), std::to_string(i)) << i;
    EXPECT_EQ(view.ReadString("s", "key17", "-"), "17");
    EXPECT_EQ(view.ReadString("s", "key3000", "-"), "-");
}

// Keys read one after another are looked for among the lines around the one read
// before; a line there with the same name is found only when it is the first of its name.
TEST_F(IniViewTest, AReadNextToThePreviousOneStillFindsTheFirstOfItsName)
{
    WriteAsAnotherProgram("[s]\r\na=1\r\nb=2\r\nB=twin\r\nc=3\r\n;x\r\nA=later\r\n[t]\r\nc=other\r\nb=other\r\n");
    IniFile ini(Path());
    const IniView view = ini.View();
    const std::vector<std::pair<std::string, std::string>> reads{{"b", "2"}, {"c", "3"}, {"a", "1"},       {"B", "2"},
                                                                 {"b", "2"}, {"c", "3"}, {"missing", "-"}, {"a", "1"}};
    for (const auto& [key, value] : reads)
        EXPECT_EQ(view.ReadString("s", key, "-"), value) << key;
    EXPECT_EQ(view.ReadString("t", "b", "-"), "other");
    EXPECT_EQ(view.ReadString("s", "c", "-"), "3");

    // Without the first of two twins, the second one is read; a key added after the
    // section's last key is found next to it.
    IniTransaction transaction(ini);
    ini.DeleteKey("s", "a");
    ini.DeleteKey("s", "b");
    ini.WriteString("s", "d", "4");
    const IniView changed = ini.View();
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"c", "3"}, {"a", "later"}, {"b", "twin"}, {"d", "4"}, {"A", "later"}})
        EXPECT_EQ(changed.ReadString("s", key, "-"), value) << key;
}

} // namespace
