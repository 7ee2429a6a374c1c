#pragma once

#include <cstdint>

// What the system tells of a file, taken from its open handle.
struct IniNativeStatus {
    std::uint64_t volume = 0; // volume serial number
    std::uint64_t index = 0;  // file index on that volume: the file's identity
    std::int64_t size = 0;
    std::int64_t modified = 0; // 100-ns steps since 1601
    std::int64_t changed = 0;  // last change of data or attributes, 100-ns steps
    std::uint32_t attributes = 0;
};
