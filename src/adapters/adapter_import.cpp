/*
 * Copies pairs of lines from a text list into numbered sections of the adapter file, then deletes
 * the list. The writes are gathered in one transaction, and an exception on the way skips both the
 * commit and the deletion.
 */
#include "adapters/adapter_import.h"

#include <algorithm>

#include "adapters/adapter_file.h"
#include "library/config_keys.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"

namespace {

std::string WithoutNul(std::string value)
{
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    return value;
}

} // namespace

AdapterImportCount ImportAdapterList(const std::string& listPath, const std::string& iniPath)
{
    TextFileReader list(listPath);
    IniFile file(iniPath);
    AdapterImportCount count;
    {
        IniTransaction transaction(file);
        while (!list.AtEnd()) {
            // Counting up first makes the first section number 1 and leaves the number of sections
            // in count.
            const std::string section = ConfigKeys::AdapterSection(++count.written);
            // Two separate statements fix the reading order: description first, then MAC.
            file.WriteString(section, ConfigKeys::Beschreibung, WithoutNul(list.ReadLine()));
            file.WriteString(section, ConfigKeys::MAC, WithoutNul(list.ReadLine()));
        }
        list.Close();
        // An empty list commits nothing, so the adapters stored earlier stay.
        if (count.written > 0)
            transaction.Commit();
    }
    DeleteFileQuietly(listPath);
    return count;
}
