#pragma once

#include <string>

// Windows only: paths are held as UTF-8 in std::string throughout the program and
// become UTF-16 only at the call of a wide Windows function, so a folder with any
// character (also one outside the ANSI code page) works.

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring WideFromUtf8(const std::string& text);

// UTF-16 to UTF-8.
std::string Utf8FromWide(const std::wstring& text);

// A text that is valid UTF-8 as UTF-16, any other as Windows-1252: for a value that
// may be a path (UTF-8) or a stored value (Windows-1252). Texts in Windows-1252 that
// are also valid UTF-8 with characters above ASCII ("Ã¼") are read as UTF-8.
std::wstring WideFromPathOrAnsi(const std::string& text);

// The errno value that stands for a Windows error code (ENOENT, EACCES, ...), so that
// callers report Windows failures as they report POSIX ones.
int ErrnoFromWindowsError(unsigned long error);
