#pragma once

#include <string>
#include <vector>

#include "support/core/program_folder.h"

// A config.ini in a fresh program folder, for tests that compare the whole file
// before and after an operation; its lines are joined with CR LF.
class LibraryFile {
public:
    explicit LibraryFile(const std::vector<std::string>& lines = {})
    {
        if (!lines.empty())
            WriteFileBytes(m_path, Crlf(lines));
    }

    const std::string& path() const { return m_path; }
    std::string folder() const { return m_folder.programFolder(); }

    // The file's bytes; empty text when it does not exist.
    std::string bytes() const { return FileBytes(m_path); }

private:
    ProgramFolder m_folder;
    std::string m_path = m_folder.programFolder() + "config.ini";
};
