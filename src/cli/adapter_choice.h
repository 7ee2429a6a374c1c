#pragma once

#include <optional>
#include <string>
#include <vector>

// Which adapter a command acts on. Without a request it is the remembered
// "Standardadapter" (chosen, as the window reads it: -1 for none). A request is
// the adapter's number as in the adapter file ("2" for Adapter2), its full
// description, or its interface name (the text in the parentheses at the end of
// the description, "tvlan0" in "Büro (tvlan0)"). All texts are Windows-1252 bytes.
struct AdapterChoice {
    enum class Outcome { Chosen, NoneKnown, NoneChosen, Unknown, Ambiguous };
    Outcome outcome = Outcome::NoneKnown;
    int index = -1;              // Chosen: the slot, counted from 0
    std::vector<int> candidates; // Ambiguous: the matching slots
};

AdapterChoice ChooseAdapter(const std::vector<std::string>& descriptions, int chosen,
                            const std::optional<std::string>& request);

// The interface name at the end of a description ("tvlan0" for "Büro (tvlan0)");
// empty when the description does not end in parentheses.
std::string InterfaceName(const std::string& description);
