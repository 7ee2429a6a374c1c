#include "util/move_section.h"

#include "platform/ini/ini_file.h"

bool MoveSection(IniFile& ini, const std::string& source, const std::string& target)
{
    if (!ini.SectionExists(source))
        return false;
    // The same section as the file matches names (case, blanks): erasing and
    // rewriting it onto itself would only move it to the end of the file.
    if (IniNamesMatch(source, target))
        return true;
    const std::vector<std::string> lines = ini.ReadSectionValues(source);
    ini.EraseSection(source);
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        ini.WriteString(target, line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
    }
    return true;
}

bool MoveSection(const std::string& path, const std::string& source, const std::string& target)
{
    try {
        IniFile ini(path);
        IniTransaction transaction(ini);
        if (!MoveSection(ini, source, target))
            return false;
        transaction.Commit();
        return true;
    } catch (const IniWriteError&) {
        // The caller has no use for the reason: the file is as it was.
        return false;
    }
}
