/*
 * Decides whether a change can be written as a line that reads back as intended, and carries
 * changes out on an IniDocument. ApplyTo checks nothing itself, so CanBeWritten has to be asked
 * first.
 */
#include "platform/ini/ini_edit.h"

#include <string_view>

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_text.h"

namespace {

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool SectionNameFits(std::string_view section)
{
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool KeyNameFits(std::string_view key)
{
    // The document trims the key before writing it, so " ;a" must be judged as ";a".
    key = TrimIni(key);
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos)
        return false;
    // An empty key passes, and testing for it first keeps front() off an empty view.
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

} // namespace

bool IniEdit::CanBeWritten() const
{
    switch (kind) {
    case Kind::Write:
        return SectionNameFits(section) && KeyNameFits(key) && !HasLineBreak(value);
    case Kind::DeleteKey:
    case Kind::EraseSection:
        return true; // they only remove lines that a read found
    }
    return false;
}

bool IniEdit::ApplyTo(IniDocument& document) const
{
    switch (kind) {
    case Kind::Write:
        document.Set(section, key, value);
        return true;
    case Kind::DeleteKey:
        return document.DeleteKey(section, key);
    case Kind::EraseSection:
        return document.EraseSection(section);
    }
    return false;
}
