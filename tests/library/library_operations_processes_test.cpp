// Several processes edit one library at the same moment with the library operations,
// each keeping its own record of what it created, changed and deleted. Afterwards the
// library holds exactly what the records say: no entry lost, none hidden behind a gap,
// no value in the wrong entry, no key left over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "library/config_keys.h"
#include "library/library_operations.h"
#include "library/library_reader.h"
#include "library/node_letters.h"
#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"
#include "support/core/table_helpers.h"

namespace {

using LibraryOperations::Outcome;

constexpr int kProcesses = 3;
constexpr int kRounds = 200;
constexpr int kOwnNodesAtMost = 4; // 1 shared + 3 x 4 own nodes stay below the 31 letters
const std::string kSharedNode = "Gemeinsam";

// What one process has made: its nodes and its entries, each entry with its node's title.
struct Entry {
    std::string node;
    std::string ip;
    std::string note;
};
struct Record {
    std::set<std::string> nodes;
    std::map<std::string, Entry> entries; // by title

    // One line per item, comparable with what the library holds.
    std::set<std::string> Lines() const
    {
        std::set<std::string> lines;
        for (const std::string& node : nodes)
            lines.insert("node " + node);
        for (const auto& [title, entry] : entries)
            lines.insert("entry " + entry.node + " / " + title + " / " + entry.ip + " / " + entry.note);
        return lines;
    }
};

std::set<std::string> LibraryLines(const std::vector<LibraryNode>& library)
{
    std::set<std::string> lines;
    for (const LibraryNode& node : library) {
        lines.insert("node " + node.Node.Title);
        for (const LibraryItem& entry : node.Entries)
            lines.insert("entry " + node.Node.Title + " / " + entry.Title + " / " + entry.Record.IP + " / " +
                         entry.Record.Hinweis);
    }
    return lines;
}

// Where the item with `title` stands now, as a window that has just loaded shows it.
// Read under the lock, so that the look-up sees one version of the file, not keys of
// two versions that another process wrote in between.
std::optional<ShownItem> Locate(IniFile& ini, const std::string& title)
{
    std::vector<LibraryNode> library;
    {
        IniTransaction reading(ini, IniIsolation::Exclusive);
        library = ReadLibrary(ini);
    }
    for (const LibraryNode& node : library) {
        if (node.Node.Title == title)
            return ShownNode(node);
        for (const LibraryItem& entry : node.Entries) {
            if (entry.Title == title)
                return ShownEntry(entry);
        }
    }
    return std::nullopt;
}

class Editor {
public:
    Editor(const std::string& path, int process) : m_ini(path), m_process(process), m_random(process + 1) {}

    void Round(int round)
    {
        m_round = round;
        switch (m_random() % 8) {
        case 0:
            NewNode();
            break;
        case 1:
        case 2:
            NewEntry();
            break;
        case 3:
            Save();
            break;
        case 4:
            Note();
            break;
        case 5:
            Rename();
            break;
        case 6:
            DeleteEntry();
            break;
        case 7:
            DeleteNode();
            break;
        }
    }

    const Record& record() const { return m_record; }
    int retries() const { return m_retries; }

private:
    std::string Name(const char* kind) const
    {
        return std::string(kind) + std::to_string(m_process) + "-" + std::to_string(m_round);
    }

    template <typename Set> std::optional<std::string> Pick(const Set& set)
    {
        if (set.empty())
            return std::nullopt;
        auto it = set.begin();
        std::advance(it, m_random() % set.size());
        if constexpr (std::is_same_v<Set, std::set<std::string>>)
            return *it;
        else
            return it->first;
    }

    // Runs `operation` on the item with `title` where it stands now; another process
    // may move it between the look-up and the operation, which then writes nothing.
    template <typename Operation> void OnItem(const std::string& title, Operation operation)
    {
        for (;;) {
            const std::optional<ShownItem> item = Locate(m_ini, title);
            if (!item)
                throw std::runtime_error("lost: " + title);
            if (operation(*item) == Outcome::Done)
                return;
            ++m_retries;
        }
    }

    void NewNode()
    {
        if (m_record.nodes.size() >= kOwnNodesAtMost)
            return;
        const std::string title = Name("k");
        if (LibraryOperations::NewNode(m_ini, title).empty())
            throw std::runtime_error("no free letter");
        m_record.nodes.insert(title);
    }

