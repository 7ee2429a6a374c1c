#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using ProcessId = int;

// Where a program started by Launcher::StartInFolder finds its folder and the lock
// it inherits. Single digits, so that any shell can name them in a redirection.
inline constexpr int kStartFolderDescriptor = 5;
inline constexpr int kInheritedLockDescriptor = 6;

// Raised when a program cannot be started; carries the program's path and the
// errno value of the failed start (ENOENT, EACCES, ENOEXEC, ...).
class LaunchError : public std::runtime_error {
public:
    LaunchError(std::string program, int error);
    const std::string& Program() const { return m_program; }
    int Error() const { return m_error; }

private:
    std::string m_program;
    int m_error;
};

// Starts programs and watches whether they have ended. Behind an interface so that
// the wait for a script can be tested with a process that only pretends to run.
class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts program with argv = arguments (arguments[0] is the program's own name).
    // Each argument reaches the program as one argument, byte for byte; no shell is
    // involved and nothing is split or quoted. The working directory and environment
    // are the caller's. Does not wait for the program. Raises LaunchError when the
    // program cannot be executed (missing, not executable, no valid interpreter line).
    virtual ProcessId Start(const std::string& program, const std::vector<std::string>& arguments) = 0;

    // Starts the file `name` of a folder that the caller has opened (folderDescriptor,
    // see ResolvedFolder), never looking the folder up again by its path: the program
    // runs from the folder that the caller examined. The program gets that folder as
    // descriptor kStartFolderDescriptor, so a script sees itself as
    // "/dev/fd/5/<name>" and finds the files beside it in the same folder. When
    // inheritedLock is a descriptor, the program gets it as kInheritedLockDescriptor:
    // a lock owned by that open file then lasts until the program (and whatever it
    // passes the descriptor on to) has ended, even after the caller has ended.
    // folderPath (ending in '/') only names the program in messages and for
    // launchers that start by path. Raises LaunchError like Start.
    virtual ProcessId StartInFolder(const std::string& folderPath, int folderDescriptor, const std::string& name,
                                    const std::vector<std::string>& arguments, int inheritedLock)
    {
        (void)folderDescriptor;
        (void)inheritedLock;
        return Start(folderPath + name, arguments);
    }

    // True once the started process has ended (it is then reaped). Never blocks.
    virtual bool HasEnded(ProcessId process) = 0;

    // Reaps every started process that has ended by now. Never blocks.
    virtual void ReapEnded() = 0;

    // How the process ended, once HasEnded has seen it end: its exit status (0 to 255),
    // or 128 + the signal's number when a signal ended it. Empty while it runs, or when
    // this launcher could not learn it. Never blocks.
    virtual std::optional<int> ExitStatus(ProcessId process)
    {
        (void)process;
        return std::nullopt;
    }
};

// Starts programs with posix_spawn (StartInFolder: fork and execveat) and remembers them until they are reaped, so no
// zombie stays behind once a process has ended and the launcher has looked again.
class PosixLauncher final : public Launcher {
public:
    ~PosixLauncher() override;
    ProcessId Start(const std::string& program, const std::vector<std::string>& arguments) override;
    ProcessId StartInFolder(const std::string& folderPath, int folderDescriptor, const std::string& name,
                            const std::vector<std::string>& arguments, int inheritedLock) override;
    bool HasEnded(ProcessId process) override;
    void ReapEnded() override;
    std::optional<int> ExitStatus(ProcessId process) override;

private:
    std::set<ProcessId> m_running;
    std::map<ProcessId, int> m_ended; // exit statuses of the processes reaped so far
};

// The launcher the program uses; the same object for the whole run.
Launcher& SystemLauncher();
