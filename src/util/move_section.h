#pragma once

#include <string>

class IniFile;

// Moves every key of section `source` into section `target` of the INI file at `path`
// and removes `source`, as one atomic replace of the file: a failing write or a crash
// leaves the file as it was. True when the move ran to its end; false when `source`
// holds no key or the file could not be written (the write error is absorbed, the file
// is unchanged). Moving a section onto itself changes nothing and gives true.
bool MoveSection(const std::string& path, const std::string& source, const std::string& target);

// The same move made through `ini`, for a caller that joins it to its own open
// IniTransaction; nothing is written before that transaction commits, and write errors
// are left to the caller. False when `source` holds no key.
bool MoveSection(IniFile& ini, const std::string& source, const std::string& target);
