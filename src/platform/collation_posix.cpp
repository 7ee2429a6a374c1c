#include "platform/collation.h"

#include "platform/code_page.h"
#include "platform/collation_rules.h"

#include <collation_image.inc>
#include <cstdint>
#include <memory>
#include <unicode/coll.h>
#include <vector>

namespace {

// The image the build compiled from the rules; the rules themselves only when this
// ICU cannot read it.
std::unique_ptr<icu::Collator> BuildCollator()
{
    if (auto collator = CollatorFromImage(kCollationImage))
        return collator;
    return CollatorFromRules();
}

const icu::Collator& TreeCollator()
{
    static const std::unique_ptr<icu::Collator> collator = BuildCollator();
    return *collator;
}

// Hyphen, en dash, em dash, soft hyphen and apostrophe: the word sort leaves them
// out of the first comparison. Their byte values also give their order on a tie.
bool IsWordSortMark(unsigned char byte)
{
    return byte == '\'' || byte == '-' || byte == 0x96 || byte == 0x97 || byte == 0xAD;
}

struct Mark {
    std::size_t position;
    unsigned char kind;
    auto operator<=>(const Mark&) const = default;
};

// The text without its word-sort marks, in UTF-16 for ICU, and the marks apart.
struct Prepared {
    std::u16string text;
    std::vector<Mark> marks;

    void Assign(const std::string& bytes)
    {
        text.clear();
        marks.clear();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            if (IsWordSortMark(byte))
                marks.push_back({i, byte});
            else
                text.push_back(FromAnsiChar(byte));
        }
    }
};

} // namespace

int AnsiCompare(const std::string& a, const std::string& b)
{
    // ICU ignores control characters; the empty text still sorts below all others.
    if (a.empty() || b.empty())
        return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
    // Reused buffers: the tree's sort calls this some hundred thousand times.
    thread_local Prepared left;
    thread_local Prepared right;
    left.Assign(a);
    right.Assign(b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        TreeCollator().compare(left.text.data(), static_cast<int32_t>(left.text.size()), right.text.data(),
                               static_cast<int32_t>(right.text.size()), status);
    if (U_FAILURE(status))
        ThrowCollationError(status);
    if (result != UCOL_EQUAL)
        return result;
    // Otherwise equal: the text without marks first, then the marks by position and kind.
    auto order = left.marks <=> right.marks;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string AnsiSortKey(const std::string& text)
{
    // The empty text is below every other one: its key is empty, every other key
    // starts with a byte 1.
    if (text.empty())
        return {};
    thread_local Prepared prepared;
    prepared.Assign(text);
    const icu::Collator& collator = TreeCollator();
    const auto size = static_cast<int32_t>(prepared.text.size());
    std::string key(1, '\x01');
    // ICU's key ends in a zero byte and holds no other; so a key that is a prefix of
    // another sorts first, and the marks that follow only break ties.
    // Building a key is the costly part: one call with room enough for most texts,
    // a second only for a longer key.
    std::size_t room = 32 + 4 * prepared.text.size();
    for (;;) {
        key.resize(1 + room);
        const int32_t length = collator.getSortKey(
            prepared.text.data(), size, reinterpret_cast<uint8_t*>(key.data() + 1), static_cast<int32_t>(room));
        if (length <= 0)
            ThrowCollationError(U_INTERNAL_PROGRAM_ERROR);
        const bool fits = static_cast<std::size_t>(length) <= room;
        room = static_cast<std::size_t>(length);
        if (fits)
            break;
    }
    key.resize(1 + room);
    // The marks by position and kind, big-endian, so bytes compare as the marks do.
    for (const Mark& mark : prepared.marks) {
        for (int shift = 56; shift >= 0; shift -= 8)
            key += static_cast<char>((static_cast<std::uint64_t>(mark.position) >> shift) & 0xFF);
        key += static_cast<char>(mark.kind);
    }
    return key;
}
