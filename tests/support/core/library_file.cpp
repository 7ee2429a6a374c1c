/*
 * Writes the given lines as config.ini into a temporary folder and reads its bytes back, both in
 * binary mode, so a comparison sees each CR LF as stored.
 */
#include "support/core/library_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

LibraryFile::LibraryFile(const std::vector<std::string>& lines)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_folder = m_dir.path().toStdString() + "/";
    m_path = m_folder + "config.ini";
    // Without lines no file is created, which bytes() also reports as empty text.
    if (lines.empty())
        return;
    std::ofstream out(m_path, std::ios::binary);
    out << Crlf(lines);
}

std::string LibraryFile::bytes() const
{
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string LibraryFile::Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}
