#include "platform/launcher.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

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
        for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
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
