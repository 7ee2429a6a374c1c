#pragma once

#include <string>
#include <vector>

#include "library/tdaten.h"

class IniFile;
class IniView;

// One item of the library as the tree shows it: its text and its record.
struct LibraryItem {
    std::string Title;
    Tdaten Record;
};

struct LibraryNode {
    LibraryItem Node;
    std::vector<LibraryItem> Entries; // in entry-number order
};

// Reads the library of config.ini in file order: nodes by node letter from "A"
// until the first letter whose "Root" reads as the missing marker, and within a
// node the entries from 0 until the first number whose title reads as the missing
// marker; keys behind a gap stay unread. An empty title is an entry like any other, so
// no entry hides behind it. Every value comes from one version of the file, checked once, even
// while another process rewrites it. Reading raises no error: a missing or unreadable
// file gives an empty library.
std::vector<LibraryNode> ReadLibrary(const IniFile& ini);
std::vector<LibraryNode> ReadLibrary(const IniView& ini);

// The entries of one node in file order, read as ReadLibrary reads them.
std::vector<LibraryItem> ReadEntries(const IniView& ini, const std::string& section);
