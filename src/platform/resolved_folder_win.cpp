#include "platform/resolved_folder.h"

#include <cerrno>
#include <system_error>
#include <windows.h>

#include "platform/wide_text.h"

// Windows has no descriptor of a folder that a started program could run from: the
// folder is checked to exist and held by its path, and scripts start by that path
// (Launcher's StartInFolder fallback). The elevated check reads the access lists by path.
ResolvedFolder::ResolvedFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw std::system_error(ErrnoFromWindowsError(GetLastError()), std::generic_category(), path);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw std::system_error(ENOTDIR, std::generic_category(), path);
    m_chain.push_back(Step{path, {}});
}

ResolvedFolder::~ResolvedFolder() = default;
