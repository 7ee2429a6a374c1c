// Text to and from the terminal in the locale's character set.
#include <gtest/gtest.h>

#include "platform/terminal_text.h"
#include "support/core/table_helpers.h"

namespace {

struct Row {
    const char* rule;
    const char* codeset;
    QString text;
    std::string bytes;
};

class Encoding : public ::testing::TestWithParam<Row> {};

// An unknown set must not throw or yield nothing: "kein-zeichensatz" has to give the UTF-8 bytes
// of the text.
TEST_P(Encoding, WritesTheSetsBytes)
{
    EXPECT_EQ(TerminalText(GetParam().codeset).Encode(GetParam().text), GetParam().bytes);
}

// The euro sign is E2 82 AC in UTF-8 but the single byte A4 in ISO-8859-15. ASCII has no "ü", so
// one "?" stands for it. The first literal is split before "A" because the letter is a hex digit
// and would otherwise be read as part of \x9e.
INSTANTIATE_TEST_SUITE_P(
    TerminalText, Encoding,
    ::testing::Values(Row{"utf 8", "UTF-8", QStringLiteral(u"Büro „A“ €"),
                          "B\xc3\xbcro \xe2\x80\x9e"
                          "A\xe2\x80\x9c \xe2\x82\xac"},
                      Row{"latin 9 has the euro", "ISO-8859-15", QStringLiteral(u"Büro €"), "B\xfcro \xa4"},
                      Row{"ascii of the C locale shows a question mark", "ANSI_X3.4-1968", QStringLiteral(u"Büro"),
                          "B?ro"},
                      Row{"unknown set falls back to utf 8", "kein-zeichensatz", QStringLiteral(u"ü"), "\xc3\xbc"},
                      Row{"empty text", "UTF-8", QString(), ""}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(TerminalText, DecodesArgumentsOfTheSet)
{
    EXPECT_EQ(TerminalText("UTF-8").Decode("B\xc3\xbcro"), QStringLiteral(u"Büro"));
    EXPECT_EQ(TerminalText("ISO-8859-15").Decode("B\xfcro"), QStringLiteral(u"Büro"));
    // FC cannot occur in UTF-8. It becomes one U+FFFD, and decoding resumes with the next byte, so
    // "ro" survives.
    EXPECT_EQ(TerminalText("UTF-8").Decode("B\xfcro"), QStringLiteral(u"B\uFFFDro")) << "invalid bytes";
}

} // namespace
