#pragma once

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Small helpers shared by table tests and their config.ini fixtures.

// A row's rule as a test name: every character but letters and digits becomes "_".
inline std::string RowName(std::string_view rule)
{
    std::string name(rule);
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

using Lines = std::vector<std::string>;

// The lines of several fixture parts, in order.
inline Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Nodes titled "Knoten X" at the given letters.
inline Lines Nodes(const std::string& letters)
{
    Lines lines;
    for (char letter : letters)
        lines.insert(lines.end(), {std::string("[") + letter + "]", std::string("Root=Knoten ") + letter});
    return lines;
}
