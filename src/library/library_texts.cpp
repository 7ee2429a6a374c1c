/*
 * Predicts how a text will read after a trip through config.ini and reports those that would not
 * survive it. CheckTitle tests for line breaks first and then compares the text after ReadBack, so
 * a marker hidden in blanks or quotes is caught too.
 */
#include "library/library_texts.h"

#include "library/config_keys.h"

namespace LibraryTexts {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

} // namespace

std::string ReadBack(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // The length test leaves a lone quote alone, since it would otherwise match itself as both
    // ends. Blanks inside the quotes stay.
    const bool quoted = end - begin >= 2 && (text[begin] == '"' || text[begin] == '\'') && text[end - 1] == text[begin];
    if (quoted) {
        ++begin;
        --end;
    }
    return text.substr(begin, end - begin);
}

Problem CheckText(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos ? Problem::None : Problem::LineBreak;
}

Problem CheckTitle(const std::string& title)
{
    if (CheckText(title) != Problem::None)
        return Problem::LineBreak;
    return ReadBack(title) == ConfigKeys::MissingMarker ? Problem::MissingMarker : Problem::None;
}

} // namespace LibraryTexts
