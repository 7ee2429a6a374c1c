#include "library/node_letters.h"

namespace {

constexpr char ClosingBracket = ']';

char LetterAt(int position)
{
    const char letter = static_cast<char>('A' + position);
    return letter >= ClosingBracket ? static_cast<char>(letter + 1) : letter;
}

} // namespace

std::string NodeLetter(int position)
{
    if (position < 0 || position >= NodeLetterCount)
        return {};
    return std::string(1, LetterAt(position));
}

int NodeLetterPosition(const std::string& letter)
{
    if (letter.size() != 1)
        return -1;
    for (int position = 0; position < NodeLetterCount; ++position) {
        if (LetterAt(position) == letter[0])
            return position;
    }
    return -1;
}
