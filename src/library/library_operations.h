#pragma once

#include <string>

class IniFile;

// The library's editing commands as single atomic steps on config.ini. Each one takes
// the library's lock for its whole run: its searches, its check of the item it acts
// on and its writes all see the file as it is now, no other process (or computer)
// changes it in between, and its writes land as one replace. Texts are Windows-1252
// bytes. A write that fails raises IniWriteError and leaves the file as it was.
namespace LibraryOperations {

// The item a window shows and acts on: its place in the file and the title the window
// shows for it. An empty Entry names the node itself.
struct ShownItem {
    std::string Section; // node letter
    std::string Entry;   // entry number in decimal, empty for a node
    std::string Title;
};

// Done: the change is written. ItemChanged: the item's place no longer holds the item
// the window shows (another process moved, renamed or deleted it); nothing is written.
enum class Outcome { Done, ItemChanged };

// The four address values of an entry, as the editor panel holds them.
struct AddressValues {
    std::string IP;
    std::string DNS;
    std::string GW;
    std::string Subnet;
};

// True when `item`'s place holds a node (or an entry) whose title reads as item.Title.
bool StillShown(const IniFile& ini, const ShownItem& item);

// Writes a new node with `title` at the first free node letter; returns the letter,
// or empty text when every node letter is taken (nothing written).
std::string NewNode(IniFile& ini, const std::string& title);

struct NewEntryResult {
    Outcome outcome = Outcome::ItemChanged;
    int entry = -1; // the new entry's number when Done
};

// Writes the title of a new entry at the first free number after `current` (after
// no entry when `current` is a node) in current's node.
NewEntryResult NewEntry(IniFile& ini, const ShownItem& current, const std::string& title);

// Writes the four values into the item's keys (a node's own keys for a node).
Outcome Save(IniFile& ini, const ShownItem& item, const AddressValues& values);

// Writes the item's note.
Outcome SetNote(IniFile& ini, const ShownItem& item, const std::string& note);

// Writes the item's new title ("Root" for a node).
Outcome Rename(IniFile& ini, const ShownItem& item, const std::string& title);

// Deletes the entry, moving the node's last entry into its number, or the node with
// all its entries, moving the last node into its letter.
Outcome Delete(IniFile& ini, const ShownItem& item);

} // namespace LibraryOperations
