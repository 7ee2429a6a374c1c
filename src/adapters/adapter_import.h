#pragma once

#include <string>

struct AdapterImportCount {
    int written = 0; // sections "Adapter1" ... written
};

// Imports the discovery output listPath (pairs of lines: description, then MAC
// address) into the adapter file iniPath as sections "Adapter1", "Adapter2", ...
// with "Beschreibung" and "MAC", values as read. Every pair of the list is stored
// (the window shows the first kMaxAdapters), in one pass. An odd last line gets an
// empty "MAC". A NUL byte is dropped from a value: the file could not hold it, and
// the scripts would get the value cut at it. All sections are written in one
// atomic change, so a failing read or write leaves the adapter file as it was (no
// file is created). The list file is deleted only after a successful import.
// Raises InOutError for the list file and IniWriteError for the adapter file.
AdapterImportCount ImportAdapterList(const std::string& listPath, const std::string& iniPath);
