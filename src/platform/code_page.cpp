#include "platform/code_page.h"

#include <QCoreApplication>
#include <array>

namespace {

// The bytes 0x80..0x9F; the rest of Windows-1252 equals ISO 8859-1. The five bytes
// the code page leaves undefined keep their own value (C1 controls), so that every
// byte survives a round trip through a widget.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

constexpr int kNoByte = -1;

int ByteOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return static_cast<int>(0x80 + i);
    }
    return kNoByte;
}

std::string MessageFor(char32_t character)
{
    QString code = QStringLiteral("%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    // A lone surrogate or an invisible character cannot be shown; its number names it.
    if (!QChar::isPrint(character) || QChar::isSurrogate(character)) {
        return QCoreApplication::translate("CodePageError",
                                           "Das Zeichen U+%1 kann nicht gespeichert werden: es gehört nicht "
                                           "zum Zeichensatz Windows-1252.")
            .arg(code)
            .toStdString();
    }
    return QCoreApplication::translate("CodePageError",
                                       "Das Zeichen „%1“ (U+%2) kann nicht gespeichert werden: es gehört nicht "
                                       "zum Zeichensatz Windows-1252.")
        .arg(QString::fromUcs4(&character, 1), code)
        .toStdString();
}

} // namespace

CodePageError::CodePageError(char32_t character) : std::runtime_error(MessageFor(character)), m_character(character) {}

char16_t FromAnsiChar(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

QString FromAnsi(const std::string& bytes)
{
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
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        int byte = ByteOf(character);
        if (byte == kNoByte)
            throw CodePageError(character);
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}
