/*
 * Converts between Qt's UTF-16 text and the bytes of one character set through ICU. An object
 * holds only the name of the set; each conversion opens its own converter, which closes itself on
 * return. Both directions call ICU twice, first to measure and then to fill a buffer of that size.
 * Where no converter opens or the conversion fails, the text is treated as UTF-8.
 */
#include "platform/terminal_text.h"

#include <langinfo.h>
#include <memory>
#include <unicode/ucnv.h>
#include <utility>

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter Open(const std::string& codeset)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(codeset.c_str(), &status));
    // An empty pointer tells Encode and Decode to use UTF-8.
    if (U_FAILURE(status))
        return nullptr;
    // Replaces the converter's own substitute for characters the set lacks.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converter;
}

} // namespace

TerminalText::TerminalText(std::string codeset) : m_codeset(std::move(codeset)) {}

TerminalText TerminalText::FromLocale()
{
    // The C and POSIX locales name plain ASCII; their text is taken as UTF-8, as
    // current tools do, so umlauts can be given and are shown.
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII")
        return TerminalText("UTF-8");
    return TerminalText(codeset);
}

std::string TerminalText::Encode(const QString& text) const
{
    const Converter converter = Open(m_codeset);
    if (!converter || text.isEmpty())
        return text.toStdString();
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    // With no buffer, ICU only returns the number of bytes needed, two for "ä" in UTF-8, and sets
    // an overflow status.
    const int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source, length, &status);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    // ICU does nothing when called with a failed status, so the overflow from measuring has to be
    // cleared.
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), bytes.data(), needed, source, length, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return text.toStdString();
    return bytes;
}

QString TerminalText::Decode(const std::string& bytes) const
{
    const Converter converter = Open(m_codeset);
    if (!converter || bytes.empty())
        return QString::fromStdString(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), length, &status);
    // The size counts UTF-16 units, not bytes or characters: the three UTF-8 bytes of "€" need one
    // unit, an emoji of four bytes needs two.
    QString text(needed, QChar());
    status = U_ZERO_ERROR;
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), needed, bytes.data(), length, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return QString::fromStdString(bytes);
    return text;
}

QString TerminalText::DecodeName(const std::string& bytes) const
{
    return Decode(bytes);
}
