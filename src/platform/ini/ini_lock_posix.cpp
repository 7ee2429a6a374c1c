#include "platform/ini/ini_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

IniFileLock::Need IniFileLock::NeedOf(const std::string& target, Missing missing)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) {
        if (errno != ENOENT)
            throw std::system_error(errno, std::generic_category(), "lstat");
        return missing == Missing::Create ? Need::GuardFolder : Need::None;
    }
    // Opening a device can have effects of its own; only a regular file is written.
    if (!S_ISREG(status.st_mode))
        throw std::system_error(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, std::generic_category(), "lstat");
    return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? Need::Guard : Need::None;
}
