/*
 * Checks the conversion between Windows-1252 bytes and QString, with FromAnsi and FromAnsiChar
 * leading to text and ToAnsi leading back. A round trip over the whole byte range shows that
 * nothing is lost, but two bytes swapped in both directions would still pass it, so a table also
 * pins single pairs. The refused cases cover characters that have no byte: ToAnsi must throw a
 * CodePageError for them instead of writing a substitute.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    // The counter is an int because an unsigned char wraps from 255 to 0 and would never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    QString text = FromAnsi(all);
    // Each byte must become exactly one UTF-16 unit; a decoder that joined bytes, as UTF-8 does,
    // would give a shorter text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
}

struct CharCase {
    const char* rule;
    unsigned char byte;
    char16_t character;
};

// Failures name the rule instead of dumping the bytes of the case.
void PrintTo(const CharCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Mapping : public ::testing::TestWithParam<CharCase> {};

TEST_P(Mapping, ByteAndCharacterCorrespond)
{
    // The count-and-character constructor keeps the nul case one byte long; built from a C string
    // it would be empty.
    std::string byte(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(FromAnsi(byte), QString(QChar(GetParam().character)));
    EXPECT_EQ(FromAnsiChar(GetParam().byte), GetParam().character);
    EXPECT_EQ(ToAnsi(QString(QChar(GetParam().character))), byte);
}

// Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They map to the control
// character of the same number, which keeps the round trip complete.
INSTANTIATE_TEST_SUITE_P(CodePage, Mapping,
                         ::testing::Values(CharCase{"nul", 0x00, u'\0'}, CharCase{"ascii", 'A', u'A'},
                                           CharCase{"delete", 0x7F, u'\x7F'}, CharCase{"euro", 0x80, u'€'},
                                           CharCase{"undefined_81", 0x81, u'\u0081'}, CharCase{"low_quote", 0x84, u'„'},
                                           CharCase{"ellipsis", 0x85, u'…'}, CharCase{"undefined_8D", 0x8D, u'\u008D'},
                                           CharCase{"undefined_8F", 0x8F, u'\u008F'},
                                           CharCase{"undefined_90", 0x90, u'\u0090'},
                                           CharCase{"right_quote", 0x93, u'“'}, CharCase{"en_dash", 0x96, u'–'},
                                           CharCase{"em_dash", 0x97, u'—'}, CharCase{"trade_mark", 0x99, u'™'},
                                           CharCase{"undefined_9D", 0x9D, u'\u009D'},
                                           CharCase{"y_diaeresis_upper", 0x9F, u'Ÿ'}, CharCase{"nbsp", 0xA0, u'\u00A0'},
                                           CharCase{"soft_hyphen", 0xAD, u'\u00AD'}, CharCase{"a_umlaut", 0xE4, u'ä'},
                                           CharCase{"sharp_s", 0xDF, u'ß'}, CharCase{"y_diaeresis", 0xFF, u'ÿ'}),
                         [](const auto& info) { return std::string(info.param.rule); });

struct RefusedCase {
    const char* rule;
    QString text;
    // Needs 32 bits: U+1F600 takes two units in the QString but is reported as one character.
    char32_t character;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, RaisesGermanErrorNamingTheCharacter)
{
    try {
        ToAnsi(GetParam().text);
        // Without this line a conversion that succeeds would leave the try block and pass
        // unnoticed.
        FAIL() << "converted a character Windows-1252 cannot hold";
    } catch (const CodePageError& error) {
        EXPECT_EQ(error.Character(), GetParam().character);
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

const std::string kTail = " kann nicht gespeichert werden: es gehört nicht zum Zeichensatz Windows-1252.";

// The message quotes a visible character and adds its code, while a control, a lone surrogate or
// an invisible character is given by its code alone. In "€ → ≠" the euro passes, having byte 0x80,
// so the arrow is the first one refused. U+0080 is refused for the same reason: its byte already
// means the euro.
INSTANTIATE_TEST_SUITE_P(
    CodePage, Refused,
    ::testing::Values(
        RefusedCase{"greek_letter", QStringLiteral("abc Ω"), U'Ω', "Das Zeichen „Ω“ (U+03A9)" + kTail},
        RefusedCase{"first_bad_character_is_named", QStringLiteral("€ → ≠"), U'→', "Das Zeichen „→“ (U+2192)" + kTail},
        RefusedCase{"c1_control_without_a_byte", QString(QChar(u'\u0080')), U'\u0080', "Das Zeichen U+0080" + kTail},
        RefusedCase{"character_beyond_bmp", QStringLiteral("a😀"), U'😀', "Das Zeichen „😀“ (U+1F600)" + kTail},
        RefusedCase{"lone_surrogate", QString(QChar(u'\xD800')), U'\xD800', "Das Zeichen U+D800" + kTail},
        RefusedCase{"invisible_character", QStringLiteral("a\u200Bb"), U'\u200B', "Das Zeichen U+200B" + kTail}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST(CodePage, EmptyTextIsEmptyBytes)
{
    // QString compares a null and an empty text as equal, so either result passes.
    EXPECT_EQ(FromAnsi(""), QString());
    EXPECT_EQ(ToAnsi(QString()), "");
}

} // namespace
