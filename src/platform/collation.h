#pragma once

#include <string>

// Compares two Windows-1252 texts in the order the tree shows them: linguistic,
// case-insensitive first with lower case before upper case on a tie, umlauts with
// their base letters, punctuation before digits before letters, hyphens and
// apostrophes only breaking ties. Independent of the process locale.
// Result <0, 0 or >0.
int AnsiCompare(const std::string& a, const std::string& b);
