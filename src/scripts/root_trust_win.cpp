#include "scripts/root_trust.h"

#include <vector>

#include "platform/file_ownership.h"
#include "platform/system_info.h"
#include "scripts/script_arguments.h"

namespace {

std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// A sticky folder such as /tmp passes although others write in it: they cannot
// rename or replace the entries below, whose owners are checked in turn.
bool Trusted(const std::string& path, unsigned programOwner)
{
    const std::optional<FileOwnership> ownership = OwnershipOf(path);
    return ownership && (ownership->owner == 0 || ownership->owner == programOwner) &&
           (!ownership->writableByOthers || ownership->stickyFolder);
}

// The file itself, then each folder above it up to programFolder (or "/").
std::optional<std::string> UntrustedInChain(const std::string& canonicalFile, const std::string& programFolder,
                                            unsigned programOwner)
{
    std::string path = canonicalFile;
    for (;;) {
        if (!Trusted(path, programOwner))
            return path;
        if (path == programFolder || path == "/")
            return std::nullopt;
        path = ParentOf(path);
    }
}

} // namespace

// Elevated on Windows: the script, the shared files beside it and every folder above them
// up to the program's folder, read through their access lists (see OwnershipOf).
std::optional<std::string> UntrustedPathForRoot(const ResolvedFolder& folder, const std::string& scriptName,
                                                unsigned programOwner)
{
    const std::string& folderPath = folder.Path();
    const bool endsInSeparator = !folderPath.empty() && (folderPath.back() == '\\' || folderPath.back() == '/');
    const std::string script = endsInSeparator ? folderPath + scriptName : folderPath + "\\" + scriptName;
    const std::string programFolder = FolderOf(ExecutablePath());
    const std::string canonicalScript = CanonicalPath(script);
    if (canonicalScript.empty())
        return std::nullopt;
    const std::string canonicalFolder = CanonicalPath(programFolder);
    const std::string top = canonicalFolder.empty() ? std::string(1, '/') : canonicalFolder;
    std::vector<std::string> files{canonicalScript};
    const std::string scriptFolder = FolderOf(script);
    for (const char* helper : kScriptHelperFiles) {
        const std::string canonical = CanonicalPath(scriptFolder + helper);
        if (!canonical.empty())
            files.push_back(canonical);
    }
    for (const std::string& file : files) {
        if (auto untrusted = UntrustedInChain(file, top, programOwner))
            return untrusted;
    }
    return std::nullopt;
}
