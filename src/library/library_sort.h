#pragma once

#include <vector>

#include "library/library_reader.h"

// Puts the nodes, and the entries of each node, in the tree's order of their titles
// (AnsiCompare), stable for titles that compare equal. Each title's collation key is
// built once, so a library of thousands of entries sorts without a collation per
// comparison.
void SortLibrary(std::vector<LibraryNode>& library);