    void NewEntry()
    {
        std::string node = kSharedNode;
        if (const auto own = Pick(m_record.nodes); own && m_random() % 2)
            node = *own;
        // After an own entry of that node, if there is one, else after the node itself.
        std::string after = node;
        for (const auto& [title, entry] : m_record.entries) {
            if (entry.node == node && m_random() % 2)
                after = title;
        }
        const std::string title = Name("e");
        OnItem(after, [&](const ShownItem& item) { return LibraryOperations::NewEntry(m_ini, item, title).outcome; });
        m_record.entries[title] = Entry{node, "", ""};
    }

    void Save()
    {
        const auto title = Pick(m_record.entries);
        if (!title)
            return;
        const std::string ip = "10." + std::to_string(m_process) + "." + std::to_string(m_round % 256) + ".1";
        OnItem(*title, [&](const ShownItem& item) {
            return LibraryOperations::Save(m_ini, item, {ip, "10.0.0.53", "10.0.0.254", "255.255.255.0"}).outcome;
        });
        m_record.entries[*title].ip = ip;
    }

    void Note()
    {
        const auto title = Pick(m_record.entries);
        if (!title)
            return;
        const std::string note = Name("Notiz ");
        OnItem(*title, [&](const ShownItem& item) { return LibraryOperations::SetNote(m_ini, item, note).outcome; });
        m_record.entries[*title].note = note;
    }

    void Rename()
    {
        const bool node = m_random() % 2;
        const auto title = node ? Pick(m_record.nodes) : Pick(m_record.entries);
        if (!title)
            return;
        const std::string renamed = Name(node ? "k" : "e");
        OnItem(*title, [&](const ShownItem& item) { return LibraryOperations::Rename(m_ini, item, renamed).outcome; });
        if (node) {
            m_record.nodes.erase(*title);
            m_record.nodes.insert(renamed);
            for (auto& [entryTitle, entry] : m_record.entries) {
                if (entry.node == *title)
                    entry.node = renamed;
            }
        } else {
            m_record.entries[renamed] = m_record.entries[*title];
            m_record.entries.erase(*title);
        }
    }

    void DeleteEntry()
    {
        const auto title = Pick(m_record.entries);
        if (!title)
            return;
        OnItem(*title, [&](const ShownItem& item) { return LibraryOperations::Delete(m_ini, item); });
        m_record.entries.erase(*title);
    }

    void DeleteNode()
    {
        const auto title = Pick(m_record.nodes);
        if (!title)
            return;
        OnItem(*title, [&](const ShownItem& item) { return LibraryOperations::Delete(m_ini, item); });
        m_record.nodes.erase(*title);
        std::erase_if(m_record.entries, [&](const auto& pair) { return pair.second.node == *title; });
    }

