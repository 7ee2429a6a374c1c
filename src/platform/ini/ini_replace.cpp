#include "platform/ini/ini_replace.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <random>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden files beside the target: ".<name><suffix>".
std::string BesideTarget(const std::string& target, const std::string& suffix)
{
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/." + NameOf(target) + suffix;
}

std::string RandomSuffix()
{
    static std::atomic<unsigned> counter{std::random_device{}()};
    return "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowErrno("write");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void KeepAttributes(int fd, const struct stat& old)
{
    if (fchmod(fd, old.st_mode & 07777) != 0)
        ThrowErrno("fchmod");
    // Only a privileged writer can give the file back to its owner; others keep it.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
        if (fchown(fd, old.st_uid, old.st_gid) == 0)
            (void)fchmod(fd, old.st_mode & 07777); // chown clears set-id bits
    }
}

// Makes the rename itself durable. Some file systems cannot flush a folder; the data
// is safe already, so that is no reason to report a failed write.
void FlushFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

int CreateTemporary(const std::string& target, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = BesideTarget(target, RandomSuffix());
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

struct stat WriteAndRename(int fd, const std::string& temporary, const std::string& target, std::string_view bytes,
                           const struct stat* old)
{
    if (old)
        KeepAttributes(fd, *old);
    WriteAll(fd, bytes);
    if (fsync(fd) != 0)
        ThrowErrno("fsync");
    if (rename(temporary.c_str(), target.c_str()) != 0)
        ThrowErrno("rename");
    struct stat now {};
    if (fstat(fd, &now) != 0)
        ThrowErrno("fstat");
    return now;
}

} // namespace

std::string ResolveIniLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t size = readlink(current.c_str(), link.data(), link.size());
        if (size < 0)
            ThrowErrno("readlink");
        link.resize(static_cast<std::size_t>(size));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    errno = ELOOP;
    ThrowErrno("readlink");
}

struct stat ReplaceIniFile(const std::string& target, std::string_view bytes, const struct stat* old)
{
    std::string temporary;
    const Descriptor fd(CreateTemporary(target, temporary));
    if (fd.Get() < 0)
        ThrowErrno("open");
    try {
        const struct stat now = WriteAndRename(fd.Get(), temporary, target, bytes, old);
        FlushFolder(FolderOf(target));
        return now;
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
}

namespace {

// The locks this thread holds, by target, with their nesting depth. An OFD lock is owned
// by its open file, so a second lock of the same file by this thread would wait for the
// first for ever; a nested lock is taken as covered by the outer one instead.
std::map<std::string, int>& HeldByThisThread()
{
    thread_local std::map<std::string, int> held;
    return held;
}

} // namespace

IniFileLock::IniFileLock(const std::string& target) : m_target(target)
{
    if (HeldByThisThread()[m_target]++ > 0)
        return;
    try {
        Acquire();
    } catch (...) {
        HeldByThisThread().erase(m_target);
        throw;
    }
}

void IniFileLock::Acquire()
{
    m_fd = open(BesideTarget(m_target, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        ThrowErrno("open");
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // Locks owned by the open file, not the process, so that no other descriptor of
    // this process can release them by closing; older kernels only know process locks.
    int command = F_OFD_SETLKW;
    while (fcntl(m_fd, command, &whole) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL && command == F_OFD_SETLKW) {
            command = F_SETLKW;
            continue;
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return;
        const int error = errno;
        close(m_fd);
        m_fd = -1;
        errno = error;
        ThrowErrno("fcntl");
    }
}

IniFileLock::~IniFileLock()
{
    auto& held = HeldByThisThread();
    if (--held[m_target] > 0)
        return;
    held.erase(m_target);
    if (m_fd >= 0)
        close(m_fd);
}
