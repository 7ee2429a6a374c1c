#include "platform/collation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <vector>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Runs first, before the collator exists: a default locale that orders differently
// (Swedish puts "ä" after "z") must not leak into the order.
TEST(Collation, IgnoresTheDefaultLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("sv", "SE"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_LT(AnsiCompare("\xE4", "z"), 0);
    EXPECT_LT(AnsiCompare("a", "B"), 0);
    icu::Locale::setDefault(icu::Locale::getRoot(), status);
}

struct OrderCase {
    const char* rule;
    std::string left;
    std::string right;
    int sign;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Facts : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Facts, HoldBothWays)
{
    EXPECT_EQ(Sign(AnsiCompare(GetParam().left, GetParam().right)), GetParam().sign);
    EXPECT_EQ(Sign(AnsiCompare(GetParam().right, GetParam().left)), -GetParam().sign);
}

// Texts are Windows-1252 bytes: E4 ä, C4 Ä, DC Ü, DF ß, E6 æ, 96 en dash,
// 97 em dash, AD soft hyphen.
INSTANTIATE_TEST_SUITE_P(
    Collation, Facts,
    ::testing::Values(
        OrderCase{"lower_before_upper_on_a_tie", "aaa", "AAA", -1}, OrderCase{"letters_beat_case", "AAA", "aab", -1},
        OrderCase{"case_insensitive_first", "a", "B", -1}, OrderCase{"case_insensitive_first_upper_left", "A", "b", -1},
        OrderCase{"umlaut_after_base_letter", "a", "\xE4", -1}, OrderCase{"umlaut_before_next_letter", "\xE4", "b", -1},
        OrderCase{"umlaut_not_expanded", "\xDC", "UE", -1},
        OrderCase{"umlaut_text_with_base", "M\xFCller", "Muller", 1},
        OrderCase{"umlaut_text_before_next_letter", "M\xFCller", "Mutter", -1},
        OrderCase{"letters_anywhere_beat_accent",
                  "\xE4"
                  "a",
                  "ab", -1},
        OrderCase{"accent_beats_case", "Ab",
                  "\xE4"
                  "b",
                  -1},
        OrderCase{"case_decides_between_accented",
                  "\xE4"
                  "b",
                  "\xC4"
                  "b",
                  -1},
        OrderCase{"sharp_s_equals_ss",
                  "Stra\xDF"
                  "e",
                  "Strasse", 0},
        OrderCase{"sharp_s_alone_equals_ss", "\xDF", "ss", 0}, OrderCase{"ae_ligature_is_ae", "\xE6", "ae", 0},
        OrderCase{"ae_ligature_before_af", "\xE6", "af", -1}, OrderCase{"punctuation_before_digits", "~", "0", -1},
        OrderCase{"symbol_before_digits", "$", "0", -1}, OrderCase{"digits_before_letters", "9", "a", -1},
        OrderCase{"digits_one_by_one", "10", "2", -1}, OrderCase{"ascii_punctuation_in_code_order", "#", ".", -1},
        OrderCase{"period_before_underscore", ".", "_", -1}, OrderCase{"exclamation_before_quote", "!", "\"", -1},
        OrderCase{"slash_before_colon", "/", ":", -1}, OrderCase{"at_before_bracket", "@", "[", -1},
        OrderCase{"backslash_between_brackets", "[", "\\", -1},
        OrderCase{"backslash_before_closing_bracket", "\\", "]", -1}, OrderCase{"backquote_before_brace", "`", "{", -1},
        OrderCase{"plus_after_tilde", "~", "+", -1}, OrderCase{"plus_before_less", "+", "<", -1},
        OrderCase{"less_before_equals", "<", "=", -1}, OrderCase{"equals_before_greater", "=", ">", -1},
        OrderCase{"greater_before_digits", ">", "0", -1}, OrderCase{"blank_lowest_symbol", " ", "!", -1},
        OrderCase{"blank_is_not_ignored", "a b", "aa", -1}, OrderCase{"blank_counts_at_the_end", "ab", "ab ", -1},
        OrderCase{"hyphenless_before_hyphen", "coop", "co-op", -1},
        OrderCase{"hyphen_ignored_before_letters", "co-op", "cop", -1},
        OrderCase{"apostrophe_ignored_first", "bills", "bill's", -1},
        OrderCase{"apostrophe_before_hyphen", "bill's", "bill-s", -1},
        OrderCase{"apostrophe_ignored_before_letters", "bill's", "billt", -1},
        OrderCase{"en_dash_ignored_first", "co\x96op", "cop", -1},
        OrderCase{"en_dash_breaks_tie", "coop", "co\x96op", -1},
        OrderCase{"em_dash_ignored_first", "co\x97op", "cop", -1},
        OrderCase{"soft_hyphen_ignored_first", "co\xADop", "cop", -1},
        OrderCase{"hyphen_before_en_dash", "co-op", "co\x96op", -1},
        OrderCase{"letters_beat_hyphen_case", "Co-op", "coop", 1}, OrderCase{"case_beats_hyphen", "co-op", "Coop", -1},
        OrderCase{"same_text_equal", "Netz B\xFCro", "Netz B\xFCro", 0},
        OrderCase{"same_hyphens_equal", "a-b", "a-b", 0}, OrderCase{"empty_equals_empty", "", "", 0},
        OrderCase{"empty_below_blank", "", " ", -1}, OrderCase{"empty_below_hyphen", "", "-", -1},
        OrderCase{"empty_below_letter", "", "a", -1}, OrderCase{"prefix_first", "Netz", "Netz 2", -1}),
    [](const auto& info) { return std::string(info.param.rule); });

std::vector<std::string> SortedStably(std::vector<std::string> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompare(a, b) < 0; });
    return texts;
}

