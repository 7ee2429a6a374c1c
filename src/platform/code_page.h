#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// Windows-1252 is the code page of every stored and passed value. Text crosses
// between widgets (QString) and the stored bytes only through these two functions.

// Raised when a text holds a character Windows-1252 cannot hold; what() is German
// (UTF-8) and names the character, for example
// "Das Zeichen „Ω“ (U+03A9) kann nicht gespeichert werden: es gehört nicht zum
// Zeichensatz Windows-1252."
class CodePageError : public std::runtime_error {
public:
    explicit CodePageError(char32_t character);
    char32_t Character() const { return m_character; }

private:
    char32_t m_character;
};

// How a message names a character: „Ω“ (U+03A9), or only U+0007 when it cannot be shown.
QString CharacterLabel(char32_t character);

// Every one of the 256 bytes maps to one character; the five bytes Windows-1252
// leaves undefined map to the C1 controls of the same value.
QString FromAnsi(const std::string& bytes);

// FromAnsi for one byte, for code that converts character by character.
char16_t FromAnsiChar(unsigned char byte);

// The exact inverse of FromAnsi; raises CodePageError for the first character it
// cannot convert (a surrogate pair counts as one character, a lone surrogate as
// itself). Nothing is replaced by "?".
std::string ToAnsi(const QString& text);
