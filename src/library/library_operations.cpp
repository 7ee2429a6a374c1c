#include "library/library_operations.h"

#include <stdexcept>

#include "library/config_keys.h"
#include "library/library_edits.h"
#include "library/library_texts.h"
#include "library/node_letters.h"
#include "platform/ini/ini_file.h"

namespace LibraryOperations {
namespace {

using ConfigKeys::EntryKey;

// The key of the item's value with `suffix`; a node's own keys are the bare suffixes.
std::string ItemKey(const ShownItem& item, const char* suffix)
{
    return EntryKey(item.Entry, suffix);
}

std::string TitleKey(const ShownItem& item)
{
    return item.Entry.empty() ? std::string(ConfigKeys::Root) : ItemKey(item, ConfigKeys::Titel);
}

// A whole entry number in decimal, or -1.
int EntryNumber(const std::string& entry)
{
    if (entry.empty() || entry.size() > 9 || entry.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(entry);
}

// The operations are called with texts the window has checked; a text the file cannot
// hold would lose or hide data, so it never reaches the file.
void RequireTitle(const std::string& title, bool entry)
{
    if (LibraryTexts::CheckTitle(title, entry) != LibraryTexts::Problem::None)
        throw std::invalid_argument("title the library cannot hold");
}

void RequireText(const std::string& text)
{
    if (LibraryTexts::CheckText(text) != LibraryTexts::Problem::None)
        throw std::invalid_argument("text the library cannot hold");
}

} // namespace

bool StillShown(const IniFile& ini, const ShownItem& item)
{
    if (NodeLetterPosition(item.Section) < 0)
        return false;
    if (!item.Entry.empty() && EntryNumber(item.Entry) < 0)
        return false;
    if (ini.ReadString(item.Section, ConfigKeys::Root, ConfigKeys::MissingMarker) == ConfigKeys::MissingMarker)
        return false;
    return ini.ReadString(item.Section, TitleKey(item), ConfigKeys::MissingMarker) == item.Title;
}

std::string NewNode(IniFile& ini, const std::string& title)
{
    RequireTitle(title, false);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    const std::string letter = LibraryEdits::FreeNodeLetter(ini);
    if (letter.empty())
        return letter;
    ini.WriteString(letter, ConfigKeys::Root, title);
    transaction.Commit();
    return letter;
}

NewEntryResult NewEntry(IniFile& ini, const ShownItem& current, const std::string& title)
{
    RequireTitle(title, true);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, current))
        return {};
    const int after = current.Entry.empty() ? -1 : EntryNumber(current.Entry);
    const int entry = LibraryEdits::FreeEntryNumber(ini, current.Section, after);
    ini.WriteString(current.Section, EntryKey(entry, ConfigKeys::Titel), title);
    transaction.Commit();
    return {Outcome::Done, entry};
}

Outcome Save(IniFile& ini, const ShownItem& item, const AddressValues& values)
{
    for (const std::string* value : {&values.IP, &values.DNS, &values.GW, &values.Subnet})
        RequireText(*value);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return Outcome::ItemChanged;
    ini.WriteString(item.Section, ItemKey(item, ConfigKeys::IP), values.IP);
    ini.WriteString(item.Section, ItemKey(item, ConfigKeys::DNS), values.DNS);
    ini.WriteString(item.Section, ItemKey(item, ConfigKeys::GW), values.GW);
    ini.WriteString(item.Section, ItemKey(item, ConfigKeys::Subnet), values.Subnet);
    transaction.Commit();
    return Outcome::Done;
}

Outcome SetNote(IniFile& ini, const ShownItem& item, const std::string& note)
{
    RequireText(note);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return Outcome::ItemChanged;
    ini.WriteString(item.Section, ItemKey(item, ConfigKeys::Hinweis), note);
    transaction.Commit();
    return Outcome::Done;
}

Outcome Rename(IniFile& ini, const ShownItem& item, const std::string& title)
{
    RequireTitle(title, !item.Entry.empty());
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return Outcome::ItemChanged;
    ini.WriteString(item.Section, TitleKey(item), title);
    transaction.Commit();
    return Outcome::Done;
}

Outcome Delete(IniFile& ini, const ShownItem& item)
{
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return Outcome::ItemChanged;
    if (item.Entry.empty())
        LibraryEdits::DeleteNode(ini, item.Section);
    else
        LibraryEdits::DeleteEntry(ini, item.Section, EntryNumber(item.Entry));
    transaction.Commit();
    return Outcome::Done;
}

} // namespace LibraryOperations
