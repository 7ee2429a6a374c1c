/*
 * Decides which adapter slot a command acts on, from the list of descriptions, the remembered
 * index and an optional request. ChooseAdapter sends a short run of digits to ByNumber and other
 * requests to ByName; without a request the remembered index counts. Nothing is read or written
 * here, and a choice that fails is reported through the outcome.
 */
#include "cli/adapter_choice.h"

#include <algorithm>

namespace {

// The limit of five digits keeps std::stoi in ByNumber from overflowing. "100000" has six and is
// therefore treated as a name.
bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() < 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

AdapterChoice Chosen(int index)
{
    return {AdapterChoice::Outcome::Chosen, index, {}};
}

AdapterChoice ByNumber(const std::vector<std::string>& descriptions, const std::string& request)
{
    const int number = std::stoi(request);
    // With three descriptions "3" gives slot 2, while "0" and "4" are unknown.
    if (number < 1 || number > static_cast<int>(descriptions.size()))
        return {AdapterChoice::Outcome::Unknown, -1, {}};
    return Chosen(number - 1);
}

// A full description wins over interface names, so an adapter whose description is
// a bare interface name is found even when another one has it in parentheses.
AdapterChoice ByName(const std::vector<std::string>& descriptions, const std::string& request)
{
    std::vector<int> matches;
    for (std::size_t slot = 0; slot < descriptions.size(); ++slot) {
        if (descriptions[slot] == request)
            matches.push_back(static_cast<int>(slot));
    }
    // Interface names are tried only when no full description matched.
    if (matches.empty()) {
        for (std::size_t slot = 0; slot < descriptions.size(); ++slot) {
            const std::string name = InterfaceName(descriptions[slot]);
            if (!name.empty() && name == request) // a description without "(name)" has no interface name
                matches.push_back(static_cast<int>(slot));
        }
    }
    if (matches.empty())
        return {AdapterChoice::Outcome::Unknown, -1, {}};
    // Two adapters with the same text are not settled by taking the first; both slots go back to
    // the caller.
    if (matches.size() > 1)
        return {AdapterChoice::Outcome::Ambiguous, -1, matches};
    return Chosen(matches.front());
}

} // namespace

std::string InterfaceName(const std::string& description)
{
    if (description.size() < 3 || description.back() != ')')
        return {};
    // The last opening parenthesis counts, so "LAN (alt) (eth0)" gives "eth0".
    const std::size_t open = description.rfind('(');
    if (open == std::string::npos)
        return {};
    // The 2 stands for the two parentheses: "Büro (tvlan0)" has 13 bytes and the opening one at 5,
    // so 13 - 5 - 2 = 6 bytes remain.
    return description.substr(open + 1, description.size() - open - 2);
}

AdapterChoice ChooseAdapter(const std::vector<std::string>& descriptions, int chosen,
                            const std::optional<std::string>& request)
{
    if (descriptions.empty())
        return {AdapterChoice::Outcome::NoneKnown, -1, {}};
    if (!request) {
        // The remembered index may be -1 or may not fit the list, so it is checked before use as a
        // slot.
        if (chosen < 0 || chosen >= static_cast<int>(descriptions.size()))
            return {AdapterChoice::Outcome::NoneChosen, -1, {}};
        return Chosen(chosen);
    }
    if (IsNumber(*request))
        return ByNumber(descriptions, *request);
    return ByName(descriptions, *request);
}
