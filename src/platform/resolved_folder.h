#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

// A folder looked up once and held open. Every link on the way is read once and
// followed here, and every step is opened without following a link, so the folder
// that a caller examines through this object is the folder it then uses through
// Descriptor(), whatever anyone renames or relinks meanwhile.
class ResolvedFolder {
public:
    struct Step {
        std::string path; // the resolved path of this folder, without links
        struct stat status;
    };

    // Resolves path (relative paths from the working folder). Raises
    // std::system_error with ENOENT, ENOTDIR, ELOOP (more than 40 links), EACCES, ...
    explicit ResolvedFolder(const std::string& path);
    ~ResolvedFolder();
    ResolvedFolder(const ResolvedFolder&) = delete;
    ResolvedFolder& operator=(const ResolvedFolder&) = delete;

    // An O_PATH descriptor of the folder, closed on exec; valid while this object lives.
    int Descriptor() const { return m_fd; }
    // The folder's resolved path.
    const std::string& Path() const { return m_chain.back().path; }
    // Every folder from "/" down to this one, as opened.
    const std::vector<Step>& Chain() const { return m_chain; }

private:
    int m_fd = -1;
    std::vector<Step> m_chain;
};
