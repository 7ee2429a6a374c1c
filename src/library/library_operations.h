#pragma once

#include <string>

#include "library/shown_item.h"

class IniFile;

// The library's editing commands as single atomic steps on config.ini. Each one takes
// the library's lock for its whole run: its searches, its check of the item it acts
// on and its writes all see the file as it is now, no other process (or computer)
// changes it in between, and its writes land as one replace. Texts are Windows-1252
// bytes. A write that fails raises IniWriteError and leaves the file as it was.
namespace LibraryOperations {

// Done: the change is written. ItemChanged: the item's place no longer holds the item
// the window shows, as a whole (another process moved, renamed, changed or deleted it,
// or changed a node's entries); nothing is written.
enum class Outcome { Done, ItemChanged };

// The four address values of an entry, as the editor panel holds them.
struct AddressValues {
    std::string IP;
    std::string DNS;
    std::string GW;
    std::string Subnet;
};

struct Result {
    Outcome outcome = Outcome::ItemChanged;
    ShownItem item; // when Done: the item acted on (or made) as the file holds it now
};

// True when `item`'s place holds exactly the item shown, as a load would read it.
bool StillShown(const IniFile& ini, const ShownItem& item);

// Writes a new node with `title` at the first free node letter; returns the letter,
// or empty text when every node letter is taken (nothing written).
std::string NewNode(IniFile& ini, const std::string& title);

// Writes the title of a new entry at the first free number after `current` (after
// no entry when `current` is a node) in current's node; the result holds the new entry.
Result NewEntry(IniFile& ini, const ShownItem& current, const std::string& title);

// Writes the four values into the item's keys (a node's own keys for a node).
Result Save(IniFile& ini, const ShownItem& item, const AddressValues& values);

// Writes the item's note.
Result SetNote(IniFile& ini, const ShownItem& item, const std::string& note);

// Writes the item's new title ("Root" for a node).
Result Rename(IniFile& ini, const ShownItem& item, const std::string& title);

// Deletes the entry, moving the node's last entry into its number, or the node with
// all its entries, moving the last node into its letter.
Outcome Delete(IniFile& ini, const ShownItem& item);

} // namespace LibraryOperations
