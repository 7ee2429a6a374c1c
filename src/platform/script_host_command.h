#pragma once

#include <string>
#include <vector>

// Windows only: the command line that starts a script with the Windows Script Host
// so that the script's WScript.Arguments hold each value exactly once and unchanged.
//
// The host splits its command line at blanks outside double quotes and drops the
// quotes; it has no escape for a double quote. So a value is quoted when it is empty
// or holds a blank or tab, and backslashes that end a value stay outside its quotes
// (a quote after a backslash would read as an escaped quote to a parser that follows
// the C runtime's rules). A value holding a double quote, or starting with "//" (which
// the host takes as one of its own options), cannot be passed whole: it raises
// LaunchError with EILSEQ and nothing runs. Values that are valid UTF-8 (paths) are read
// as UTF-8, all others as Windows-1252 (stored values).
std::wstring ScriptHostCommandLine(const std::wstring& host, const std::string& script,
                                   const std::vector<std::string>& values);
