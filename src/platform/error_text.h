#pragma once

#include <string>

// The text of the general error display: the message with a period appended when it
// is not empty and its last character has a higher code than "." (compared as an
// unsigned byte, so a message ending in a non-ASCII character gets the period too).
std::string ErrorDisplayText(const std::string& message);

// The application's title from the executable's path: the file name without its
// folder and without everything from its first "." on, every character after the
// first in lower case. Path and title are Windows-1252 bytes; lower case covers
// ASCII and the capitals of Windows-1252 ("Ä" becomes "ä").
std::string ApplicationTitle(const std::string& executablePath);
