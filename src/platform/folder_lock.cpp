#include "platform/folder_lock.h"

#include <utility>

// Owning the lock; taking and ending it is the platform's: folder_lock_posix.cpp,
// folder_lock_win.cpp.

FolderLock::~FolderLock()
{
    Unlock();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        Unlock();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}
