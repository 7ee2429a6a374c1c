#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <utility>
#include <windows.h>

#include "platform/wide_text.h"

// On Windows the lock is LockFileEx on the lock file's first byte, which the file
// server also enforces for other computers. The lock file is opened with every kind of
// sharing, so holding it keeps nobody from opening, replacing or deleting it; a file
// that another user made can be locked by anyone the folder's access list lets write
// it (new files take the folder's inherited rights).

namespace {

bool IsReadOnly(int error)
{
    return error == EACCES || error == ENOENT;
}

} // namespace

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

void FolderLock::Unlock()
{
    if (m_fd >= 0)
        _close(m_fd); // closing the handle ends the lock
    m_fd = -1;
}

FolderLock::Attempt FolderLock::TryLock(const std::string& lockPath)
{
    if (m_fd >= 0)
        return Attempt::Taken;
    return OpenAndLock(lockPath, false);
}

FolderLock::Attempt FolderLock::OpenAndLock(const std::string& lockPath, bool)
{
    const HANDLE file = CreateFileW(WideFromUtf8(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = ErrnoFromWindowsError(GetLastError());
        return IsReadOnly(m_error) ? Attempt::ReadOnly : Attempt::Failed;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        m_error = EINVAL;
        return Attempt::Failed;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        m_error = ErrnoFromWindowsError(error);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Attempt::Busy : Attempt::Failed;
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
    if (m_fd < 0) {
        CloseHandle(file);
        m_error = EMFILE;
        return Attempt::Failed;
    }
    return Attempt::Taken;
}

FolderLock::Attempt FolderLock::ReplaceForeign(const std::string& lockPath)
{
    return OpenAndLock(lockPath, false);
}
