#include "platform/ini/ini_text.h"

#include <cstring>

namespace {

// Windows compares names through Unicode upper case; within Windows-1252 that is
// ASCII, the Latin-1 letters and the four letters among 0x80..0x9F.
constexpr unsigned char UpperAnsi(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return c - 0x10;
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

// UpperAnsi for every byte, built once: names are folded byte by byte on every lookup.
struct UpperTable {
    unsigned char upper[256];
    constexpr UpperTable() : upper()
    {
        for (int c = 0; c < 256; ++c)
            upper[c] = UpperAnsi(static_cast<unsigned char>(c));
    }
};

constexpr UpperTable kUpper;

unsigned char Upper(char c)
{
    return kUpper.upper[static_cast<unsigned char>(c)];
}

} // namespace

std::string FoldIniName(std::string_view name)
{
    name = TrimIni(name);
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(Upper(c));
    return folded;
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Folds a word that holds a byte outside ASCII, byte by byte.
[[gnu::noinline]] std::uint64_t FoldWordBytewise(std::uint64_t word)
{
    std::uint64_t folded = 0;
    for (int i = 0; i < 8; ++i)
        folded |= std::uint64_t{Upper(static_cast<char>(word >> (8 * i)))} << (8 * i);
    return folded;
}

// Eight bytes folded at once. Names are nearly always ASCII: its lower-case letters
// "a".."z" lose the 0x20 bit without a carry between bytes.
inline std::uint64_t FoldWord(std::uint64_t word)
{
    if ((word & kHighBits) != 0)
        return FoldWordBytewise(word);
    const std::uint64_t fromA = word + 0x1F1F1F1F1F1F1F1Full; // high bit from "a" (0x61) on
    const std::uint64_t pastZ = word + 0x0505050505050505ull; // high bit from "{" (0x7B) on
    return word ^ (((fromA & ~pastZ) & kHighBits) >> 2);
}

std::uint32_t LoadHalf(const char* at)
{
    std::uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return half;
}

// The last `rest` bytes (fewer than eight) of a name of `size` bytes that ends at
// `end`, in the low bytes of a word, the others zero. Loads that overlap bytes
// already read avoid a loop over the bytes.
std::uint64_t TailWord(const char* end, std::size_t size, std::size_t rest)
{
    if (rest == 0)
        return 0;
    if (size >= 8)
        return LoadWord(end - 8) >> (8 * (8 - rest));
    const char* begin = end - rest;
    if (rest >= 4)
        return LoadHalf(begin) | std::uint64_t{LoadHalf(end - 4)} << (8 * (rest - 4));
    const auto byteAt = [begin](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(begin[i])}; };
    return byteAt(0) | byteAt(rest / 2) << (8 * (rest / 2)) | byteAt(rest - 1) << (8 * (rest - 1));
}

} // namespace

// Word by word, folded as the hash folds: names are short, and a lookup compares at
// least one name.
bool IniFoldedEqual(std::string_view trimmedA, std::string_view trimmedB)
{
    const std::size_t size = trimmedA.size();
    if (size != trimmedB.size())
        return false;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        if (FoldWord(LoadWord(trimmedA.data() + at)) != FoldWord(LoadWord(trimmedB.data() + at)))
            return false;
    }
    const std::size_t rest = size - at;
    return FoldWord(TailWord(trimmedA.data() + size, size, rest)) ==
           FoldWord(TailWord(trimmedB.data() + size, size, rest));
}

std::uint32_t IniFoldedHash(std::string_view trimmed)
{
    // Eight folded bytes per step, each mixed in by a multiplication; the top half of
    // the product holds bits of every byte.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = trimmed.size() * kMultiplier;
    std::size_t at = 0;
    for (; at + 8 <= trimmed.size(); at += 8)
        hash = (hash ^ FoldWord(LoadWord(trimmed.data() + at))) * kMultiplier;
    const std::uint64_t tail = TailWord(trimmed.data() + trimmed.size(), trimmed.size(), trimmed.size() - at);
    hash = (hash ^ FoldWord(tail)) * kMultiplier;
    return static_cast<std::uint32_t>(hash >> 32);
}
std::string_view UnquoteIniValue(std::string_view trimmed)
{
    if (trimmed.size() >= 2 && trimmed.front() == trimmed.back() && (trimmed.front() == '"' || trimmed.front() == '\''))
        return trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}
