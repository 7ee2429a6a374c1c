/*
 * Checks the order that AnsiCompare gives to Windows-1252 texts, and that sorting by AnsiSortKey
 * gives the same. The expected order decides by letters first, then accents, then case, and last
 * by hyphens and apostrophes, which are otherwise skipped. Single pairs pin each rule, short lists
 * show the rules working together in a sort, and loops over look-alikes test that the order is
 * consistent. The texts pass through Ansi on the way in, and results are reduced to their sign
 * before they are compared.
 */
#include "platform/collation.h"

#include "platform/code_page.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <vector>

namespace {

// The tests write their texts in UTF-8 for reading; AnsiCompare gets Windows-1252.
std::string Ansi(const std::string& utf8)
{
    // A text may hold only characters of Windows-1252, because ToAnsi throws on others.
    return ToAnsi(QString::fromUtf8(utf8));
}

int Sign(int value)
{
    // Each comparison counts as 0 or 1: 5 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0 gives 0.
    return (value > 0) - (value < 0);
}

int Compare(const std::string& a, const std::string& b)
{
    // Reducing to the sign lets the tests expect exactly -1, 0 or 1 and negate a result for the
    // swapped pair, whatever size of number AnsiCompare returns.
    return Sign(AnsiCompare(Ansi(a), Ansi(b)));
}

// Runs first, before the collator exists: a default locale that orders differently
// (Swedish puts "ä" after "z") must not leak into the order.
TEST(Collation, IgnoresTheDefaultLocale)
{
    // ICU functions do nothing when the status they are given already holds an error, so it has to
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("sv", "SE"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(Compare("ä", "z"), -1);
    // An order by byte values would fail here, since "B" is 0x42 and "a" is 0x61.
    EXPECT_EQ(Compare("a", "B"), -1);
    // The default locale belongs to the whole process, so Swedish would otherwise stay in force
    // for the tests that follow.
    icu::Locale::setDefault(icu::Locale::getRoot(), status);
}

struct OrderCase {
    const char* rule;
    std::string left;
    std::string right;
    // Expected result of Compare(left, right): -1 when left comes first, 0 when the two are equal,
    // 1 when left comes after.
    int sign;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Facts : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Facts, HoldBothWays)
{
    EXPECT_EQ(Compare(GetParam().left, GetParam().right), GetParam().sign);
    // The swapped pair must give the opposite sign, and a 0 must stay 0. This catches a comparison
    // that favours its first argument.
    EXPECT_EQ(Compare(GetParam().right, GetParam().left), -GetParam().sign);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Collation, Facts,
    ::testing::Values(
        // Letters, accents, case
        OrderCase{"lower_before_upper_on_a_tie", "aaa", "AAA", -1},
        OrderCase{"letters_beat_case", "AAA", "aab", -1},
        OrderCase{"case_insensitive_first", "a", "B", -1},
        OrderCase{"case_insensitive_first_upper_left", "A", "b", -1},
        OrderCase{"umlaut_after_base_letter", "a", "ä", -1},
        OrderCase{"umlaut_before_next_letter", "ä", "b", -1},
        OrderCase{"umlaut_not_expanded", "Ü", "UE", -1},
        OrderCase{"umlaut_word_after_base_word", "Müller", "Muller", 1},
        OrderCase{"umlaut_word_before_next_letter", "Müller", "Mutter", -1},
        OrderCase{"letters_anywhere_beat_accent", "äa", "ab", -1},
        OrderCase{"accent_beats_case", "Ab", "äb", -1},
        OrderCase{"case_decides_between_accented", "äb", "Äb", -1},
        OrderCase{"sharp_s_equals_ss", "Straße", "Strasse", 0},
        OrderCase{"sharp_s_alone_equals_ss", "ß", "ss", 0},
        OrderCase{"ae_ligature_is_ae", "æ", "ae", 0},
        OrderCase{"ae_ligature_before_af", "æ", "af", -1},
        // Symbols, digits
        OrderCase{"punctuation_before_digits", "~", "0", -1},
        OrderCase{"symbol_before_digits", "$", "0", -1},
        OrderCase{"digits_before_letters", "9", "a", -1},
        OrderCase{"digits_one_by_one", "10", "2", -1},
        OrderCase{"ascii_punctuation_in_code_order", "#", ".", -1},
        OrderCase{"period_before_underscore", ".", "_", -1},
        OrderCase{"exclamation_before_quote", "!", "\"", -1},
        OrderCase{"slash_before_colon", "/", ":", -1},
        OrderCase{"at_before_bracket", "@", "[", -1},
        OrderCase{"backslash_between_brackets", "[", "\\", -1},
        OrderCase{"backslash_before_closing_bracket", "\\", "]", -1},
        OrderCase{"backquote_before_brace", "`", "{", -1},
        OrderCase{"plus_after_tilde", "~", "+", -1},
        OrderCase{"plus_before_less", "+", "<", -1},
        OrderCase{"less_before_equals", "<", "=", -1},
        OrderCase{"equals_before_greater", "=", ">", -1},
        OrderCase{"greater_before_digits", ">", "0", -1},
        OrderCase{"blank_lowest_symbol", " ", "!", -1},
        OrderCase{"blank_is_not_ignored", "a b", "aa", -1},
        OrderCase{"blank_counts_at_the_end", "ab", "ab ", -1},
        // Word sort
        OrderCase{"hyphenless_before_hyphen", "coop", "co-op", -1},
        OrderCase{"hyphen_ignored_before_letters", "co-op", "cop", -1},
        OrderCase{"apostrophe_ignored_first", "bills", "bill's", -1},
        OrderCase{"apostrophe_before_hyphen", "bill's", "bill-s", -1},
        OrderCase{"apostrophe_ignored_before_letters", "bill's", "billt", -1},
        OrderCase{"en_dash_ignored_first", "co–op", "cop", -1},
        OrderCase{"en_dash_breaks_tie", "coop", "co–op", -1},
        OrderCase{"em_dash_ignored_first", "co—op", "cop", -1},
        OrderCase{"soft_hyphen_ignored_first", "co\u00ADop", "cop", -1},
        OrderCase{"hyphen_before_en_dash", "co-op", "co–op", -1},
        OrderCase{"letters_beat_hyphen", "Co-op", "coop", 1},
        OrderCase{"case_beats_hyphen", "co-op", "Coop", -1},
        // Equal and empty texts
        OrderCase{"same_text_equal", "Netz Büro", "Netz Büro", 0},
        OrderCase{"same_hyphens_equal", "a-b", "a-b", 0},
        OrderCase{"empty_equals_empty", "", "", 0},
        OrderCase{"empty_below_blank", "", " ", -1},
        OrderCase{"empty_below_hyphen", "", "-", -1},
        OrderCase{"empty_below_letter", "", "a", -1},
        OrderCase{"empty_below_control_character", "", "\x01", -1},
        OrderCase{"control_characters_are_ignored", "a\x01" "b", "ab", 0},
        OrderCase{"prefix_first", "Netz", "Netz 2", -1}),
    [](const auto& info) { return std::string(info.param.rule); });
// clang-format on

std::vector<std::string> SortedStably(std::vector<std::string> texts)
{
    for (auto& text : texts)
        text = Ansi(text);
    // Stable, so texts that compare equal stay in the order they came in. The test must be "< 0":
    // with "<= 0" two equal texts would each come before the other, which the sort does not allow.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompare(a, b) < 0; });
    // Back to UTF-8, so that the result can be compared with the literals of the tests.
    for (auto& text : texts)
        text = FromAnsi(text).toStdString();
    return texts;
}

TEST(Collation, SortsATreeLevel)
{
    std::vector<std::string> texts = {"cop",      "Zentrale", "büro",    "10.0.0.1", "co-op", "Buero",
                                      "2. Stock", "coop",     "_intern", "#1",       "a b",   "aa"};
    std::vector<std::string> expected = {"#1",    "_intern", "10.0.0.1", "2. Stock", "a b", "aa",
                                         "Buero", "büro",    "coop",     "co-op",    "cop", "Zentrale"};
    EXPECT_EQ(SortedStably(texts), expected);
}

TEST(Collation, EqualTextsKeepTheirOrder)
{
    // "Strasse" and "Straße" compare equal, so the three keep their input order behind "a" and
    // "b".
    EXPECT_EQ(SortedStably({"Strasse", "b", "Straße", "a", "Strasse"}),
              (std::vector<std::string>{"a", "b", "Strasse", "Straße", "Strasse"}));
    EXPECT_EQ(SortedStably({"Straße", "Strasse"}), (std::vector<std::string>{"Straße", "Strasse"}));
}

// A sort needs a strict weak order: antisymmetric and transitive, also where the
// word-sort tie-break decides. Checked over every triple of a set of look-alikes.
TEST(Collation, IsAConsistentOrder)
{
    // clang-format off
    const std::vector<std::string> texts = {
        "", "-", "'", "a", "A", "ä", "Ä", "a-", "-a", "a'", "'a", "a-a", "a'a", "aa", "Aa", "aA",
        "a–a", "ss", "ß", "s-s", "Sß", "æ", "ae", "a e", "+", "~", "1", "10", "2",
        "co-op", "coop", "co'op", "c-oop", "coo-p", "co--op", "\u00AD", "\x01", "\x01\x02", "a\x01"};
    // clang-format on
    for (const auto& a : texts) {
        EXPECT_EQ(Compare(a, a), 0) << a;
        for (const auto& b : texts) {
            // Kept for the inner loop, which would otherwise repeat this comparison for every
            // third text.
            int ab = Compare(a, b);
            ASSERT_EQ(ab, -Compare(b, a)) << a << " / " << b;
            for (const auto& c : texts) {
                // Only chains a <= b <= c say anything about a and c. Other arrangements can be
                // skipped, because the loops also visit the same three texts in every other order.
                if (ab <= 0 && Compare(b, c) <= 0) {
                    ASSERT_LE(Compare(a, c), 0) << a << " <= " << b << " <= " << c;
                }
            }
        }
    }
}

} // namespace

// Sorting by keys must give the order of AnsiCompare for every pair, also where the
// word-sort marks, an empty text or ignored control characters decide.
TEST(CollationKey, ComparesAsAnsiCompare)
{
    // clang-format off
    std::vector<std::string> texts = {
        "", "-", "'", "a", "A", "ä", "Ä", "a-", "-a", "a'", "'a", "a-a", "a'a", "aa", "Aa", "aA",
        "a–a", "ss", "ß", "s-s", "Sß", "æ", "ae", "a e", "+", "~", "1", "10", "2", "Straße", "Strasse",
        "co-op", "coop", "co'op", "c-oop", "coo-p", "co--op", "\u00AD", "\x01", "\x01\x02", "a\x01",
        "Messplatz 12", "Messplatz 2", std::string(300, 'z') + "-"};
    // Long texts of characters with long collation keys.
    std::string ligatures;
    // Even rounds add four characters and odd rounds two, which makes 150 * 4 + 150 * 2 = 900
    // characters.
    for (int i = 0; i < 300; ++i)
        ligatures += i % 2 ? "Æ€" : "æƒ‰Œ";
    texts.push_back(ligatures);
    // Differs from the text before it only by the final hyphen, so the word-sort mark must still
    // decide after a very long key.
    texts.push_back(ligatures + "-");
    // clang-format on
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            // The keys are compared as plain bytes, without the collator. Both sides are reduced
            // to their sign, because compare may return a number of any size.
            const int byKey = Sign(AnsiSortKey(Ansi(a)).compare(AnsiSortKey(Ansi(b))));
            ASSERT_EQ(byKey, Compare(a, b)) << a << " / " << b;
        }
    }
}
