// The collator loaded from the build's image must order exactly as the one built from
// the rules, and an image this ICU cannot read must be refused, not misread.
#include "platform/collation_rules.h"

#include "platform/code_page.h"

#include <collation_image.inc>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns the ICU sort key of a text. Comparing keys instead of the results of single comparisons
// tests the whole order with one key per text, since two collators that give equal keys sort
// alike.
std::vector<std::uint8_t> Key(const icu::Collator& collator, const std::u16string& text)
{
    std::vector<std::uint8_t> key(256);
    // getSortKey returns the length the key needs, even when the buffer is too short, so a text
    // used here must have a key of at most 256 bytes.
    const int32_t length = collator.getSortKey(text.data(), static_cast<int32_t>(text.size()), key.data(),
                                               static_cast<int32_t>(key.size()));
    key.resize(static_cast<std::size_t>(length));
    return key;
}

// Every text of one or two Windows-1252 characters, and longer ones with the tailored
// characters in context.
std::vector<std::u16string> Texts()
{
    // The loops give 224 single characters and 224 * 224 = 50176 pairs; with the six longer texts
    // that makes 50406.
    std::vector<std::u16string> texts;
    for (int first = 0x20; first <= 0xFF; ++first) {
        const char16_t a = FromAnsiChar(static_cast<unsigned char>(first));
        texts.push_back({a});
        for (int second = 0x20; second <= 0xFF; ++second)
            texts.push_back({a, FromAnsiChar(static_cast<unsigned char>(second))});
    }
    for (const char16_t* text : {u"Straße 10", u"Strasse 10", u"Æsir", u"Cœur", u"a+b<c", u"Netz ~ Büro"})
        texts.emplace_back(text);
    return texts;
}

void ExpectSameKeys(const icu::Collator& expected, const icu::Collator& actual)
{
    // The assertion leaves this helper at the first difference, so a wrong image does not report
    // thousands of failures.
    for (const std::u16string& text : Texts())
        ASSERT_EQ(Key(expected, text), Key(actual, text)) << "text of " << text.size() << " characters";
}

TEST(CollationImage, TheBuildsImageOrdersAsTheRules)
{
    const std::unique_ptr<icu::Collator> fromImage = CollatorFromImage(kCollationImage);
    ASSERT_NE(fromImage, nullptr) << "the build's image does not load with this ICU";
    ExpectSameKeys(*CollatorFromRules(), *fromImage);
}

TEST(CollationImage, AnImageOfTheRulesLoadsBackTheSame)
{
    // Needs nothing from the build: the image is written and read back by the same ICU, so a
    // failure here points at saving or loading, not at an outdated image.
    const std::unique_ptr<icu::Collator> fromRules = CollatorFromRules();
    const std::vector<std::uint8_t> image = CollatorImage(*fromRules);
    const std::unique_ptr<icu::Collator> reloaded = CollatorFromImage(image);
    ASSERT_NE(reloaded, nullptr);
    ExpectSameKeys(*fromRules, *reloaded);
}

TEST(CollationImage, RefusesImagesItCannotRead)
{
    const std::vector<std::uint8_t> image(std::begin(kCollationImage), std::end(kCollationImage));
    // No bytes at all, an image cut off in the middle, and one of the right length with wrong
    // content. Each must give a null pointer.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        std::vector<std::uint8_t>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2)),
        std::vector<std::uint8_t>(image.size(), 0x5A),
    };
    for (const std::vector<std::uint8_t>& bytes : damaged)
        EXPECT_EQ(CollatorFromImage(bytes), nullptr) << bytes.size() << " bytes";
}

} // namespace
