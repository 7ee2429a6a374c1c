#include "adapters/adapter_import.h"

#include "adapters/adapter_file.h"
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
            const std::string section = AdapterSection(++count.written);
            file.WriteString(section, kDescriptionKey, list.ReadLine());
            file.WriteString(section, kMacKey, list.ReadLine());
        }
        count.leftOut = CountRemainingAdapters(list);
        list.Close();
        if (count.written > 0)
            transaction.Commit();
    }
    DeleteFileQuietly(listPath);
    return count;
}
