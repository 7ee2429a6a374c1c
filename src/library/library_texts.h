#pragma once

#include <string>

// Which texts config.ini can hold so that they read back as they were meant.
namespace LibraryTexts {

enum class Problem {
    None,
    LineBreak,     // a CR or LF: the value would end at it
    MissingMarker, // reads back as "*", which the library reads as "no such node or entry"
};

// A text as the file gives it back: blanks (space, tab, vertical tab) around it and
// one pair of matching outer quotes ("..." or '...') removed.
std::string ReadBack(const std::string& text);

// Any stored text: a note or an address value.
Problem CheckText(const std::string& text);

// A title of a node or an entry. An empty title is allowed: the item shows all the same.
Problem CheckTitle(const std::string& title);

} // namespace LibraryTexts
