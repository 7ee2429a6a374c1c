/*
 * Passes titles and free texts to the checks in LibraryTexts and compares the Problem each one
 * gives. Titles run as table rows because they have two ways to fail: a line break, and a form
 * that reads back as the "*" marker. Other texts can fail by a line break alone, so a plain test
 * covers them.
 */
#include "library/library_texts.h"

#include <gtest/gtest.h>

#include "support/core/table_helpers.h"

namespace {

using LibraryTexts::Problem;

struct TitleCase {
    const char* rule;
    std::string title;
    Problem problem;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the rule for a failing
// row instead of the raw bytes of the struct.
void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << c.rule;
}

class CheckTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CheckTitle, FindsTheTitlesTheFileCannotHold)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(LibraryTexts::CheckTitle(c.title), c.problem);
}

// The marker is recognised after outer blanks and one matching pair of quotes are taken off: " '*'
// " becomes '*' and then *. Mismatched quotes stay, so "\"*'" remains an ordinary title.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTitle,
    ::testing::Values(TitleCase{"a plain title is fine", "Labor", Problem::None},
                      TitleCase{"a star inside a title is fine", "Labor *", Problem::None},
                      TitleCase{"two stars are fine", "**", Problem::None},
                      TitleCase{"a lone star is the missing marker", "*", Problem::MissingMarker},
                      TitleCase{"a star in blanks reads as the marker", " \t* \v", Problem::MissingMarker},
                      TitleCase{"a star in double quotes reads as the marker", "\"*\"", Problem::MissingMarker},
                      TitleCase{"a star in single quotes reads as the marker", " '*' ", Problem::MissingMarker},
                      TitleCase{"mismatched quotes stay", "\"*'", Problem::None},
                      TitleCase{"an empty title shows", "", Problem::None},
                      TitleCase{"a title of blanks shows empty", "  \t", Problem::None},
                      TitleCase{"a line feed ends the value", "Lab\nor", Problem::LineBreak},
                      TitleCase{"a carriage return ends the value", "Labor\r", Problem::LineBreak},
                      TitleCase{"a line break alone is a line break", "\n", Problem::LineBreak}),
    [](const auto& info) { return RowName(info.param.rule); });

// A star is no problem here, unlike in CheckTitle.
TEST(CheckText, RefusesOnlyLineBreaks)
{
    EXPECT_EQ(LibraryTexts::CheckText(""), Problem::None);
    EXPECT_EQ(LibraryTexts::CheckText("*"), Problem::None);
    EXPECT_EQ(LibraryTexts::CheckText("Zeile 1\r\nZeile 2"), Problem::LineBreak);
    EXPECT_EQ(LibraryTexts::CheckText("Ende\n"), Problem::LineBreak);
}

} // namespace
