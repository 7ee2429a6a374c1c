#include "library/library_operations.h"

#include <stdexcept>

#include "library/config_keys.h"
#include "library/library_edits.h"
#include "library/library_texts.h"
#include "platform/ini/ini_file.h"

namespace LibraryOperations {
namespace {

using ConfigKeys::EntryKey;

// The key of the item's value with `suffix`; a node's own keys are the bare suffixes.
std::string ItemKey(const ShownItem& item, const char* suffix)
{
    return EntryKey(item.Record.Entry, suffix);
}

std::string TitleKey(const ShownItem& item)
{
    return item.IsNode() ? std::string(ConfigKeys::Root) : ItemKey(item, ConfigKeys::Titel);
}

// Commits the writes and gives the item at that place as the file now holds it.
Result Done(IniFile& ini, IniTransaction& transaction, const std::string& section, const std::string& entry)
{
    std::optional<ShownItem> item = ReadShownItem(ini.View(), section, entry);
    if (!item)
        throw std::logic_error("an item just written does not show");
    transaction.Commit();
    return {Outcome::Done, std::move(*item)};
}

// The operations are called with texts the window has checked; a text the file cannot
// hold would lose or hide data, so it never reaches the file.
void RequireTitle(const std::string& title)
{
    if (LibraryTexts::CheckTitle(title) != LibraryTexts::Problem::None)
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
    return ReadShownItem(ini.View(), item.Record.Section, item.Record.Entry) == item;
}

std::string NewNode(IniFile& ini, const std::string& title)
{
    RequireTitle(title);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    const std::string letter = LibraryEdits::FreeNodeLetter(ini);
    if (letter.empty())
        return letter;
    ini.WriteString(letter, ConfigKeys::Root, title);
    transaction.Commit();
    return letter;
}

Result NewEntry(IniFile& ini, const ShownItem& current, const std::string& title)
{
    RequireTitle(title);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, current))
        return {};
    const std::string& section = current.Record.Section;
    const int after = current.IsNode() ? -1 : std::stoi(current.Record.Entry);
    const int entry = LibraryEdits::FreeEntryNumber(ini, section, after);
    ini.WriteString(section, EntryKey(entry, ConfigKeys::Titel), title);
    return Done(ini, transaction, section, std::to_string(entry));
}

Result Save(IniFile& ini, const ShownItem& item, const AddressValues& values)
{
    for (const std::string* value : {&values.IP, &values.DNS, &values.GW, &values.Subnet})
        RequireText(*value);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return {};
    const std::string& section = item.Record.Section;
    ini.WriteString(section, ItemKey(item, ConfigKeys::IP), values.IP);
    ini.WriteString(section, ItemKey(item, ConfigKeys::DNS), values.DNS);
    ini.WriteString(section, ItemKey(item, ConfigKeys::GW), values.GW);
    ini.WriteString(section, ItemKey(item, ConfigKeys::Subnet), values.Subnet);
    return Done(ini, transaction, section, item.Record.Entry);
}

Result SetNote(IniFile& ini, const ShownItem& item, const std::string& note)
{
    RequireText(note);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return {};
    ini.WriteString(item.Record.Section, ItemKey(item, ConfigKeys::Hinweis), note);
    return Done(ini, transaction, item.Record.Section, item.Record.Entry);
}

Result Rename(IniFile& ini, const ShownItem& item, const std::string& title)
{
    RequireTitle(title);
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return {};
    ini.WriteString(item.Record.Section, TitleKey(item), title);
    return Done(ini, transaction, item.Record.Section, item.Record.Entry);
}

Outcome Delete(IniFile& ini, const ShownItem& item)
{
    IniTransaction transaction(ini, IniIsolation::Exclusive);
    if (!StillShown(ini, item))
        return Outcome::ItemChanged;
    if (item.IsNode())
        LibraryEdits::DeleteNode(ini, item.Record.Section);
    else
        LibraryEdits::DeleteEntry(ini, item.Record.Section, std::stoi(item.Record.Entry));
    transaction.Commit();
    return Outcome::Done;
}

} // namespace LibraryOperations
