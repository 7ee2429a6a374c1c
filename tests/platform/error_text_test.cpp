/*
 * Checks two functions that prepare text for display: ErrorDisplayText, which may add a period to
 * a message, and ApplicationTitle, which makes a title from a program's path. Both take and return
 * byte strings, so one case type and one naming function serve both tables.
 */
#include "platform/error_text.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* rule;
    // Raw bytes: most of the cases beyond ASCII are written as single-byte escapes, while one
    // holds UTF-8.
    std::string input;
    std::string expected;
};

// Failures name the rule instead of dumping the bytes of the case.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.rule;
}

std::string RuleName(const ::testing::TestParamInfo<TextCase>& info)
{
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores and wants no duplicates within a table.
    return info.param.rule;
}

class PeriodRule : public ::testing::TestWithParam<TextCase> {};

TEST_P(PeriodRule, AppendsPeriodOnlyAfterHigherCode)
{
    EXPECT_EQ(ErrorDisplayText(GetParam().input), GetParam().expected);
}

// The last byte is compared with '.', which is 0x2E. Blank (0x20), '!' (0x21), ',' (0x2C) and '-'
// (0x2D) lie below it and get no period; '/' (0x2F) and '?' (0x3F) lie above and get one. The byte
// 0xDF would be -33 as a signed char and so wrongly count as lower.
INSTANTIATE_TEST_SUITE_P(ErrorText, PeriodRule,
                         ::testing::Values(TextCase{"empty_message_stays_empty", "", ""},
                                           TextCase{"letter_gets_period", "File not found", "File not found."},
                                           TextCase{"digit_gets_period", "I/O error 1005", "I/O error 1005."},
                                           TextCase{"period_gets_none", "Fertig.", "Fertig."},
                                           TextCase{"slash_is_above_period", "C:/x/", "C:/x/."},
                                           TextCase{"hyphen_is_below_period", "a -", "a -"},
                                           TextCase{"comma_is_below_period", "a,", "a,"},
                                           TextCase{"exclamation_is_below_period", "Achtung!", "Achtung!"},
                                           TextCase{"question_mark_is_above_period", "Wirklich?", "Wirklich?."},
                                           TextCase{"blank_is_below_period", "text ", "text "},
                                           TextCase{"non_ascii_byte_counts_unsigned", "gr\xFC\xDF", "gr\xFC\xDF."},
                                           TextCase{"utf8_ending_counts_unsigned", "„Ω“", "„Ω“."}),
                         RuleName);

class TitleRule : public ::testing::TestWithParam<TextCase> {};

TEST_P(TitleRule, TakesNameCutsAtFirstDotLowersTheRest)
{
    EXPECT_EQ(ApplicationTitle(GetParam().input), GetParam().expected);
}

// "/x/Net.Tool.exe" loses its folder, then everything from the first dot, which leaves "Net". The
// folder has to go first, or "/x.y/Tool" would be cut inside it. The first letter is kept as it
// is, not raised, so "iPTool" gives "iptool". Beyond ASCII, 0xD6 becomes 0xF6, but 0xD7 stays
// although it lies among the capitals.
INSTANTIATE_TEST_SUITE_P(
    ErrorText, TitleRule,
    ::testing::Values(TextCase{"plain_name", "/opt/tavolin/tavolin", "tavolin"},
                      TextCase{"first_letter_keeps_its_case", "/opt/TAVOLIN.EXE", "Tavolin"},
                      TextCase{"cut_from_the_first_dot", "/x/Net.Tool.exe", "Net"},
                      TextCase{"dots_in_the_folder_do_not_count", "/x.y/Tool", "Tool"},
                      TextCase{"lower_first_letter_stays_lower", "/x/iPTool", "iptool"},
                      TextCase{"no_folder", "NETZ", "Netz"}, TextCase{"leading_dot_leaves_nothing", "/x/.hidden", ""},
                      TextCase{"empty_path", "", ""}, TextCase{"folder_only", "/x/", ""},
                      TextCase{"latin1_capitals_are_lowered", "/x/\xC4\xD6\xDC\xC4\xD6\xDC",
                               "\xC4\xF6\xFC\xE4\xF6\xFC"},
                      TextCase{"multiplication_sign_is_no_letter", "/x/A\xD7Z", "A\xD7z"},
                      TextCase{"sharp_s_stays", "/x/S\xDF", "S\xDF"},
                      TextCase{"capitals_in_0x80_range", "/x/X\x8A\x8C\x8E\x9F", "X\x9A\x9C\x9E\xFF"},
                      TextCase{"digits_and_signs_stay", "/x/A1_B-2", "A1_b-2"}),
    RuleName);

} // namespace
