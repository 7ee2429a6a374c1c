// The adapter radio group: the chosen item and its bounds.
#include <QRadioButton>
#include <gtest/gtest.h>

#include "gui/radio_group.h"
#include "support/core/table_helpers.h"

namespace {

// One row: how many items the group gets, the index that is set and the index that must then be
// chosen.
struct IndexCase {
    const char* rule;
    int items;
    int set;
    int chosen;
};

class ItemIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(ItemIndex, IsBoundedToTheItems)
{
    RadioGroup group(QStringLiteral("Netzwerk-Adapter"));
    for (int i = 0; i < GetParam().items; ++i)
        group.addItem(QStringLiteral("Karte %1").arg(i));
    EXPECT_EQ(group.ItemIndex(), -1) << "nothing is chosen at first";
    // Choosing item 1 first gives the rows that expect -1 something to clear. Without it they
    // would pass even if the setter ignored negative values. For the empty group this call is
    // already out of range.
    group.setItemIndex(1);
    group.setItemIndex(GetParam().set);
    EXPECT_EQ(group.ItemIndex(), GetParam().chosen);
    // Checks the buttons as well as the stored index. With -1 expected no index matches, so each
    // button must be unchecked.
    for (int i = 0; i < group.count(); ++i)
        EXPECT_EQ(group.button(i)->isChecked(), i == GetParam().chosen) << "item " << i;
}

// The index is held between -1 and the count less one: with three items -7 becomes -1 and 99
// becomes 2, and with no items 5 becomes -1. The rules contain spaces, which gtest names may not,
// hence RowName.
INSTANTIATE_TEST_SUITE_P(Table, ItemIndex,
                         testing::Values(IndexCase{"an item inside is chosen", 3, 2, 2},
                                         IndexCase{"minus one chooses none", 3, -1, -1},
                                         IndexCase{"below minus one chooses none", 3, -7, -1},
                                         IndexCase{"the count chooses the last item", 3, 3, 2},
                                         IndexCase{"far beyond chooses the last item", 3, 99, 2},
                                         IndexCase{"an empty group chooses nothing", 0, 5, -1}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(RadioGroupItems, SpreadOverTheHeightTheOwnerSets)
{
    RadioGroup group(QStringLiteral("Netzwerk-Adapter"));
    group.resize(246, 56);
    group.addItem(QStringLiteral("Karte 1"));
    group.addItem(QStringLiteral("Karte 2"));
    group.setHeight(65);
    group.resize(246, 65); // what the panel's layout does with the fixed height
    EXPECT_EQ(group.height(), 65);
    EXPECT_EQ(group.itemText(1), QStringLiteral("Karte 2"));
    // Asking for an item past the end gives an empty string.
    EXPECT_EQ(group.itemText(2), QString());
    // The items must lie below each other without overlap, and the last must still end inside the
    // 65 pixels.
    EXPECT_LT(group.button(0)->geometry().bottom(), group.button(1)->geometry().top());
    EXPECT_LE(group.button(1)->geometry().bottom(), 65);
}

} // namespace
