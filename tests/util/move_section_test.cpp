/*
 * Checks how the keys of one INI section move into another, and when the file has to stay as it
 * is. Each test fills a LibraryFile, calls MoveSection on its path and then looks at the result.
 * Raw bytes are compared where order and layout matter, and a fresh IniFile reads the values where
 * only the content does.
 */
#include "util/move_section.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "support/core/failing_writes.h"
#include "support/core/library_file.h"
#include "support/core/replace_counter.h"
#include "support/core/table_helpers.h"

namespace {

using Lines = std::vector<std::string>;

// B has a Root but no 0Titel, so moving C onto it both overwrites and adds keys. The value "a=b"
// holds a second equals sign, which must not be taken for the separator.
const Lines kThreeNodes{"[A]",
                        "Root=Labor",
                        "0Titel=Messplatz",
                        "[B]",
                        "Root=B\xfc"
                        "ro",
                        "[C]",
                        "Root=Keller",
                        "0Titel=Server",
                        "0IP=10.0.0.5",
                        "0Hinweis=a=b"};

TEST(MoveSection, MovesEveryKeyIntoTheTargetAndRemovesTheSource)
{
    // There is no [B] yet, so the move has to create the target; its keys keep the order they had
    // in [C].
    LibraryFile file({"[A]", "Root=Labor", "[C]", "Root=Keller", "0Titel=Server", "0IP=10.0.0.5", "0Hinweis=a=b"});
    ReplaceCounter versions(file.path());
    EXPECT_TRUE(MoveSection(file.path(), "C", "B"));
    EXPECT_EQ(versions.count(), 1) << "one atomic replace";
    EXPECT_EQ(file.bytes(),
              Crlf({"[A]", "Root=Labor", "[B]", "Root=Keller", "0Titel=Server", "0IP=10.0.0.5", "0Hinweis=a=b"}));
}

TEST(MoveSection, OverwritesKeysTheTargetAlreadyHolds)
{
    LibraryFile file(kThreeNodes);
    EXPECT_TRUE(MoveSection(file.path(), "C", "B"));
    IniFile ini(file.path());
    EXPECT_FALSE(ini.SectionExists("C"));
    // The default "*" occurs nowhere in the data, so a lost key can't pass for a value.
    EXPECT_EQ(ini.ReadString("B", "Root", "*"), "Keller");
    EXPECT_EQ(ini.ReadString("B", "0Titel", "*"), "Server");
    EXPECT_EQ(ini.ReadString("B", "0Hinweis", "*"), "a=b");
    // A shares the key name 0Titel with the source, which would show a write into the wrong
    // section.
    EXPECT_EQ(ini.ReadString("A", "0Titel", "*"), "Messplatz");
}

// One row whose file must not change; result is the expected return value, which is true when both
// names mean the same section.
struct UnchangedCase {
    const char* rule;
    Lines lines;
    const char* source;
    const char* target;
    bool result;
};

// Found by GoogleTest through argument-dependent lookup, so a failure names the rule instead of
// dumping the struct's bytes.
void PrintTo(const UnchangedCase& c, std::ostream* os)
{
    *os << c.rule;
}

class MoveSectionUnchanged : public ::testing::TestWithParam<UnchangedCase> {};

TEST_P(MoveSectionUnchanged, LeavesTheFileByteForByte)
{
    const UnchangedCase& c = GetParam();
    LibraryFile file(c.lines);
    const std::string before = file.bytes();
    EXPECT_EQ(MoveSection(file.path(), c.source, c.target), c.result);
    EXPECT_EQ(file.bytes(), before);
}

// In Windows-1252 \xC4 and \xE4 are the upper and lower case of one letter, so ASCII case folding
// alone would miss that pair. The rule texts become test names and have to stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSectionUnchanged,
    ::testing::Values(
        UnchangedCase{"missing source gives false", kThreeNodes, "D", "A", false},
        UnchangedCase{"source without keys gives false", {"[A]", "Root=x", "[B]", "; kein Schlüssel"}, "B", "A", false},
        UnchangedCase{"source onto itself keeps its keys and place", kThreeNodes, "B", "B", true},
        UnchangedCase{"names match without regard to case", kThreeNodes, "b", "B", true},
        UnchangedCase{
            "accented names match without regard to case", {"[\xC4]", "Root=x", "[B]", "Root=y"}, "\xE4", "\xC4", true},
        UnchangedCase{"blanks around names are ignored", kThreeNodes, " B", "B\t", true},
        UnchangedCase{"missing file gives false", {}, "A", "B", false}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(MoveSection, MovesANodeOfAThousandEntries)
{
    // Both sections hold Root, so the target's "Labor" must give way, while the 6000 numbered keys
    // are new to it.
    Lines lines{"[A]", "Root=Labor", "[B]", "Root=Gro\xdf"};
    for (int n = 0; n < 1000; ++n) {
        for (const char* suffix : {"Titel", "IP", "Subnet", "GW", "DNS", "Hinweis"})
            lines.push_back(std::to_string(n) + suffix + "=" + suffix + std::to_string(n));
    }
    LibraryFile file(lines);
    EXPECT_TRUE(MoveSection(file.path(), "B", "A"));
    IniFile ini(file.path());
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("A", "Root", "*"), "Gro\xdf");
    for (int n = 0; n < 1000; ++n) {
        for (const char* suffix : {"Titel", "IP", "Subnet", "GW", "DNS", "Hinweis"}) {
            const std::string key = std::to_string(n) + suffix;
            // Stops at the first wrong key, which keeps a broken move from printing thousands of
            // failures.
            ASSERT_EQ(ini.ReadString("A", key, "*"), suffix + std::to_string(n)) << key;
        }
    }
}

TEST(MoveSection, AFailingWriteGivesFalseAndLeavesTheFileAsItWas)
{
    LibraryFile file(kThreeNodes);
    const std::string before = file.bytes();
    // Starts as true, so the check below passes only if the call really returned false.
    bool moved = true;
    {
        // The block ends the simulated failure before the file is read again.
        FailingWrites failing;
        moved = MoveSection(file.path(), "C", "B");
    }
    EXPECT_FALSE(moved);
    EXPECT_EQ(file.bytes(), before);
}

} // namespace
