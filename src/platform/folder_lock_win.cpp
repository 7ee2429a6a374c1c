#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/wide_text.h"

// On Windows the lock is LockFileEx on the lock file's first byte, which the file
// server also enforces for other computers. The lock file is opened with every kind of
// sharing, so holding it keeps nobody from opening, replacing or deleting it; a file
// that another user made can be locked by anyone the folder's access list lets write
// it (new files take the folder's inherited rights, so `guarded` needs no handling of
// its own). A lock file is made hidden and stays: Windows cannot open a file whose
// deletion is pending while another instance still holds it open, so removing it could
// make a waiter fail instead of wait.

namespace {

bool IsReadOnly(int error)
{
    return error == EACCES || error == ENOENT;
}

} // namespace

void FolderLock::Unlock()
{
    if (m_fd >= 0)
        _close(m_fd); // closing the handle ends the lock
    m_fd = -1;
}

void FolderLock::UnlockAndRemove(const std::string&)
{
    Unlock(); // the hidden lock file stays, see above
}

FolderLock::Attempt FolderLock::Fail(int error)
{
    m_error = error;
    return IsReadOnly(error) ? Attempt::ReadOnly : Attempt::Failed;
}

FolderLock::Attempt FolderLock::TryLock(const std::string& lockPath, const std::string& guarded)
{
    if (m_fd >= 0)
        return Attempt::Taken;
    return OpenAndLock(lockPath, guarded, false);
}

FolderLock::Attempt FolderLock::OpenAndLock(const std::string& lockPath, const std::string&, bool)
{
    const HANDLE file = CreateFileW(WideFromUtf8(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(ErrnoFromWindowsError(GetLastError()));
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        m_error = EINVAL;
        return Attempt::Failed;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Attempt::Busy;
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return Attempt::NoLocks;
        m_error = ErrnoFromWindowsError(error);
        return Attempt::Failed;
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
    if (m_fd < 0) {
        CloseHandle(file);
        m_error = EMFILE;
        return Attempt::Failed;
    }
    return Attempt::Taken;
}

FolderLock::Attempt FolderLock::Replace(const std::string& lockPath, const std::string& guarded)
{
    return OpenAndLock(lockPath, guarded, false);
}
