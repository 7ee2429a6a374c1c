#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Raised when a change cannot be written; what() is "In <path> kann nicht geschrieben werden".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
};

class IniTransaction;

// An INI file with the semantics of the Windows private-profile functions.
// All strings are Windows-1252 bytes. Creating the object opens and creates nothing;
// every call looks at the file anew (reads are served from a revalidated parsed copy),
// and every change is written at once as a crash-safe replace under a lock.
class IniFile {
public:
    explicit IniFile(std::string path);
    ~IniFile();

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);
    bool SectionExists(const std::string& section) const;
    std::vector<std::string> ReadSectionValues(const std::string& section) const; // "key=value" lines
    void UpdateFile();

    const std::string& Path() const { return m_path; }

private:
    friend class IniTransaction;
    std::string m_path;
    struct Pending;
    std::unique_ptr<Pending> m_pending; // changes buffered by an open transaction
};

// Groups the changes made through one IniFile into a single atomic replace.
// While it is open, reads through that IniFile see the buffered changes; Commit()
// writes them all at once (or raises IniWriteError and leaves the file as it was).
// Destroying an uncommitted transaction discards its changes.
class IniTransaction {
public:
    explicit IniTransaction(IniFile& file);
    ~IniTransaction();
    IniTransaction(const IniTransaction&) = delete;
    IniTransaction& operator=(const IniTransaction&) = delete;

    void Commit();

private:
    IniFile& m_file;
};
