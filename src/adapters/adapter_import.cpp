#include "adapters/adapter_import.h"

#include "adapters/adapter_file.h"
#include "platform/ini/ini_file.h"
#include "platform/text_file.h"

int ImportAdapterList(const std::string& listPath, const std::string& iniPath)
{
    TextFileReader list(listPath);
    IniFile file(iniPath);
    int n = 0;
    {
        IniTransaction transaction(file);
        while (!list.AtEnd()) {
            const std::string section = AdapterSection(++n);
            file.WriteString(section, kDescriptionKey, list.ReadLine());
            file.WriteString(section, kMacKey, list.ReadLine());
        }
        list.Close();
        if (n > 0)
            transaction.Commit();
    }
    DeleteFileQuietly(listPath);
    return n;
}
