/*
 * Exercises the import that turns a text list of alternating description and MAC lines into
 * numbered sections of the adapter file. The table tests write a list, run ImportAdapterList and
 * read the sections back through IniFile, also checking that the list is gone afterwards. The
 * failure tests check the opposite: when the list is missing or a write fails, an exception leaves
 * the import, no adapter file remains, and a list that was there is kept for another attempt.
 */
#include "adapters/adapter_import.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/ini/ini_file.h"
#include "platform/text_file.h"
#include "support/core/failing_writes.h"
#include "support/core/program_folder.h"

using namespace std::string_literals;

namespace {

// Files of this process cannot grow past `bytes` while it lives: a small first
// section could be written, a whole list cannot.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Without this the first write past the limit would raise SIGXFSZ, whose default action
        // ends the process. Ignored, the write fails with an error the code under test can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first and the handler second, so the default action is not in force
        // while the small limit still is.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

using Pairs = std::vector<std::pair<std::string, std::string>>; // description, MAC

struct ImportCase {
    const char* rule;
    std::string list;
    Pairs sections;
};

// The list lies in the folder that the helper resolves names in, the adapter file in the program
// folder, as the import takes two separate paths.
class AdapterImport : public ::testing::TestWithParam<ImportCase> {
protected:
    std::string iniPath() const { return folder.programFolder() + "PC42.ini"; }
    std::string listPath() const { return folder.path("Netadapter.txt"); }
    ProgramFolder folder;
};

TEST_P(AdapterImport, WritesOneSectionPerPairAndDeletesTheList)
{
    folder.write("Netadapter.txt", GetParam().list);

    // The count includes a section whose description and MAC are both empty, so it equals the
    // number of expected pairs.
    EXPECT_EQ(ImportAdapterList(listPath(), iniPath()).written, static_cast<int>(GetParam().sections.size()));

    IniFile file(iniPath());
    for (std::size_t i = 0; i < GetParam().sections.size(); ++i) {
        const std::string section = "Adapter" + std::to_string(i + 1);
        EXPECT_TRUE(file.SectionExists(section)) << section;
        // The default "*" is in no list, so a key that was not written cannot pass for one stored
        // with an empty value.
        EXPECT_EQ(file.ReadString(section, "Beschreibung", "*"), GetParam().sections[i].first) << section;
        EXPECT_EQ(file.ReadString(section, "MAC", "*"), GetParam().sections[i].second) << section;
    }
    // The section after the last expected one must not exist; with two pairs that is Adapter3.
    EXPECT_FALSE(file.SectionExists("Adapter" + std::to_string(GetParam().sections.size() + 1)));
    EXPECT_FALSE(folder.exists("Netadapter.txt"));
}

// Three lines give two sections, the second with an empty MAC, and five lines give three. The
// Ctrl-Z literal is split in two because the d that follows would otherwise be read as another hex
// digit of the escape. The NUL row needs the s suffix, since a plain literal would end at its
// first NUL when converted to a string.
INSTANTIATE_TEST_SUITE_P(
    Lists, AdapterImport,
    ::testing::Values(
        ImportCase{"four_lines_give_two_adapters", "d1\r\nm1\r\nd2\r\nm2\r\n", {{"d1", "m1"}, {"d2", "m2"}}},
        ImportCase{"odd_line_count_gives_an_empty_MAC", "d1\r\nm1\r\nd2\r\n", {{"d1", "m1"}, {"d2", ""}}},
        ImportCase{"trailing_empty_line_gives_an_empty_section",
                   "d1\r\nm1\r\nd2\r\nm2\r\n\r\n",
                   {{"d1", "m1"}, {"d2", "m2"}, {"", ""}}},
        ImportCase{"LF_only_reads_as_CR_LF", "d1\nm1\nd2\nm2\n", {{"d1", "m1"}, {"d2", "m2"}}},
        ImportCase{"no_final_line_break", "d1\r\nm1", {{"d1", "m1"}}},
        ImportCase{"values_are_kept_as_written",
                   "Intel(R) 82574L \"Gigabit\" = Netzwerkverbindung f\xFCr B\xFCro\r\n00-1B-21-3A-4F-5C\r\n",
                   {{"Intel(R) 82574L \"Gigabit\" = Netzwerkverbindung f\xFCr B\xFCro", "00-1B-21-3A-4F-5C"}}},
        ImportCase{"Ctrl_Z_ends_the_list",
                   "d1\r\nm1\r\n\x1A"
                   "d2\r\nm2\r\n",
                   {{"d1", "m1"}}},
        ImportCase{"a_NUL_byte_is_dropped_so_the_scripts_get_the_whole_description",
                   "Ka\0rte A (eth0)\r\n00-11\0-22\r\n"s,
                   {{"Karte A (eth0)", "00-11-22"}}},
        ImportCase{"empty_list_writes_nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.rule); });

// Builds two lines for each adapter, so AdapterList(2) is d1, m1, d2, m2, each ended by CR LF.
std::string AdapterList(int adapters, const std::string& tail = "")
{
    std::string list;
    for (int n = 1; n <= adapters; ++n)
        list += "d" + std::to_string(n) + "\r\nm" + std::to_string(n) + "\r\n";
    return list + tail;
}

struct AllCase {
    const char* rule;
    std::string list;
    int written;
};

class AdapterImportAll : public ::testing::TestWithParam<AllCase> {};

// The window shows the first thirty; the file keeps the whole list.
TEST_P(AdapterImportAll, StoresEveryAdapterOfTheList)
{
    ProgramFolder folder;
    folder.write("Netadapter.txt", GetParam().list);
    const std::string iniPath = folder.programFolder() + "PC42.ini";

    EXPECT_EQ(ImportAdapterList(folder.path("Netadapter.txt"), iniPath).written, GetParam().written);

    IniFile file(iniPath);
    // Adapter31 lies just past what ReadAdapterDescriptions returns, so it is read directly from
    // its section.
    EXPECT_EQ(file.ReadString("Adapter31", "Beschreibung", "*"), "d31");
    // The last section is checked by its MAC, the second line of its pair, which shows that the
    // pairs have not shifted over the whole list.
    EXPECT_EQ(file.ReadString("Adapter" + std::to_string(GetParam().written), "MAC", "*"),
              "m" + std::to_string(GetParam().written));
    EXPECT_FALSE(file.SectionExists("Adapter" + std::to_string(GetParam().written + 1)));
    EXPECT_FALSE(folder.exists("Netadapter.txt"));
}

INSTANTIATE_TEST_SUITE_P(Lists, AdapterImportAll,
                         ::testing::Values(AllCase{"the_thirty_first_is_stored", AdapterList(31), 31},
                                           AllCase{"ten_thousand_are_stored", AdapterList(10000), 10000}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(AdapterImportFailure, EmptyListCreatesNoAdapterFile)
{
    ProgramFolder folder;
    folder.write("Netadapter.txt", "");
    EXPECT_EQ(ImportAdapterList(folder.path("Netadapter.txt"), folder.programFolder() + "PC42.ini").written, 0);
    // An import with nothing to write must not leave an empty file behind, which would look like
    // an adapter file without adapters.
    EXPECT_FALSE(FileExists(folder.programFolder() + "PC42.ini"));
}

TEST(AdapterImportFailure, MissingListIsFileNotFoundAndCreatesNoAdapterFile)
{
    ProgramFolder folder;
    try {
        ImportAdapterList(folder.path("Netadapter.txt"), folder.programFolder() + "PC42.ini");
        // Reached only if the import returns normally; without it a missing exception would go
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_FALSE(FileExists(folder.programFolder() + "PC42.ini"));
}

TEST(AdapterImportFailure, WriteErrorLeavesNoAdapterFileAndKeepsTheList)
{
    ProgramFolder folder;
    folder.write("Netadapter.txt", "d1\r\nm1\r\nd2\r\nm2\r\n");
    const std::string iniPath = folder.programFolder() + "PC42.ini";
    try {
        // Declared inside the try block, so it is destroyed during unwinding, before the handler
        // and the checks after it run.
        FailingWrites failing;
        ImportAdapterList(folder.path("Netadapter.txt"), iniPath);
        ADD_FAILURE() << "no error";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "In " + iniPath + " kann nicht geschrieben werden");
    }
    EXPECT_FALSE(FileExists(iniPath));
    EXPECT_TRUE(folder.exists("Netadapter.txt"));
}

TEST(AdapterImportFailure, WriteErrorPartWayLeavesNoHalfAdapterFile)
{
    ProgramFolder folder;
    folder.write("Netadapter.txt", "d1\r\nm1\r\nd2\r\nm2\r\nd3\r\nm3\r\n");
    const std::string iniPath = folder.programFolder() + "PC42.ini";
    {
        // One section such as [Adapter1], Beschreibung=d1, MAC=m1 takes 12 + 17 + 8 = 37 bytes
        // with CR LF, three take 111. The limit holds for the whole process, so the block ends
        // before the checks.
        FileSizeLimit limit(48); // room for one section, not for three
        EXPECT_THROW(ImportAdapterList(folder.path("Netadapter.txt"), iniPath), IniWriteError);
    }
    EXPECT_FALSE(FileExists(iniPath));
    EXPECT_TRUE(folder.exists("Netadapter.txt"));
}

} // namespace
