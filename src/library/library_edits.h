#pragma once

#include <string>

class IniFile;

// The searches and deletions of the library editing commands, on config.ini through
// an IniFile. Section names are node letters (node_letters.h); texts are
// Windows-1252 bytes. The searches read keys with the missing marker "*" as default.
namespace LibraryEdits {

// The first node letter whose "Root" reads as missing, or empty text when all
// kNodeLetterCount letters hold a node.
std::string FreeNodeLetter(const IniFile& ini);

// The first entry number after `current` (-1 for "before entry 0") whose title
// reads as missing.
int FreeEntryNumber(const IniFile& ini, const std::string& section, int current);

// The last entry of the run of titled numbers that starts at `entry`: counts on
// while the next number's title is present (an empty title counts as present).
int LastEntry(const IniFile& ini, const std::string& section, int entry);

// The last node letter of the run that starts at `letter`: moves on while the next
// letter's section holds a key. A text that is no node letter is its own last.
std::string LastNodeLetter(const IniFile& ini, const std::string& letter);

// Deletes entry `entry` of `section` and fills its number with the last entry, so the
// numbers stay without gaps. One atomic replace: raises IniWriteError and leaves the
// file as it was when the write fails.
void DeleteEntry(IniFile& ini, const std::string& section, int entry);

// Erases the node `letter` with all its entries and moves the last node into its
// letter, so the letters stay without gaps. One atomic replace, as DeleteEntry.
void DeleteNode(IniFile& ini, const std::string& letter);

} // namespace LibraryEdits
