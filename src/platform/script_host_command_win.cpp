/*
 * Builds the command line piece by piece: the host in quotes, then the script and each value,
 * separated by one blank. Each piece is converted to wide text and checked before it is quoted, so
 * an unsuitable one raises before any line is returned.
 */
#include "platform/script_host_command.h"

#include <cerrno>

#include "platform/launcher.h"
#include "platform/wide_text.h"

namespace {

bool CannotPassWhole(const std::wstring& value)
{
    return value.find(L'"') != std::wstring::npos || value.starts_with(L"//");
}

std::wstring Quoted(const std::wstring& value)
{
    if (!value.empty() && value.find_first_of(L" \t") == std::wstring::npos)
        return value;
    const std::size_t end = value.find_last_not_of(L'\\') + 1; // npos + 1 == 0: only backslashes
    return L'"' + value.substr(0, end) + L'"' + value.substr(end);
}

} // namespace

std::wstring ScriptHostCommandLine(const std::wstring& host, const std::string& script,
                                   const std::vector<std::string>& values)
{
    std::wstring line = L'"' + host + L'"';
    const std::wstring wideScript = WideFromUtf8(script);
    if (CannotPassWhole(wideScript))
        throw LaunchError(script, EILSEQ);
    line += L' ' + Quoted(wideScript);
    for (const std::string& value : values) {
        const std::wstring wide = WideFromPathOrAnsi(value);
        if (CannotPassWhole(wide))
            throw LaunchError(script, EILSEQ);
        line += L' ' + Quoted(wide);
    }
    return line;
}
