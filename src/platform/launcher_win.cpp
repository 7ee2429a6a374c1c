/*
 * Starts scripts through the Windows Script Host and follows them by process id. Start files the
 * open process handle in m_running; HasEnded polls it and, at the end, moves the exit code to
 * m_ended and closes the handle. ReapEnded and ExitStatus both work through HasEnded.
 * StartInFolder is not overridden, so the base version starts by path and ignores the folder
 * descriptor and the lock.
 */
#include "platform/launcher.h"

#include <cerrno>
#include <windows.h>

#include "platform/script_host_command.h"
#include "platform/wide_text.h"

// On Windows a script is no program of its own: the launcher starts the Windows Script
// Host with the script and its values (see script_host_command.h), and keeps the
// process's handle until it has seen its end, for the exit status.

namespace {

constexpr const wchar_t* kScriptHostFile = L"wscript.exe";

std::wstring FindScriptHost()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length =
        SearchPathW(nullptr, kScriptHostFile, nullptr, static_cast<DWORD>(path.size()), path.data(), nullptr);
    // When the buffer is too small, SearchPathW returns the size it needs, so a result of 300
    // against 260 leads to a second call. That call can fail too, hence the check after it.
    if (length >= path.size()) {
        path.resize(length + 1);
        length = SearchPathW(nullptr, kScriptHostFile, nullptr, static_cast<DWORD>(path.size()), path.data(), nullptr);
    }
    if (length == 0 || length >= path.size())
        throw LaunchError("wscript.exe", ENOENT);
    path.resize(length);
    return path;
}

bool IsRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class ScriptHostLauncher final : public Launcher {
public:
    ~ScriptHostLauncher() override
    {
        // Closing a handle does not end its process; scripts still running carry on.
        for (const auto& [process, handle] : m_running)
            CloseHandle(handle);
    }

    ProcessId Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        ReapEnded();
        // The host would show its own message box for a missing script; say it here.
        if (!IsRegularFile(program))
            throw LaunchError(program, ENOENT);
        // arguments[0] is the program's own name and is left out, as the script's path is passed
        // separately. An empty list gives an empty range instead of stepping past its end.
        const std::vector<std::string> values(arguments.empty() ? arguments.end() : arguments.begin() + 1,
                                              arguments.end());
        const std::wstring host = FindScriptHost();
        // Not const, because CreateProcessW may write into the command line buffer.
        std::wstring commandLine = ScriptHostCommandLine(host, program, values);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(host.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info))
            throw LaunchError(program, ErrnoFromWindowsError(GetLastError()));
        CloseHandle(info.hThread);
        const auto process = static_cast<ProcessId>(info.dwProcessId);
        m_running[process] = info.hProcess;
        // Windows can reuse an id once its handles are closed; an old status must not pass for the
        // new process's.
        m_ended.erase(process);
        return process;
    }

    bool HasEnded(ProcessId process) override
    {
        const auto found = m_running.find(process);
        if (found == m_running.end())
            return true;
        if (WaitForSingleObject(found->second, 0) != WAIT_OBJECT_0)
            return false;
        DWORD code = 0;
        // The code must be read before the handle is closed. If that fails, nothing is stored and
        // ExitStatus stays empty. Codes above INT_MAX turn negative: 0xC0000005 is kept as
        // -1073741819.
        if (GetExitCodeProcess(found->second, &code))
            m_ended[process] = static_cast<int>(code);
        CloseHandle(found->second);
        m_running.erase(found);
        return true;
    }

    void ReapEnded() override
    {
        for (auto it = m_running.begin(); it != m_running.end();) {
            // Step on first: HasEnded may erase this entry, which would invalidate an iterator
            // still pointing at it.
            const ProcessId process = (it++)->first;
            HasEnded(process);
        }
    }

    std::optional<int> ExitStatus(ProcessId process) override
    {
        if (!HasEnded(process))
            return std::nullopt;
        const auto found = m_ended.find(process);
        if (found == m_ended.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::map<ProcessId, HANDLE> m_running;
    std::map<ProcessId, int> m_ended;
};

} // namespace

LaunchError::LaunchError(std::string program, int error)
    : std::runtime_error("cannot start " + program), m_program(std::move(program)), m_error(error)
{
}

Launcher& SystemLauncher()
{
    static ScriptHostLauncher launcher;
    return launcher;
}
