#pragma once

#include <string>

// Imports the discovery output listPath (pairs of lines: description, then MAC
// address) into the adapter file iniPath as sections "Adapter1", "Adapter2", ...
// with "Beschreibung" and "MAC", values as read. An odd last line gets an empty
// "MAC". All sections are written in one atomic change, so a failing read or write
// leaves the adapter file as it was (no file is created). The list file is deleted
// only after a successful import. Returns the number of sections written.
// Raises InOutError for the list file and IniWriteError for the adapter file.
int ImportAdapterList(const std::string& listPath, const std::string& iniPath);
