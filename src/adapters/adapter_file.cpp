#include "adapters/adapter_file.h"

#include <algorithm>

#include "platform/ini/ini_file.h"

std::string AdapterSection(int n)
{
    return kAdapterSectionPrefix + std::to_string(n);
}

std::vector<std::string> ReadAdapterDescriptions(const IniFile& file)
{
    std::vector<std::string> descriptions;
    for (int n = 1; n <= kMaxAdapters; ++n) {
        std::string description = file.ReadString(AdapterSection(n), kDescriptionKey, "");
        if (description.empty())
            break;
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

int ReadChosenAdapter(const IniFile& file, int count)
{
    if (count <= 0)
        return -1;
    return std::clamp(file.ReadInteger(kOptionsSection, kChosenAdapterKey, 0), -1, count - 1);
}

std::string AdapterCaption(const std::string& description)
{
    return description.substr(0, kCaptionLength);
}

int AdapterGroupHeight(int items)
{
    return 15 * items + 35;
}
