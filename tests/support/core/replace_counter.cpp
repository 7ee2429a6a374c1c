/*
 * Counts renames onto one file name through an inotify watch on its folder, since a watch on the
 * file itself would stay with the replaced inode. The watch starts in the constructor, and count()
 * drains the queued events into a running total.
 */
#include "support/core/replace_counter.h"

#include <climits>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/system_info.h"

// The kernel merges an event with an identical one still unread before it; the
// temporary files' moves between two replaces keep them apart.
ReplaceCounter::ReplaceCounter(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = FolderOf(path);
    m_name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0 || inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0)
        throw std::runtime_error("inotify failed on " + folder);
}

ReplaceCounter::~ReplaceCounter()
{
    if (m_fd >= 0)
        close(m_fd);
}

int ReplaceCounter::count()
{
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    ssize_t length = 0;
    // The descriptor does not block, so read() fails once the queue is empty and ends the loop.
    while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                ++m_count;
            // Events vary in size: len covers the name with its zero padding.
            p += sizeof(inotify_event) + event->len;
        }
    }
    return m_count;
}
