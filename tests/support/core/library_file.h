#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

// A config.ini in a fresh temporary folder, for tests that compare the whole file
// before and after an operation. Lines are joined with CR LF, as the files stand on
// the Windows computers that share them.
class LibraryFile {
public:
    explicit LibraryFile(const std::vector<std::string>& lines = {});

    const std::string& path() const { return m_path; }
    const std::string& folder() const { return m_folder; }

    // The file's bytes; empty text when it does not exist.
    std::string bytes() const;

    // Every line followed by CR LF.
    static std::string Crlf(const std::vector<std::string>& lines);

private:
    QTemporaryDir m_dir;
    std::string m_folder;
    std::string m_path;
};
