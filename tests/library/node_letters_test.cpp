/*
 * Checks that NodeLetter and NodeLetterPosition undo each other over the 31 valid positions, A to
 * backtick without "]", so Z is 25 and "^" is 28. Outside that range they give "" and -1.
 */
#include "library/node_letters.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeLetters, RunFromAToBacktickWithoutTheClosingBracket)
{
    std::string letters;
    for (int position = 0; position < kNodeLetterCount; ++position)
        letters += NodeLetter(position);
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\^_`");
    EXPECT_EQ(NodeLetter(-1), "");
    EXPECT_EQ(NodeLetter(kNodeLetterCount), "");
}

TEST(NodeLetters, PositionIsTheInverse)
{
    for (int position = 0; position < kNodeLetterCount; ++position)
        EXPECT_EQ(NodeLetterPosition(NodeLetter(position)), position);
    for (const char* other : {"]", "a", "z", "{", "AB", "", "@"})
        EXPECT_EQ(NodeLetterPosition(other), -1) << other;
}

} // namespace
