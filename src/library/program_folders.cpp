/*
 * Builds folder paths by joining strings, without touching the disk, so the program folder passed
 * in must already end in a slash.
 */
#include "library/program_folders.h"

#include <cstdlib>

#include "library/config_keys.h"

namespace {

std::string WithoutSlash(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

} // namespace

ProgramFolders ProgramFolders::Portable(const std::string& programFolder)
{
    const std::string scripts = programFolder + ConfigKeys::ScriptFolder;
    return {programFolder, scripts, scripts};
}

UserFolderPlace UserFolderPlace::FromEnvironment()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // getenv returns null for an unset variable, which std::string cannot take; the empty text
    // used instead fails UserFolder's test for a leading slash.
    return {xdg ? xdg : "", home ? home : ""};
}

std::string UserFolder(const UserFolderPlace& place)
{
    if (place.xdgDataHome.starts_with('/'))
        return WithoutSlash(place.xdgDataHome) + "/tavolin/";
    if (place.home.starts_with('/'))
        return WithoutSlash(place.home) + "/.local/share/tavolin/";
    return {};
}
