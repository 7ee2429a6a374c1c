#pragma once

#include <cstddef>
#include <string>
#include <vector>

class IniFile;

// The adapter file of a computer: sections "Adapter1", "Adapter2", ... with
// "Beschreibung" and "MAC", and "Optionen" / "Standardadapter" for the chosen item
// (the names in library/config_keys.h).
inline constexpr int kMaxAdapters = 30;           // slots of the adapter list
inline constexpr std::size_t kCaptionLength = 35; // characters of a radio item's text

// The descriptions from "Adapter1" on, up to the first missing or empty one and at
// most kMaxAdapters; later sections are not read.
std::vector<std::string> ReadAdapterDescriptions(const IniFile& file);

// The stored chosen index (ReadInteger, default 0) bounded to -1 ... count-1;
// with count 0 nothing is read and the result is -1.
int ReadChosenAdapter(const IniFile& file, int count);

// The text of a radio item: the first kCaptionLength characters of the description.
std::string AdapterCaption(const std::string& description);

// Height of the adapter group in pixels: 15 per item plus 35.
int AdapterGroupHeight(int items);
