#include "util/move_section.h"

#include "platform/ini_file.h"

namespace {

// Section names are matched without regard to case; the node letters are ASCII.
bool SameSection(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool MoveSection(IniFile& ini, const std::string& source, const std::string& target)
{
    if (!ini.SectionExists(source))
        return false;
    // Erasing and rewriting a section onto itself would only reorder the file.
    if (SameSection(source, target))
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
