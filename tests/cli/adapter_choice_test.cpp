// Which adapter a command acts on: the remembered choice, or the one asked for by
// number, description or interface name.
#include <gtest/gtest.h>

#include "cli/adapter_choice.h"
#include "support/core/table_helpers.h"

namespace {

using Outcome = AdapterChoice::Outcome;

// The positions matter to the table: entries 3 and 4 share the interface name eth3, and entry 5
// has as its whole description the interface name of entry 1. The descriptions are in
// Windows-1252, where \xfc is the u umlaut.
const std::vector<std::string> kAdapters = {"B\xfcro mit DHCP (tvlan0)", "Labor ohne DHCP (tvlan1)", "eth2",
                                            "Intel (R) PRO (eth3)",      "Zweite Karte (eth3)",      "tvlan1"};

// The index counts from zero and is -1 unless exactly one adapter was found; candidates is filled
// only for an ambiguous request. An absent request means that the remembered index in chosen
// decides.
struct Row {
    const char* rule;
    std::vector<std::string> adapters;
    int chosen;
    std::optional<std::string> request;
    Outcome outcome;
    int index;
    std::vector<int> candidates;
};

class Choice : public ::testing::TestWithParam<Row> {};

TEST_P(Choice, FollowsTheRule)
{
    const Row& row = GetParam();
    const AdapterChoice choice = ChooseAdapter(row.adapters, row.chosen, row.request);
    EXPECT_EQ(choice.outcome, row.outcome);
    EXPECT_EQ(choice.index, row.index);
    EXPECT_EQ(choice.candidates, row.candidates);
}

// A number counts from one, so "2" gives index 1 and "7" is past the six adapters. A request that
// fails does not fall back to the remembered index 0. The eleven-digit number does not fit a
// 32-bit int and must end as unknown instead of wrapping to some valid index. "tvlan1" matches
// entry 5 by description before entry 1 by interface name.
INSTANTIATE_TEST_SUITE_P(
    AdapterChoice, Choice,
    ::testing::Values(
        Row{"remembered choice without a request", kAdapters, 1, std::nullopt, Outcome::Chosen, 1, {}},
        Row{"remembered none", kAdapters, -1, std::nullopt, Outcome::NoneChosen, -1, {}},
        Row{"no adapters known", {}, 0, std::string("1"), Outcome::NoneKnown, -1, {}},
        Row{"number counts from one", kAdapters, 0, std::string("2"), Outcome::Chosen, 1, {}},
        Row{"number zero is none", kAdapters, 0, std::string("0"), Outcome::Unknown, -1, {}},
        Row{"number past the last", kAdapters, 0, std::string("7"), Outcome::Unknown, -1, {}},
        Row{"huge number", kAdapters, 0, std::string("99999999999"), Outcome::Unknown, -1, {}},
        Row{"full description", kAdapters, 0, std::string("B\xfcro mit DHCP (tvlan0)"), Outcome::Chosen, 0, {}},
        Row{"interface name", kAdapters, 0, std::string("tvlan0"), Outcome::Chosen, 0, {}},
        Row{"bare interface name as description", kAdapters, 0, std::string("eth2"), Outcome::Chosen, 2, {}},
        Row{"description wins over an interface name", kAdapters, 0, std::string("tvlan1"), Outcome::Chosen, 5, {}},
        Row{"two cards with one interface name", kAdapters, 0, std::string("eth3"), Outcome::Ambiguous, -1, {3, 4}},
        Row{"names match exactly", kAdapters, 0, std::string("TVLAN0"), Outcome::Unknown, -1, {}},
        Row{"the shortened caption is no name",
            kAdapters,
            0,
            std::string("B\xfcro mit DHCP"),
            Outcome::Unknown,
            -1,
            {}}),
    [](const auto& info) { return RowName(info.param.rule); });

// The parentheses must close the description: "(R)" is passed over for the later "(eth3)", and
// text after the closing one gives an empty name.
TEST(InterfaceName, IsTheTextInTheLastParentheses)
{
    EXPECT_EQ(InterfaceName("Intel (R) PRO (eth3)"), "eth3");
    EXPECT_EQ(InterfaceName("eth2"), "");
    EXPECT_EQ(InterfaceName("Karte (eth0) alt"), "");
}

} // namespace
