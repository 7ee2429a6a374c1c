/*
 * Looks for the first path that bars a script from running with root rights, going through the
 * script, its helper files and then the folder chain. Files are examined relative to the folder's
 * open descriptor, and folders by the status stored in the chain, so no path is resolved anew.
 */
#include "scripts/root_trust.h"

#include <cerrno>
#include <fcntl.h>
#include <vector>

#include "scripts/script_arguments.h"

namespace {

bool OwnedBySafeUser(const struct stat& status, unsigned programOwner)
{
    return status.st_uid == 0 || status.st_uid == programOwner;
}

// A sticky folder such as /tmp passes although others write in it: they cannot
// rename or replace the entries below, whose owners are checked in turn.
bool TrustedFolder(const struct stat& status, unsigned programOwner)
{
    const bool sticky = (status.st_mode & S_ISVTX) != 0;
    return OwnedBySafeUser(status, programOwner) && ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || sticky);
}

enum class FileVerdict { Trusted, Untrusted, Missing };

FileVerdict JudgeFile(const ResolvedFolder& folder, const std::string& name, unsigned programOwner)
{
    // Without following links, a link shows its own type and fails the S_ISREG test below. Mode
    // 0755 passes the write test, 0775 does not.
    struct stat status {};
    // Only ENOENT means missing; any other error counts against the file.
    if (fstatat(folder.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileVerdict::Missing : FileVerdict::Untrusted;
    const bool trusted =
        S_ISREG(status.st_mode) && OwnedBySafeUser(status, programOwner) && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return trusted ? FileVerdict::Trusted : FileVerdict::Untrusted;
}

std::string InFolder(const ResolvedFolder& folder, const std::string& name)
{
    // The root folder already ends in a slash, so a plain join would give "//name".
    return folder.Path() == "/" ? "/" + name : folder.Path() + "/" + name;
}

} // namespace

std::optional<std::string> UntrustedPathForRoot(const ResolvedFolder& folder, const std::string& scriptName,
                                                unsigned programOwner)
{
    // Ends the check before helpers and folders are examined.
    if (JudgeFile(folder, scriptName, programOwner) == FileVerdict::Missing)
        return std::nullopt;
    std::vector<std::string> files{scriptName};
    files.insert(files.end(), std::begin(kScriptHelperFiles), std::end(kScriptHelperFiles));
    for (const std::string& file : files) {
        if (JudgeFile(folder, file, programOwner) == FileVerdict::Untrusted)
            return InFolder(folder, file);
    }
    const auto& chain = folder.Chain();
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        if (!TrustedFolder(step->status, programOwner))
            return step->path;
    }
    return std::nullopt;
}
