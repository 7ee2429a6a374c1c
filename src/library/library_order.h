#pragma once

#include <vector>

#include "library/library_reader.h"

// Puts a read library into the order the tree shows it: nodes by title, the entries
// of each node by title, both in AnsiCompare order. Stable, so equal titles keep
// their file order.
void SortLibrary(std::vector<LibraryNode>& library);
