#pragma once

#include <string>

// The record every tree item carries: a snapshot of its node or entry taken when
// the tree was loaded. All texts are Windows-1252 bytes. On a node item only
// Section is set; an empty Entry marks a node.
struct Tdaten {
    std::string IP;
    std::string GW;
    std::string Subnet;
    std::string Hinweis;
    std::string DNS;
    std::string Section; // node letter
    std::string Entry;   // entry number in decimal, empty for a node

    bool operator==(const Tdaten&) const = default;
};
