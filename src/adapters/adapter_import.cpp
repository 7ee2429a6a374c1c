#include "adapters/adapter_import.h"

#include "adapters/adapter_file.h"
#include "library/config_keys.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"

namespace {

int CountRemainingAdapters(TextFileReader& list)
{
    int count = 0;
    while (!list.AtEnd()) {
        if (!list.ReadLine().empty())
            ++count;
        list.ReadLine(); // its MAC address
    }
    return count;
}

} // namespace

AdapterImportCount ImportAdapterList(const std::string& listPath, const std::string& iniPath)
{
    TextFileReader list(listPath);
    IniFile file(iniPath);
    AdapterImportCount count;
    {
        IniTransaction transaction(file);
        while (count.written < kMaxAdapters && !list.AtEnd()) {
            const std::string section = ConfigKeys::AdapterSection(++count.written);
            file.WriteString(section, ConfigKeys::Beschreibung, list.ReadLine());
            file.WriteString(section, ConfigKeys::MAC, list.ReadLine());
        }
        count.leftOut = CountRemainingAdapters(list);
        list.Close();
        if (count.written > 0)
            transaction.Commit();
    }
    DeleteFileQuietly(listPath);
    return count;
}