    IniFile m_ini;
    int m_process;
    std::mt19937 m_random;
    int m_round = 0;
    int m_retries = 0;
    Record m_record;
};

void WriteRecord(const std::string& path, const Record& record)
{
    std::ofstream out(path);
    for (const std::string& line : record.Lines())
        out << line << '\n';
}

std::set<std::string> ReadRecord(const std::string& path)
{
    std::ifstream in(path);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// Runs in the child: edits, writes its record, and ends without returning to the test.
[[noreturn]] void RunProcess(const std::string& library, const std::string& recordPath, int process)
{
    int status = 0;
    try {
        Editor editor(library, process);
        for (int round = 0; round < kRounds; ++round)
            editor.Round(round);
        WriteRecord(recordPath, editor.record());
    } catch (const std::exception& error) {
        std::ofstream(recordPath) << "failed: " << error.what() << '\n';
        status = 1;
    }
    _exit(status);
}

// Every key of the file that the library does not show: a section past the last node,
// a section without "Root", an entry key past the node's last entry.
std::vector<std::string> OrphanKeys(const std::string& path, const std::vector<LibraryNode>& library)
{
    std::vector<std::string> orphans;
    std::ifstream in(path);
    std::set<std::string> sections;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[')
            sections.insert(line.substr(1, line.find(']') - 1));
    }
    IniFile ini(path);
    for (const std::string& section : sections) {
        const int position = NodeLetterPosition(section);
        if (position < 0 || position >= static_cast<int>(library.size())) {
            orphans.push_back("[" + section + "]");
            continue;
        }
        const std::size_t entries = library[static_cast<std::size_t>(position)].Entries.size();
        for (const std::string& line : ini.ReadSectionValues(section)) {
            const std::string key = line.substr(0, line.find('='));
            const std::size_t digits = key.find_first_not_of("0123456789");
            const bool ownKey = key == ConfigKeys::Root || (digits > 0 && digits != std::string::npos &&
                                                            std::stoul(key.substr(0, digits)) < entries);
            if (!ownKey)
                orphans.push_back("[" + section + "] " + key);
        }
    }
    return orphans;
}

TEST(SharedLibrary, ProcessesEditingAtOnceLoseNothingAndLeaveNoKeyBehind)
{
    LibraryFile file({"[A]", "Root=" + kSharedNode});
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            RunProcess(file.path(), file.folder() + "record" + std::to_string(process), process);
        children.push_back(pid);
    }
    std::set<std::string> expected{"node " + kSharedNode};
    for (std::size_t process = 0; process < children.size(); ++process) {
        int status = -1;
        ASSERT_EQ(waitpid(children[process], &status, 0), children[process]);
        const std::set<std::string> record = ReadRecord(file.folder() + "record" + std::to_string(process));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "process " << process << ": " << (record.empty() ? "" : *record.begin());
        expected.insert(record.begin(), record.end());
    }
    const IniFile ini(file.path());
    const std::vector<LibraryNode> library = ReadLibrary(ini);
    EXPECT_EQ(LibraryLines(library), expected);
    EXPECT_EQ(OrphanKeys(file.path(), library), std::vector<std::string>{});
}

// ---- every entry titled alike ----
//
// Each entry carries its own id in its note, which no process changes, and distinct
// values. A process works as a window does: it loads, picks an entry, waits a moment
// while the others go on, and saves new values into it or deletes it; a refused command
// finds its entry again by the whole record and tries once more, or gives up when no
// single entry holds that record. Each process records every save (id, the address it
// saw, the address it wrote) and every deletion.

constexpr int RepeatedEntries = 40;
constexpr int RepeatedRounds = 80;
const std::string RepeatedTitle = "Drucker";

std::string InitialIp(int id)
{
    return "10.0." + std::to_string(id) + ".1";
}

Lines RepeatedLibrary()
{
    Lines lines{"[A]", "Root=Halle"};
    for (int id = 0; id < RepeatedEntries; ++id) {
        const std::string n = std::to_string(id);
        lines.insert(lines.end(), {n + "Titel=" + RepeatedTitle, n + "IP=" + InitialIp(id), n + "Hinweis=id" + n});
    }
    return lines;
}

class RepeatedTitleEditor {
public:
    RepeatedTitleEditor(const std::string& path, int process) : m_ini(path), m_process(process), m_random(process + 7)
    {
    }

    void Round(int round)
    {
        std::vector<LibraryNode> library = ReadLibrary(m_ini);
        const std::vector<LibraryItem>& entries = library.front().Entries;
        if (entries.empty())
            return;
        ShownItem shown = ShownEntry(entries[m_random() % entries.size()]);
        std::this_thread::sleep_for(std::chrono::microseconds(m_random() % 3000));
        const bool remove = m_random() % 8 == 0;
        const std::string ip = "10." + std::to_string(m_process + 1) + "." + std::to_string(round) + ".1";
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Outcome outcome =
                remove
                    ? LibraryOperations::Delete(m_ini, shown)
                    : LibraryOperations::Save(m_ini, shown, {ip, "10.0.0.53", "10.0.0.254", "255.255.255.0"}).outcome;
            if (outcome == Outcome::Done) {
                m_lines.push_back((remove ? "delete " : "save ") + shown.Record.Hinweis + " " + shown.Record.IP +
                                  (remove ? "" : " " + ip));
                return;
            }
            ++m_refused;
            const std::optional<ShownItem> again = FindAgain(shown);
            if (!again)
                return;
            shown = *again;
        }
    }

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    // The one entry whose whole record equals `shown`, as the window finds it again.
    std::optional<ShownItem> FindAgain(const ShownItem& shown)
    {
        std::optional<ShownItem> found;
        const std::vector<LibraryNode> library = ReadLibrary(m_ini);
        for (const LibraryItem& entry : library.front().Entries) {
            if (!SameContent(ShownEntry(entry), shown))
                continue;
            if (found)
                return std::nullopt;
            found = ShownEntry(entry);
        }
        return found;
    }

