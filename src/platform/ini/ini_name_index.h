#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ini/ini_text.h"

// Positions (of lines or sections) by name, the first position of each name, as the
// engine matches names (trimmed, letters in either case). The names themselves stay
// where they are: the index keeps only a hash and the position, and asks `nameAt` for
// a position's name to compare, so neither building nor a lookup makes a string.
class IniNameIndex {
public:
    void Clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Makes room for `count` names without growing on the way.
    void Reserve(std::size_t count)
    {
        if (Crowded(count))
            Rehash(SlotsFor(count));
    }

    // Records `position` for the trimmed `name` unless the name is there already; true
    // when it was recorded.
    template <typename NameAt> bool Add(std::string_view name, std::uint32_t position, NameAt nameAt)
    {
        if (Crowded(m_count + 1))
            Rehash(SlotsFor(m_count + 1));
        const std::uint32_t hash = IniFoldedHash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            Slot& slot = m_slots[i];
            if (slot.position == kEmpty) {
                slot = {hash, position};
                ++m_count;
                return true;
            }
            if (slot.hash == hash && IniFoldedEqual(nameAt(slot.position), name))
                return false;
        }
    }

    // The first position of the name (trimmed here), or nullopt.
    template <typename NameAt> std::optional<std::uint32_t> Find(std::string_view name, NameAt nameAt) const
    {
        if (m_slots.empty())
            return std::nullopt;
        name = TrimIni(name);
        const std::uint32_t hash = IniFoldedHash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = m_slots[i];
            if (slot.position == kEmpty)
                return std::nullopt;
            if (slot.hash == hash && IniFoldedEqual(nameAt(slot.position), name))
                return slot.position;
        }
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = kEmpty;
    };

    // At most three of four slots used: probes stay short, and a library's index
    // stays small (a parse touches every slot).
    static bool Fits(std::size_t count, std::size_t slotCount) { return 4 * count <= 3 * slotCount; }
    bool Crowded(std::size_t count) const { return !Fits(count, m_slots.size()); }

    // A power of two that fits the count.
    static std::size_t SlotsFor(std::size_t count)
    {
        std::size_t size = 8;
        while (!Fits(count, size))
            size *= 2;
        return size;
    }

    std::size_t Mask() const { return m_slots.size() - 1; }

    void Rehash(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.position == kEmpty)
                continue;
            std::size_t i = slot.hash & Mask();
            while (m_slots[i].position != kEmpty)
                i = (i + 1) & Mask();
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
