#pragma once

#include <optional>
#include <string>

// Who owns a file or folder and who may write it, as the system sees it.
struct FileOwnership {
    unsigned owner = 0;            // user id
    bool writableByOthers = false; // the group or other write bit is set
    bool stickyFolder = false;     // a folder whose entries only their owners may rename or delete
};

// Of the file a path names, links followed; empty when it cannot be examined.
std::optional<FileOwnership> OwnershipOf(const std::string& path);

// The path with every link, "." and ".." resolved; empty when that fails.
std::string CanonicalPath(const std::string& path);

// Whether this process runs with root rights (effective user id 0).
bool HasRootRights();

// The path of the running program's file.
std::string RunningProgramFile();
