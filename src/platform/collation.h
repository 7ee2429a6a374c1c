#pragma once

#include <string>

// Compares two Windows-1252 texts in the order the tree shows them: linguistic,
// case-insensitive first with lower case before upper case on a tie, umlauts with
// their base letters, punctuation before digits before letters, hyphens and
// apostrophes only breaking ties. Independent of the process locale.
// Result <0, 0 or >0.
//
// In detail: letters differ first, then accents, then case ("a" < "ä" < "b",
// "aaa" < "AAA" < "aab"); "ß" equals "ss", "æ" and "œ" equal "ae" and "oe". The
// blank is the lowest character and counts ("a b" < "aa"); ASCII punctuation
// follows in code order with "+<=>" after "~"; digits compare one by one ("10" < "2").
// Hyphen, en dash, em dash, soft hyphen and apostrophe are left out at first; only
// texts equal without them are ordered by them, by position and then kind
// (apostrophe before hyphen): "coop" < "co-op" < "cop". "" is below every other text.
//
// Texts that compare 0 may still differ in their bytes ("Straße", "Strasse"); sort
// with std::stable_sort so that they keep their order. Thread-safe; the collator is
// built once, on the first call.
int AnsiCompare(const std::string& a, const std::string& b);

// A key of the text in the same order: AnsiCompare(a, b) has the sign of the plain byte
// comparison of AnsiSortKey(a) and AnsiSortKey(b). Built once per text, it makes sorting
// many texts cheap (no collation per comparison).
std::string AnsiSortKey(const std::string& text);
