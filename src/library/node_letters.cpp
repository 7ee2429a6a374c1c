/*
 * Converts between node positions and section letters; both directions go through LetterAt, so
 * they cannot disagree.
 */
#include "library/node_letters.h"

namespace {

constexpr char kClosingBracket = ']';

char LetterAt(int position)
{
    const char letter = static_cast<char>('A' + position);
    // Shifts by one from the bracket on: position 27 gives code 92, position 28 gives 94 instead
    // of 93.
    return letter >= kClosingBracket ? static_cast<char>(letter + 1) : letter;
}

} // namespace

std::string NodeLetter(int position)
{
    if (position < 0 || position >= kNodeLetterCount)
        return {};
    return std::string(1, LetterAt(position));
}

int NodeLetterPosition(const std::string& letter)
{
    if (letter.size() != 1)
        return -1;
    for (int position = 0; position < kNodeLetterCount; ++position) {
        if (LetterAt(position) == letter[0])
            return position;
    }
    return -1;
}
