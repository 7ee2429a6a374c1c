#pragma once

#include <QString>
#include <string>

// Text to and from the terminal, in the character set of the user's locale (for
// example UTF-8, ISO-8859-15 or, in the C locale, ASCII; on Windows the console's
// code page, "CP850"). Converts with ICU on Linux, with Windows' own calls there.
class TerminalText {
public:
    // codeset as nl_langinfo(CODESET) names it ("UTF-8", "ANSI_X3.4-1968", ...); a
    // name ICU does not know falls back to UTF-8.
    explicit TerminalText(std::string codeset);

    // The character set of the process's locale; UTF-8 for the C and POSIX locales,
    // whose ASCII could not hold an umlaut. The locale must have been set
    // (setlocale(LC_ALL, ""), as QCoreApplication does).
    static TerminalText FromLocale();

    // A character the set cannot hold becomes "?": this is display only, nothing
    // written this way is read back.
    std::string Encode(const QString& text) const;

    // Bytes that are not valid in the set become U+FFFD, which no stored title holds.
    QString Decode(const std::string& bytes) const;

    // A path or a program argument as the program holds it: on Linux the locale's
    // bytes (Decode), on Windows UTF-8, whatever the console's code page.
    QString DecodeName(const std::string& bytes) const;

private:
    std::string m_codeset;
};
