#pragma once

#include <string>

struct AdapterImportCount {
    int written = 0; // sections "Adapter1" ... written
    int leftOut = 0; // further adapters in the list, beyond kMaxAdapters
};

// Imports the discovery output listPath (pairs of lines: description, then MAC
// address) into the adapter file iniPath as sections "Adapter1", "Adapter2", ...
// with "Beschreibung" and "MAC", values as read. An odd last line gets an empty
// "MAC". Only the first kMaxAdapters pairs are written, since the program uses no
// more; the rest of the list is only counted (pairs with a description), in one
// pass. All sections are written in one atomic change, so a failing read or write
// leaves the adapter file as it was (no file is created). The list file is deleted
// only after a successful import.
// Raises InOutError for the list file and IniWriteError for the adapter file.
AdapterImportCount ImportAdapterList(const std::string& listPath, const std::string& iniPath);
