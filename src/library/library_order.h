#pragma once

#include <vector>

#include "library/library_reader.h"

// Puts a read library into the order the tree shows it: nodes by title, the entries
// of each node by title, both in AnsiCompare order. Stable, so equal titles keep
// their file order. Each title's collation key is built once, so a library of
// thousands of entries sorts without a collation per comparison.
void SortLibrary(std::vector<LibraryNode>& library);

// The library as the tree shows it: every node and entry of one version of the file
// (ReadLibrary), in the tree's order (SortLibrary).
std::vector<LibraryNode> LoadSortedLibrary(const IniView& ini);
