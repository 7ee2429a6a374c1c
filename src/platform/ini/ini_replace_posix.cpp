#include "platform/ini/ini_replace.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <unistd.h>

#include "platform/system_info.h"

namespace {

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden files beside the target: ".<name><suffix>".
std::string BesideTarget(const std::string& target, const std::string& suffix)
{
    return FolderOf(target) + "." + NameOf(target) + suffix;
}

// A temporary file is named ".<name>.<pid>-<number>.tmp".
std::string RandomSuffix()
{
    static std::atomic<unsigned> counter{std::random_device{}()};
    return "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsTemporaryOf(std::string_view entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    if (!entry.starts_with(prefix) || !entry.ends_with(".tmp"))
        return false;
    entry.remove_prefix(prefix.size());
    entry.remove_suffix(4);
    const std::size_t dash = entry.find('-');
    return dash != std::string_view::npos && AllDigits(entry.substr(0, dash)) && AllDigits(entry.substr(dash + 1));
}

// A writer lives for milliseconds; a temporary file this old belongs to a writer that
// was killed, on this computer or another one sharing the folder.
constexpr time_t kAbandonedAfterSeconds = 60;

// Removes the temporary files that killed writers of `target` left: only regular files
// under this engine's temporary names for `target`, only when older than a minute.
void RemoveAbandonedTemporaries(const std::string& target)
{
    DIR* folder = opendir(FolderOf(target).c_str());
    if (!folder)
        return;
    const std::string name = NameOf(target);
    const time_t abandoned = time(nullptr) - kAbandonedAfterSeconds;
    while (const dirent* entry = readdir(folder)) {
        struct stat st {};
        if (IsTemporaryOf(entry->d_name, name) &&
            fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < abandoned)
            (void)unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

bool OthersMayWrite(const std::string& folder)
{
    struct stat st {};
    return stat(folder.c_str(), &st) != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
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

// The new file gets the old one's owner, group and mode, so that a library shared
// through a group stays shared. Only a privileged writer can give the file back to its
// owner; any member of the file's group can give it back its group.
void KeepAttributes(int fd, const struct stat& old)
{
    struct stat now {};
    if (fstat(fd, &now) != 0)
        ThrowErrno("fstat");
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0 &&
        now.st_gid != old.st_gid)
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // After the owner, since changing it clears the set-id bits.
    if (fchmod(fd, old.st_mode & 07777) != 0)
        ThrowErrno("fchmod");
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
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
        // Anyone who may write the folder could have planted the link, to make root
        // write or create a file of their choosing.
        if (geteuid() == 0 && OthersMayWrite(FolderOf(current))) {
            errno = EPERM;
            ThrowErrno("symlink");
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t size = readlink(current.c_str(), link.data(), link.size());
        if (size < 0)
            ThrowErrno("readlink");
        link.resize(static_cast<std::size_t>(size));
        current = link.starts_with('/') ? link : FolderOf(current) + link;
    }
    errno = ELOOP;
    ThrowErrno("readlink");
}

struct stat ReplaceIniFile(const std::string& target, std::string_view bytes, const struct stat* old)
{
    RemoveAbandonedTemporaries(target);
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

bool IniFileWritable(const std::string& target, const struct stat& status)
{
    // Also for root, whom access() lets write anything.
    return (status.st_mode & 0222) != 0 && access(target.c_str(), W_OK) == 0;
}
