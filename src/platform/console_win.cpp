/*
 * Points output streams that lead nowhere at the parent's console, and rebuilds the arguments as
 * UTF-8 from the wide command line.
 */
#include "platform/console.h"

#include <cstdio>
#include <windows.h>

#include <shellapi.h>

namespace {

bool LeadsNowhere(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

} // namespace

void UseStartingConsole()
{
    // Both streams are tested before AttachConsole, which may itself change the standard handles.
    const bool output = LeadsNowhere(STD_OUTPUT_HANDLE);
    const bool error = LeadsNowhere(STD_ERROR_HANDLE);
    if ((!output && !error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (output)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (error)
        (void)std::freopen("CONOUT$", "w", stderr);
}

std::vector<std::string> ProgramArguments(int argc, char** argv, const TerminalText&)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the wide command line cannot be split, the narrow arguments serve instead.
    if (wide == nullptr)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(QString::fromWCharArray(wide[i]).toStdString());
    // CommandLineToArgvW returns one block, so this single call frees every string.
    LocalFree(wide);
    return arguments;
}
