#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// Windows-1252 is the code page of every stored and passed value. Text crosses
// between widgets (QString) and the stored bytes only through these two functions.

// Raised when a text holds a character Windows-1252 cannot hold; what() is German
// (UTF-8) and names the character.
class CodePageError : public std::runtime_error {
public:
    explicit CodePageError(char32_t character);
};

// Every one of the 256 bytes maps to one character; the five bytes Windows-1252
// leaves undefined map to the C1 controls of the same value.
QString FromAnsi(const std::string& bytes);

// The exact inverse of FromAnsi; raises CodePageError for any other character.
std::string ToAnsi(const QString& text);
