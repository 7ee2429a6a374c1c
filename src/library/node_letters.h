#pragma once

#include <string>

// Node letters: the one-character section names of the nodes in config.ini, in the
// order nodes are numbered. They are "A" to "Z" and then "[", "\", "^", "_", "`"
// (codes 65 to 92 and 94 to 96). "]" is left out because a section header ends at
// its first "]", and from "a" on the letters would name the same sections as "A" on,
// since section names match without regard to case. Loading stops at the first
// letter of this sequence that names no node; creating a node takes the first free
// one; there is no 32nd node.

inline constexpr int kNodeLetterCount = 31;

// The letter of the node at position 0 .. kNodeLetterCount - 1; empty text for any
// other position.
std::string NodeLetter(int position);

// The position of a node letter in the sequence, or -1 when the text is not one of
// the letters (compared exactly; lower-case letters are not node letters).
int NodeLetterPosition(const std::string& letter);