TEST(Collation, SortsATreeLevel)
{
    std::vector<std::string> texts = {"cop",
                                      "Zentrale",
                                      "b\xFC"
                                      "ro",
                                      "10.0.0.1",
                                      "co-op",
                                      "Buero",
                                      "2. Stock",
                                      "coop",
                                      "_intern",
                                      "#1",
                                      "a b",
                                      "aa"};
    std::vector<std::string> expected = {"#1",    "_intern", "10.0.0.1", "2. Stock", "a b", "aa",
                                         "Buero", "b\xFCro", "coop",     "co-op",    "cop", "Zentrale"};
    EXPECT_EQ(SortedStably(texts), expected);
}

TEST(Collation, EqualTextsKeepTheirOrder)
{
    std::vector<std::string> texts = {"Strasse", "b",
                                      "Stra\xDF"
                                      "e",
                                      "a", "Strasse"};
    std::vector<std::string> expected = {"a", "b", "Strasse",
                                         "Stra\xDF"
                                         "e",
                                         "Strasse"};
    EXPECT_EQ(SortedStably(texts), expected);
    std::vector<std::string> reversed = {"Stra\xDF"
                                         "e",
                                         "Strasse"};
    EXPECT_EQ(SortedStably(reversed), reversed);
}

// A sort needs a strict weak order: antisymmetric and transitive, also where the
// word-sort tie-break decides. Checked over every triple of a set of look-alikes.
TEST(Collation, IsAConsistentOrder)
{
    const std::vector<std::string> texts = {"",
                                            "-",
                                            "'",
                                            "a",
                                            "A",
                                            "\xE4",
                                            "\xC4",
                                            "a-",
                                            "-a",
                                            "a'",
                                            "'a",
                                            "a-a",
                                            "a'a",
                                            "aa",
                                            "Aa",
                                            "aA",
                                            "a\x96"
                                            "a",
                                            "ss",
                                            "\xDF",
                                            "s-s",
                                            "S\xDF",
                                            "\xE6",
                                            "ae",
                                            "a e",
                                            "a",
                                            "+",
                                            "~",
                                            "1",
                                            "10",
                                            "2",
                                            "co-op",
                                            "coop",
                                            "co'op",
                                            "c-oop",
                                            "coo-p",
                                            "co--op",
                                            "\xAD"};
    for (const auto& a : texts) {
        EXPECT_EQ(AnsiCompare(a, a), 0) << a;
        for (const auto& b : texts) {
            int ab = Sign(AnsiCompare(a, b));
            ASSERT_EQ(ab, -Sign(AnsiCompare(b, a))) << a << " / " << b;
            for (const auto& c : texts) {
                if (ab <= 0 && Sign(AnsiCompare(b, c)) <= 0) {
                    ASSERT_LE(AnsiCompare(a, c), 0) << a << " <= " << b << " <= " << c;
                }
            }
        }
    }
}

} // namespace
