#pragma once

#include <optional>
#include <string_view>

// The number in a value as ReadInteger reads it: optional leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x" or "0x". Anything
// else, no digits at all, or a number outside the range of int gives nullopt.
std::optional<int> ParseIniInteger(std::string_view text);
