#pragma once

#include <string>

#include "platform/path_separator.h"

// Every file, section and key name the program reads or writes, in one place.
// The names are Windows-1252 bytes as they stand in the files; INI names match
// without regard to case.
namespace ConfigKeys {

// Files and folders beside the executable.
inline constexpr char ConfigFileName[] = "config.ini";
inline constexpr char AdapterFileExtension[] = ".ini"; // after the computer's name
inline const std::string ScriptFolder = std::string("vbs") + kPathSeparator;

// config.ini: one section per node, named by its node letter (node_letters.h).
inline constexpr char Root[] = "Root";       // the node's title
inline constexpr char MissingMarker[] = "*"; // default that, read back, means "no such key"

// Suffixes of an entry's keys, after the entry number in decimal ("0Titel", "12GW").
inline constexpr char Titel[] = "Titel";
inline constexpr char IP[] = "IP";
inline constexpr char Subnet[] = "Subnet";
inline constexpr char GW[] = "GW";
inline constexpr char DNS[] = "DNS";
inline constexpr char Hinweis[] = "Hinweis";

// The key of one value of entry `entry` ("0" + "Titel").
inline std::string EntryKey(const std::string& entry, const char* suffix)
{
    return entry + suffix;
}
inline std::string EntryKey(int entry, const char* suffix)
{
    return std::to_string(entry) + suffix;
}

// The computer's adapter file: sections "Adapter1", "Adapter2", ... and "Optionen".
inline constexpr char AdapterSectionPrefix[] = "Adapter";
inline constexpr char Beschreibung[] = "Beschreibung";
inline constexpr char MAC[] = "MAC";
inline constexpr char Optionen[] = "Optionen";
inline constexpr char Standardadapter[] = "Standardadapter";

// The section of the adapter with number n (1, 2, ...).
inline std::string AdapterSection(int n)
{
    return AdapterSectionPrefix + std::to_string(n);
}

} // namespace ConfigKeys
