/*
 * Shows the main window with various adapter files and discovery scripts and checks the radio
 * group that results. Without an adapter file the first show runs the script, imports the list it
 * writes into the adapter file and fills the group from there; with a file it only reads. Scripts
 * and files must therefore be in place before show() is called. The failure cases check that an
 * error is reported, no adapter file is created and the window can still open.
 */
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "gui/radio_group.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "support/gui/window_fixture.h"

namespace {

using Args = std::vector<std::string>;

std::vector<std::string> Items(const RadioGroup& group)
{
    std::vector<std::string> items;
    for (int i = 0; i < group.count(); ++i)
        items.push_back(group.itemText(i).toStdString());
    return items;
}

// A discovery script that writes `list` as "Netadapter.txt" into the folder it is given.
std::string Discovery(const std::string& list)
{
    // Each byte becomes an octal escape for the shell's printf, so line ends, quotes and percent
    // signs in the list need no further care: "d" turns into \144. The bytes are taken as
    // unsigned, since a negative value would print more than three digits.
    std::string octal;
    for (unsigned char c : list) {
        char code[8];
        std::snprintf(code, sizeof code, "\\%03o", c);
        octal += code;
    }
    // "$2" is the folder and "$3" the file name, as in the arguments checked in the discovery
    // test.
    return "printf '" + octal + "' > \"$2$3\"\n";
}

// `sections` is what the adapter file must hold and `items` what the group must show. The two can
// differ in length.
struct DiscoveryCase {
    const char* rule;
    std::string list;
    std::vector<std::pair<std::string, std::string>> sections; // as written, empty ones included
    std::vector<std::string> items;
};

class FirstShowDiscovery : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(FirstShowDiscovery, ImportsTheListAndFillsTheGroup)
{
    // Neither a library nor an adapter file exists, which is the state that starts a discovery.
    WindowFixture w(std::nullopt, std::nullopt);
    w.writeScript("adapter.vbs", Discovery(GetParam().list));
    TFMain& window = w.window;

    w.show();

    const std::string vbs = window.VbsPath;
    EXPECT_EQ(w.folder.recordedArguments("adapter.vbs"),
              (Args{"/dev/fd/5/adapter.vbs", window.PCName, vbs, "Netadapter.txt"}));
    IniFile file(window.PCIniPath);
    for (std::size_t i = 0; i < GetParam().sections.size(); ++i) {
        const std::string section = "Adapter" + std::to_string(i + 1);
        // The default "*" tells a missing key from an empty one: a MAC stored as empty reads as
        // "", a missing one as "*".
        EXPECT_EQ(file.ReadString(section, "Beschreibung", "*"), GetParam().sections[i].first) << section;
        EXPECT_EQ(file.ReadString(section, "MAC", "*"), GetParam().sections[i].second) << section;
    }
    // The section after the last expected one must be absent, so an extra section is noticed as
    // well.
    EXPECT_FALSE(file.SectionExists("Adapter" + std::to_string(GetParam().sections.size() + 1)));
    // The list and the ok file only pass results from the script to the program and must be gone
    // after the import.
    EXPECT_FALSE(w.folder.exists("Netadapter.txt"));
    EXPECT_FALSE(w.folder.exists("ok"));
    EXPECT_EQ(Items(*window.Adapter), GetParam().items);
    EXPECT_EQ(window.Adapter->ItemIndex(), 0);
    // The height is 15 pixels for each item plus 35, so two adapters give 65 and one gives 50.
    EXPECT_EQ(window.Adapter->height(), 15 * static_cast<int>(GetParam().items.size()) + 35);
    EXPECT_EQ(window.Adapters[0], GetParam().sections[0].first);
    EXPECT_TRUE(w.dialogs.errors().empty());
    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("adapter.vbs")});
}

// Lines are read in pairs of description and MAC. With three lines the second MAC stays empty. The
// trailing empty line starts a third pair, which is written as Adapter3 but not shown because its
// description is empty. The long description is stored whole, while the item keeps its first 35
// characters, including the space at the end.
INSTANTIATE_TEST_SUITE_P(
    Lists, FirstShowDiscovery,
    ::testing::Values(
        DiscoveryCase{"four_lines", "d1\r\nm1\r\nd2\r\nm2\r\n", {{"d1", "m1"}, {"d2", "m2"}}, {"d1", "d2"}},
        DiscoveryCase{
            "three_lines_leave_the_last_MAC_empty", "d1\r\nm1\r\nd2\r\n", {{"d1", "m1"}, {"d2", ""}}, {"d1", "d2"}},
        DiscoveryCase{"trailing_empty_line_writes_a_section_that_is_not_shown",
                      "d1\r\nm1\r\nd2\r\nm2\r\n\r\n",
                      {{"d1", "m1"}, {"d2", "m2"}, {"", ""}},
                      {"d1", "d2"}},
        DiscoveryCase{"LF_only_lines", "d1\nm1\nd2\nm2\n", {{"d1", "m1"}, {"d2", "m2"}}, {"d1", "d2"}},
        DiscoveryCase{"long_description_shows_35_characters",
                      "Realtek PCIe GbE Family Controller #2 (enp3s0) xyz\r\n00-11\r\n",
                      {{"Realtek PCIe GbE Family Controller #2 (enp3s0) xyz", "00-11"}},
                      {"Realtek PCIe GbE Family Controller "}}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST(FirstShowDiscoveryFinds, NoAdapterRunsOnceAndSaysSo)
{
    WindowFixture w(std::nullopt, std::nullopt);
    // An empty list still creates the file, so this is a successful search without result and not
    // an error like the missing file below.
    w.writeScript("adapter.vbs", Discovery(""));
    w.show();
    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("adapter.vbs")});
    EXPECT_EQ(w.window.Adapter->count(), 0);
    // No items leave just the base height of 35.
    EXPECT_EQ(w.window.Adapter->height(), 35);
    EXPECT_EQ(w.window.Adapter->ItemIndex(), -1);
    EXPECT_TRUE(w.window.Protokoll->toPlainText().contains(QStringLiteral("kein Netzwerk-Adapter gefunden")));
    EXPECT_TRUE(w.dialogs.errors().empty());
}

