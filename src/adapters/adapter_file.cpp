/*
 * Reads the adapter list and the remembered choice from an open adapter file, and works out the
 * texts and size of the radio group. ReadChosenAdapter needs the length of the list, so
 * ReadAdapterDescriptions has to run first.
 */
#include "adapters/adapter_file.h"

#include <algorithm>

#include "library/config_keys.h"
#include "platform/ini/ini_file.h"

using namespace ConfigKeys;

std::vector<std::string> ReadAdapterDescriptions(const IniFile& file)
{
    std::vector<std::string> descriptions;
    for (int n = 1; n <= kMaxAdapters; ++n) {
        std::string description = file.ReadString(AdapterSection(n), Beschreibung, "");
        // Stopping at a gap keeps position and number in step: list index 0 is Adapter1, index 1
        // is Adapter2.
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
    // With count 3 a stored 7 becomes 2 and a stored -5 becomes -1.
    return std::clamp(file.ReadInteger(Optionen, Standardadapter, 0), -1, count - 1);
}

std::string AdapterCaption(const std::string& description)
{
    return description.substr(0, kCaptionLength);
}

int AdapterGroupHeight(int items)
{
    return 15 * items + 35;
}
