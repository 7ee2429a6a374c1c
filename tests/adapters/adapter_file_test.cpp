/*
 * Checks how the adapter file is read and how its values reach the window. Each test writes a
 * temporary INI file from a list of lines, opens it with IniFile and compares what the reading
 * functions return. Descriptions are read section by section from Adapter1 until one is missing or
 * empty, with a cap of thirty. The remembered index is then bounded by the number of items, and a
 * long description is cut for display.
 */
#include "adapters/adapter_file.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"

namespace {

using Lines = std::vector<std::string>;

TEST(AdapterFile, ListEndsAtTheFirstMissingOrEmptyDescription)
{
    LibraryFile file(
        {"[Adapter1]", "Beschreibung=eins", "[Adapter2]", "Beschreibung=zwei", "[Adapter4]", "Beschreibung=vier"});
    EXPECT_EQ(ReadAdapterDescriptions(IniFile(file.path())), (Lines{"eins", "zwei"}));

    // A section that exists but has no Beschreibung ends the list as well, so Adapter2 is not
    // reached and the result is empty.
    LibraryFile empty({"[Adapter1]", "MAC=00-11", "[Adapter2]", "Beschreibung=zwei"});
    EXPECT_TRUE(ReadAdapterDescriptions(IniFile(empty.path())).empty());
}

TEST(AdapterFile, AtMostThirtyAdaptersAreRead)
{
    Lines lines;
    // One section more than the cap, so that the last description returned shows where reading
    // stopped.
    for (int n = 1; n <= 31; ++n) {
        lines.push_back("[Adapter" + std::to_string(n) + "]");
        lines.push_back("Beschreibung=Karte " + std::to_string(n));
    }
    LibraryFile file(lines);
    const Lines descriptions = ReadAdapterDescriptions(IniFile(file.path()));
    ASSERT_EQ(descriptions.size(), 30u);
    EXPECT_EQ(descriptions.back(), "Karte 30");
}

struct ChoiceCase {
    const char* rule;
    const char* stored; // nullptr: no key
    int count;
    int chosen;
};

class AdapterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AdapterChoice, StoredIndexIsBoundedByTheItems)
{
    Lines lines{"[Optionen]"};
    // A null pointer leaves the key out, while an empty string writes the key with nothing after
    // the equals sign; both lead to index 0.
    if (GetParam().stored)
        lines.push_back(std::string("Standardadapter=") + GetParam().stored);
    LibraryFile file(lines);
    EXPECT_EQ(ReadChosenAdapter(IniFile(file.path()), GetParam().count), GetParam().chosen);
}

// With three items the valid indexes are 0 to 2, so 7 becomes 2 and -3 becomes -1, which stands
// for no choice. Without items even a stored 1 gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, AdapterChoice,
                         ::testing::Values(ChoiceCase{"missing_chooses_the_first", nullptr, 3, 0},
                                           ChoiceCase{"empty_chooses_the_first", "", 3, 0},
                                           ChoiceCase{"text_chooses_the_first", "abc", 3, 0},
                                           ChoiceCase{"stored_index_is_chosen", "1", 3, 1},
                                           ChoiceCase{"minus_one_chooses_none", "-1", 3, -1},
                                           ChoiceCase{"below_minus_one_chooses_none", "-3", 3, -1},
                                           ChoiceCase{"past_the_end_chooses_the_last", "7", 3, 2},
                                           ChoiceCase{"hexadecimal_is_read", "$1", 3, 1},
                                           ChoiceCase{"no_items_choose_none", "1", 0, -1}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(AdapterFile, CaptionIsTheFirst35Characters)
{
    const std::string description = "Realtek PCIe GbE Family Controller #2 (enp3s0) xyz";
    // The cut falls right after the blank behind "Controller", the 35th character, and that blank
    // is kept.
    EXPECT_EQ(AdapterCaption(description), "Realtek PCIe GbE Family Controller ");
    EXPECT_EQ(AdapterCaption("eth0"), "eth0");
}

} // namespace