TEST(FirstShowDiscoveryFails, MissingListIsShownAndCreatesNoAdapterFile)
{
    WindowFixture w(std::nullopt, std::nullopt);
    // Without a body the script writes no list, so the import finds nothing to read.
    w.writeScript("adapter.vbs");
    // Taken before the show, because a failed discovery must leave the group at the height it was
    // built with and not at 35.
    const int designHeight = w.window.Adapter->height();
    w.show();
    EXPECT_EQ(w.dialogs.errors(), std::vector<QString>{QStringLiteral("File not found.")});
    EXPECT_FALSE(FileExists(w.window.PCIniPath));
    EXPECT_EQ(w.window.Adapter->count(), 0);
    EXPECT_EQ(w.window.Adapter->height(), designHeight);
    EXPECT_EQ(w.window.Adapter->ItemIndex(), -1);
    EXPECT_TRUE(w.window.isVisible());
}

TEST(FirstShowDiscoveryFails, ListLeftByAnEarlierDiscoveryIsNotImported)
{
    WindowFixture w(std::nullopt, std::nullopt);
    // The old list holds a valid pair, so importing it would produce an adapter. The error must be
    // the same as if the file had never been there.
    w.folder.write("Netadapter.txt", "alt\r\n00-11-22-33-44-55\r\n");
    w.writeScript("adapter.vbs"); // writes no list this time
    w.show();
    EXPECT_EQ(w.dialogs.errors(), std::vector<QString>{QStringLiteral("File not found.")});
    EXPECT_FALSE(FileExists(w.window.PCIniPath));
    EXPECT_EQ(w.window.Adapter->count(), 0);
}

TEST(FirstShowDiscoveryFails, MissingScriptIsNamed)
{
    WindowFixture w(std::nullopt, std::nullopt);
    w.show();
    // The message must name the script by its path in the program's script folder, not by the
    // /dev/fd path that a started script sees.
    const QString script = QString::fromStdString(w.window.VbsPath + "adapter.vbs");
    EXPECT_EQ(
        w.dialogs.errors(),
        std::vector<QString>{
            QStringLiteral("Das Skript \"%1\" kann nicht gestartet werden: die Datei existiert nicht.").arg(script)});
    EXPECT_FALSE(FileExists(w.window.PCIniPath));
    EXPECT_TRUE(w.window.isVisible());
}

// An existing adapter file is enough to prevent the discovery, even if its first section has no
// description. The script would deliver an adapter, so an unwanted run would show in the item
// count too.
TEST(AdapterFileWithoutDescription, StartsNoDiscovery)
{
    WindowFixture w(std::nullopt, Crlf({"[Adapter1]", "MAC=00-11", "[Optionen]", "Standardadapter=0"}));
    w.writeScript("adapter.vbs", Discovery("d1\r\nm1\r\n"));
    w.show();
    EXPECT_EQ(w.runs(), QStringList());
    EXPECT_EQ(w.window.Adapter->count(), 0);
    EXPECT_EQ(w.window.Adapter->height(), 35);
    EXPECT_EQ(w.window.Adapter->ItemIndex(), -1);
}

// The stored value is text, as it stands in the file, and need not be a number.
struct ChoiceCase {
    const char* rule;
    std::string stored;
    int chosen;
};

class StoredChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StoredChoice, IsChosenAgainWithinTheItems)
{
    WindowFixture w(std::nullopt,
                    Crlf({"[Adapter1]", "Beschreibung=eins", "[Adapter2]", "Beschreibung=zwei", "[Adapter3]",
                          "Beschreibung=drei", "[Optionen]", "Standardadapter=" + GetParam().stored}));
    w.show();
    EXPECT_EQ(Items(*w.window.Adapter), (std::vector<std::string>{"eins", "zwei", "drei"}));
    EXPECT_EQ(w.window.Adapter->ItemIndex(), GetParam().chosen);
    EXPECT_EQ(w.window.Adapter->height(), 80);
}

// The value is first read as a number and then bounded to the three items. "abc" counts as 0, "$1"
// is read as hexadecimal 1, "-3" becomes -1 and "7" becomes the last index 2.
INSTANTIATE_TEST_SUITE_P(Cases, StoredChoice,
                         ::testing::Values(ChoiceCase{"stored_index", "1", 1}, ChoiceCase{"text_is_zero", "abc", 0},
                                           ChoiceCase{"below_minus_one_is_none", "-3", -1},
                                           ChoiceCase{"past_the_end_is_the_last", "7", 2},
                                           ChoiceCase{"hexadecimal", "$1", 1}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(AdapterList, StopsAtThirtyAdapters)
{
    // 32 sections are stored, two more than the group takes, so the limit itself is tested.
    std::vector<std::string> lines;
    for (int n = 1; n <= 32; ++n) {
        lines.push_back("[Adapter" + std::to_string(n) + "]");
        lines.push_back("Beschreibung=Karte " + std::to_string(n));
    }
    WindowFixture w(std::nullopt, Crlf(lines));
    w.show();
    EXPECT_EQ(w.window.Adapter->count(), 30);
    // The array starts at 0, so the thirtieth adapter stands at index 29.
    EXPECT_EQ(w.window.Adapters[29], "Karte 30");
}

} // namespace
