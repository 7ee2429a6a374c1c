/*
 * Answers ownership questions through POSIX calls; a failed lookup gives an empty result.
 */
#include "platform/file_ownership.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

std::optional<FileOwnership> OwnershipOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // Mode 0664 is writableByOthers through its group bit; a 01777 folder is also sticky.
    return FileOwnership{status.st_uid, (status.st_mode & (S_IWGRP | S_IWOTH)) != 0,
                         S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0};
}

std::string CanonicalPath(const std::string& path)
{
    // With a null buffer realpath allocates the result, so free releases it.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

bool HasRootRights()
{
    return geteuid() == 0;
}

std::string RunningProgramFile()
{
    return CanonicalPath("/proc/self/exe");
}
