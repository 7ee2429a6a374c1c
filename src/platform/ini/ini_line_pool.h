#pragma once

#include <cstddef>
#include <vector>

#include "platform/ini/ini_line.h"

// Line tables of documents that are gone, kept for the next parse. A program re-reads
// a file of about the same size again and again, and memory fresh from the system
// costs a page fault per 4 KB: for a library, more than the parse itself. Thread-safe;
// keeps at most a few megabytes.
namespace IniLinePool {

// An empty table with room for at least `count` lines.
std::vector<IniLine> Take(std::size_t count);
// Gives back a table that is no longer used; its lines are destroyed now.
void Give(std::vector<IniLine>&& lines);

} // namespace IniLinePool
