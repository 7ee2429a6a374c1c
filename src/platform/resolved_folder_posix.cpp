/*
 * Resolves a folder path component by component and keeps the result open as an O_PATH descriptor.
 * The constructor holds the unread components in a queue and feeds them one at a time to a Walk,
 * which opens each below the folder before it. A folder extends the walk, while a link puts the
 * components of its target at the front of the queue. At the end the chain of folders and the last
 * descriptor move into the object, and the Walk closes the others.
 */
#include "platform/resolved_folder.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40;
constexpr int kStepFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void Raise(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// The components of a path, in order, empty ones and "." left out.
void PrependComponents(const std::string& path, std::deque<std::string>& pending)
{
    // Collected in a list of its own first, so the components keep their order in front of what is
    // pending: "/usr/./lib" puts "usr", "lib" before the rest.
    std::deque<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".")
            components.push_back(part);
        start = slash + 1;
    }
    pending.insert(pending.begin(), components.begin(), components.end());
}

std::string ReadLink(int folder, const std::string& name)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        Raise(errno, "readlinkat");
    target.resize(static_cast<std::size_t>(length));
    return target;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    // The root already ends in the separator; without this case its children would be named
    // "//usr".
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The folders opened so far, "/" first; each keeps its descriptor until replaced.
class Walk {
public:
    Walk() { Restart(); }
    ~Walk()
    {
        for (int fd : m_fds)
            close(fd);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void Restart()
    {
        while (!m_fds.empty())
            Up();
        Push(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/");
    }

    void Up()
    {
        close(m_fds.back());
        m_fds.pop_back();
        m_chain.pop_back();
    }

    // Opens one step; a link gives its target, a folder is entered.
    bool Enter(const std::string& name, std::string& linkTarget)
    {
        if (name == "..") {
            // Links were resolved on the way, so the parent is the folder opened one step earlier.
            // At "/" the step is ignored, which keeps the list from becoming empty.
            if (m_fds.size() > 1)
                Up();
            return false;
        }
        // With O_PATH and O_NOFOLLOW a link is itself opened instead of being followed, so fstat
        // below can tell it from a folder.
        const int fd = openat(m_fds.back(), name.c_str(), kStepFlags);
        if (fd < 0)
            Raise(errno, "openat");
        struct stat status {};
        if (fstat(fd, &status) != 0 || !(S_ISLNK(status.st_mode) || S_ISDIR(status.st_mode))) {
            const int error = S_ISLNK(status.st_mode) || S_ISDIR(status.st_mode) ? errno : ENOTDIR;
            close(fd);
            Raise(error, "fstat");
        }
        if (S_ISLNK(status.st_mode)) {
            close(fd);
            // The link was not pushed, so the last descriptor is still the folder that contains
            // it.
            linkTarget = ReadLink(m_fds.back(), name);
            return true;
        }
        Push(fd, Joined(m_chain.back().path, name));
        return false;
    }

    // Hands the last descriptor to the caller, who must close it; the destructor then no longer
    // sees it.
    int TakeLast()
    {
        const int fd = m_fds.back();
        m_fds.pop_back();
        return fd;
    }
    std::vector<ResolvedFolder::Step>& Chain() { return m_chain; }

private:
    void Push(int fd, const std::string& path)
    {
        if (fd < 0)
            Raise(errno, "open");
        struct stat status {};
        if (fstat(fd, &status) != 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            close(fd);
            Raise(error, "fstat");
        }
        m_fds.push_back(fd);
        m_chain.push_back({path, status});
    }

    // Both lists run in parallel, one entry per open folder, until TakeLast.
    std::vector<int> m_fds;
    std::vector<ResolvedFolder::Step> m_chain;
};

std::string WorkingFolder()
{
    std::string folder(PATH_MAX, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr)
        Raise(errno, "getcwd");
    folder.resize(folder.find('\0'));
    return folder;
}

} // namespace

ResolvedFolder::ResolvedFolder(const std::string& path)
{
    std::deque<std::string> pending;
    PrependComponents(path, pending);
    // The working folder goes in front of the components already queued: "sub" in "/home" becomes
    // "home", "sub".
    if (path.empty() || path.front() != '/')
        PrependComponents(WorkingFolder(), pending);
    Walk walk;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        std::string target;
        if (!walk.Enter(name, target))
            continue;
        // Counted over the whole resolution, so links that point at each other end with ELOOP at
        // the 41st.
        if (++links > kMaxLinks)
            Raise(ELOOP, "resolve");
        // An absolute target starts again at "/"; a relative one continues from the folder holding
        // the link.
        if (!target.empty() && target.front() == '/')
            walk.Restart();
        PrependComponents(target, pending);
    }
    m_chain = std::move(walk.Chain());
    m_fd = walk.TakeLast();
}

ResolvedFolder::~ResolvedFolder()
{
    if (m_fd >= 0)
        close(m_fd);
}