    IniFile m_ini;
    int m_process;
    std::mt19937 m_random;
    int m_refused = 0;
    std::vector<std::string> m_lines;
};

[[noreturn]] void RunRepeatedTitleProcess(const std::string& library, const std::string& recordPath, int process)
{
    int status = 0;
    try {
        RepeatedTitleEditor editor(library, process);
        for (int round = 0; round < RepeatedRounds; ++round)
            editor.Round(round);
        std::ofstream out(recordPath);
        for (const std::string& line : editor.lines())
            out << line << '\n';
    } catch (const std::exception& error) {
        std::ofstream(recordPath) << "failed: " << error.what() << '\n';
        status = 1;
    }
    _exit(status);
}

// What the records of all processes say each entry must hold now: per id the address
// that the last of its saves wrote (each save starting from the address the one before
// it wrote), or nothing once it was deleted. A save or deletion from an address that no
// longer stood in the entry would be a write into a record its process did not mean.
struct ExpectedEntries {
    std::map<std::string, std::string> ipById; // ids still there, with their address
    std::vector<std::string> faults;
};

ExpectedEntries Replay(const std::vector<std::string>& lines)
{
    std::map<std::string, std::map<std::string, std::string>> saves; // id -> address seen -> address written
    std::map<std::string, std::string> deletedAt;                    // id -> address seen
    ExpectedEntries expected;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string kind, id, seen, written;
        in >> kind >> id >> seen >> written;
        if (kind == "save" && !saves[id].emplace(seen, written).second)
            expected.faults.push_back("two saves into " + id + " from " + seen);
        if (kind == "delete" && !deletedAt.emplace(id, seen).second)
            expected.faults.push_back(id + " deleted twice");
    }
    for (int n = 0; n < RepeatedEntries; ++n) {
        const std::string id = "id" + std::to_string(n);
        std::map<std::string, std::string>& chain = saves[id];
        std::string ip = InitialIp(n);
        for (auto next = chain.find(ip); next != chain.end(); next = chain.find(ip)) {
            ip = next->second;
            chain.erase(next);
        }
        if (!chain.empty())
            expected.faults.push_back(id + ": a save from an address it never held: " + chain.begin()->first);
        const auto deleted = deletedAt.find(id);
        if (deleted == deletedAt.end())
            expected.ipById[id] = ip;
        else if (deleted->second != ip)
            expected.faults.push_back(id + " deleted while it held " + ip + ", not " + deleted->second);
    }
    return expected;
}

TEST(SharedLibrary, WithEveryTitleAlikeEachSaveLandsInTheEntryItsProcessMeant)
{
    LibraryFile file(RepeatedLibrary());
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            RunRepeatedTitleProcess(file.path(), file.folder() + "record" + std::to_string(process), process);
        children.push_back(pid);
    }
    std::vector<std::string> lines;
    for (std::size_t process = 0; process < children.size(); ++process) {
        int status = -1;
        ASSERT_EQ(waitpid(children[process], &status, 0), children[process]);
        std::ifstream in(file.folder() + "record" + std::to_string(process));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << process << ": " << lines.back();
    }
    const ExpectedEntries expected = Replay(lines);
    EXPECT_EQ(expected.faults, std::vector<std::string>{});
    const std::vector<LibraryNode> library = ReadLibrary(IniFile(file.path()));
    ASSERT_EQ(library.size(), 1u);
    std::map<std::string, std::string> held;
    for (const LibraryItem& entry : library.front().Entries) {
        EXPECT_EQ(entry.Title, RepeatedTitle);
        EXPECT_TRUE(held.emplace(entry.Record.Hinweis, entry.Record.IP).second)
            << "two entries " << entry.Record.Hinweis;
    }
    EXPECT_EQ(held, expected.ipById);
    EXPECT_EQ(OrphanKeys(file.path(), library), std::vector<std::string>{});
    const auto saved = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 's'; });
    EXPECT_GT(saved, RepeatedRounds) << "the processes saved at all";
}

} // namespace
