#include "platform/launcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kSignalsToDefault[] = {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The child gets default signal handling and an empty signal mask, whatever the
// program (or Qt) has set up for itself: a script must be stoppable as usual.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : kSignalsToDefault)
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

// In the child between fork and exec: only async-signal-safe calls. Puts `from` at
// `to` without the close-on-exec flag; `from` may be any descriptor, `to` included.
bool PlaceDescriptor(int from, int to)
{
    const int copy = fcntl(from, F_DUPFD, 10); // out of the way of `to` and of the other
    if (copy < 0)
        return false;
    const bool placed = dup2(copy, to) == to;
    close(copy);
    return placed;
}

[[noreturn]] void ExecInChild(int folder, int lock, const char* name, char* const* argv, int errorPipe)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal : kSignalsToDefault)
        sigaction(signal, &byDefault, nullptr);
    errorPipe = fcntl(errorPipe, F_DUPFD_CLOEXEC, 10);         // out of the way of the places below
    const int folderCopy = fcntl(folder, F_DUPFD_CLOEXEC, 10); // gone at the exec, like errorPipe
    const int lockCopy = lock >= 0 ? fcntl(lock, F_DUPFD_CLOEXEC, 10) : -1;
    int error = 0;
    if (folderCopy < 0 || (lock >= 0 && lockCopy < 0) || !PlaceDescriptor(folderCopy, kStartFolderDescriptor) ||
        (lock >= 0 && !PlaceDescriptor(lockCopy, kInheritedLockDescriptor)))
        error = errno;
    if (error == 0) {
        // The name is looked up in the folder that was opened; the interpreter of a
        // script gets it as /dev/fd/5/<name>, through the same descriptor.
        execveat(kStartFolderDescriptor, name, argv, environ, 0);
        error = errno;
    }
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

} // namespace

LaunchError::LaunchError(std::string program, int error)
    : std::runtime_error("cannot start " + program), m_program(std::move(program)), m_error(error)
{
}

PosixLauncher::~PosixLauncher()
{
    ReapEnded();
}

ProcessId PosixLauncher::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    ReapEnded();
    std::vector<char*> argv = ArgumentVector(arguments);
    SpawnAttributes attributes;
    pid_t pid = 0;
    // posix_spawn (not posix_spawnp): the path is used as given, never searched, and a
    // file without a valid interpreter line is refused instead of being handed to sh.
    const int error = posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0)
        throw LaunchError(program, error);
    m_running.insert(pid);
    m_ended.erase(pid); // a reused process id: forget the old process's status
    return pid;
}

ProcessId PosixLauncher::StartInFolder(const std::string& folderPath, int folderDescriptor, const std::string& name,
                                       const std::vector<std::string>& arguments, int inheritedLock)
{
    ReapEnded();
    const std::string program = folderPath + name;
    std::vector<char*> argv = ArgumentVector(arguments);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        throw LaunchError(program, errno);
    const pid_t pid = fork();
    if (pid == 0)
        ExecInChild(folderDescriptor, inheritedLock, name.c_str(), argv.data(), errorPipe[1]);
    const int forkError = errno;
    close(errorPipe[1]);
    if (pid < 0) {
        close(errorPipe[0]);
        throw LaunchError(program, forkError);
    }
    // The pipe closes at the exec; an error number arrives only when it failed.
    int error = 0;
    ssize_t got;
    do
        got = read(errorPipe[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got == sizeof error) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        throw LaunchError(program, error);
    }
    m_running.insert(pid);
    m_ended.erase(pid);
    return pid;
}

bool PosixLauncher::HasEnded(ProcessId process)
{
    if (!m_running.contains(process))
        return true;
    int status = 0;
    pid_t result;
    do
        result = waitpid(process, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    // Reaped now, or (ECHILD) already reaped elsewhere: either way it has ended.
    m_running.erase(process);
    if (result == process)
        m_ended[process] = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

std::optional<int> PosixLauncher::ExitStatus(ProcessId process)
{
    if (!HasEnded(process))
        return std::nullopt;
    const auto found = m_ended.find(process);
    if (found == m_ended.end())
        return std::nullopt;
    return found->second;
}

void PosixLauncher::ReapEnded()
{
    for (auto it = m_running.begin(); it != m_running.end();) {
        const ProcessId process = *it++;
        HasEnded(process);
    }
}

Launcher& SystemLauncher()
{
    static PosixLauncher launcher;
    return launcher;
}
