#include "library/library_edits.h"

#include <array>

#include "library/config_keys.h"
#include "library/node_letters.h"
#include "platform/ini/ini_file.h"
#include "util/move_section.h"

namespace LibraryEdits {
namespace {

// The order in which a deletion copies and removes the values of an entry.
constexpr std::array<const char*, 6> kEntrySuffixes{ConfigKeys::IP,     ConfigKeys::DNS,   ConfigKeys::GW,
                                                    ConfigKeys::Subnet, ConfigKeys::Titel, ConfigKeys::Hinweis};

bool TitleMissing(const IniFile& ini, const std::string& section, int entry)
{
    return ini.ReadString(section, ConfigKeys::EntryKey(entry, ConfigKeys::Titel), ConfigKeys::MissingMarker) ==
           ConfigKeys::MissingMarker;
}

void CopyEntry(IniFile& ini, const std::string& section, int from, int to)
{
    for (const char* suffix : kEntrySuffixes) {
        const std::string value = ini.ReadString(section, ConfigKeys::EntryKey(from, suffix), "");
        ini.WriteString(section, ConfigKeys::EntryKey(to, suffix), value);
    }
}

} // namespace

std::string FreeNodeLetter(const IniFile& ini)
{
    for (int position = 0; position < kNodeLetterCount; ++position) {
        const std::string letter = NodeLetter(position);
        if (ini.ReadString(letter, ConfigKeys::Root, ConfigKeys::MissingMarker) == ConfigKeys::MissingMarker)
            return letter;
    }
    return {};
}

int FreeEntryNumber(const IniFile& ini, const std::string& section, int current)
{
    int n = current + 1;
    while (!TitleMissing(ini, section, n))
        ++n;
    return n;
}

int LastEntry(const IniFile& ini, const std::string& section, int entry)
{
    int last = entry;
    while (!TitleMissing(ini, section, last + 1))
        ++last;
    return last;
}

std::string LastNodeLetter(const IniFile& ini, const std::string& letter)
{
    const int start = NodeLetterPosition(letter);
    if (start < 0)
        return letter;
    int last = start;
    while (last + 1 < kNodeLetterCount && ini.SectionExists(NodeLetter(last + 1)))
        ++last;
    return NodeLetter(last);
}

void DeleteEntry(IniFile& ini, const std::string& section, int entry)
{
    const int last = LastEntry(ini, section, entry);
    IniTransaction transaction(ini);
    if (last != entry)
        CopyEntry(ini, section, last, entry);
    for (const char* suffix : kEntrySuffixes)
        ini.DeleteKey(section, ConfigKeys::EntryKey(last, suffix));
    transaction.Commit();
}

void DeleteNode(IniFile& ini, const std::string& letter)
{
    const std::string last = LastNodeLetter(ini, letter);
    IniTransaction transaction(ini);
    ini.EraseSection(letter);
    if (last != letter)
        MoveSection(ini, last, letter);
    transaction.Commit();
}

} // namespace LibraryEdits
