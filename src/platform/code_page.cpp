/*
 * Converts between Windows-1252 bytes and QString through the windows1252 table functions.
 * FromAnsi maps byte by byte and has no failure case, while ToAnsi stops at the first character
 * without a byte and throws a CodePageError whose message uses CharacterLabel.
 */
#include "platform/code_page.h"

#include <QCoreApplication>

#include "platform/windows1252.h"

namespace {

std::string MessageFor(char32_t character)
{
    return QCoreApplication::translate("CodePageError", "Das Zeichen %1 kann nicht gespeichert werden: es gehört nicht "
                                                        "zum Zeichensatz Windows-1252.")
        .arg(CharacterLabel(character))
        .toStdString();
}

} // namespace

QString CharacterLabel(char32_t character)
{
    // Four is a minimum width: 7 becomes U+0007, while 0x1F600 keeps its five digits.
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    // A lone surrogate or an invisible character cannot be shown; its number names it.
    if (!QChar::isPrint(character) || QChar::isSurrogate(character))
        return code;
    return QStringLiteral("„%1“ (%2)").arg(QString::fromUcs4(&character, 1), code);
}

// The base class is initialised before m_character, so the message is built from the parameter.
CodePageError::CodePageError(char32_t character) : std::runtime_error(MessageFor(character)), m_character(character) {}

char16_t FromAnsiChar(unsigned char byte)
{
    return windows1252::CharacterOf(byte);
}

QString FromAnsi(const std::string& bytes)
{
    // One byte gives exactly one UTF-16 unit, so the size is known and the loop fills the whole
    // uninitialised buffer.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes)
        *out++ = QChar(FromAnsiChar(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToAnsi(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text.at(i).unicode();
        // Joins a pair so that an error names U+1F600 and not its half U+D83D. The bounds test
        // comes before the look at the next unit; a high surrogate at the end stays single.
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        int byte = windows1252::ByteOf(character);
        if (byte == windows1252::kNoByte)
            throw CodePageError(character);
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}
