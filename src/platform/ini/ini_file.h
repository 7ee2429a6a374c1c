#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when a change cannot be written; what() is "In <path> kann nicht geschrieben werden".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);

protected:
    struct Message {
        std::string text;
    };
    explicit IniWriteError(Message message);
};

// Raised when another program holds the file's lock for longer than a write waits (see
// SetIniLockWait); nothing was written. what() says so in German and names the file.
class IniBusyError : public IniWriteError {
public:
    explicit IniBusyError(const std::string& path);
};

// How long a write waits for a lock that another program holds before it raises
// IniBusyError: five seconds unless set.
void SetIniLockWait(std::chrono::milliseconds bound);
// What a waiting write calls, on its own thread, every few milliseconds while it waits
// (nothing unless set): the window repaints, so that it does not turn black.
void SetIniLockWaitHook(std::function<void()> whileWaiting);

// True when the engine takes the two section or key names for the same name: blanks
// around them are ignored and letters match in either case ("Root" and " ROOT ").
bool IniNamesMatch(const std::string& first, const std::string& second);

class IniDocument;
struct IniEdit;
class IniTransaction;

// One version of an INI file, validated once when it was taken: every read through it
// sees that version, however the file changes meanwhile. For reading many keys that
// belong together (a whole library), so they show one version of the file, never half of
// one and half of another, and cost one check of the file instead of one per key. The
// reads give what the same reads of IniFile give for that version. A view is for one
// thread at a time (it remembers the section it read last); copies are independent.
class IniView {
public:
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as ReadString gives it, without a copy; nullopt when the key is missing.
    // Valid as long as this view.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool SectionExists(const std::string& section) const;
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    // True when both views show the same version of the file: what was read through one
    // holds for the other.
    bool IsVersionOf(const IniView& other) const { return m_document == other.m_document; }

private:
    friend class IniFile;
    explicit IniView(std::shared_ptr<const IniDocument> document);
    int SectionNumber(std::string_view section) const;

    std::shared_ptr<const IniDocument> m_document;
    // The section read last: a load reads many keys of one section in a row.
    mutable std::string m_lastSection;
    mutable int m_lastNumber = -2;        // -2: none looked up yet
    mutable std::uint32_t m_lastLine = 0; // the line of the key read last in that section
};

// An INI file with the semantics of the Windows private-profile functions.
// All strings are Windows-1252 bytes; blanks around section and key names are ignored
// and names match in either case. Creating the object opens and creates nothing.
//
// Reads never fail: a missing or unreadable file, section or key gives the default.
// They are served from a parsed copy shared by every IniFile of the process and
// compared with the file (size, times, inode) on every call, so another process's
// change is seen at once and reading many keys costs one parse. View() checks the file
// once for many reads.
//
// Every change is written before its call returns, as a crash-safe replace under a
// lock that re-reads the file first, so other writers' keys survive; every other
// IniFile on the path sees it at once. A change that cannot be written raises
// IniWriteError and leaves the file as it was; a missing folder is not created. A
// change that would break the file's lines is refused the same way, with nothing
// written: a CR or LF in any text, "]" in a section name, "=" in a key name, or a key
// name starting with "[" or ";".
// Inside an IniTransaction changes are buffered and written together by its Commit().
class IniFile {
public:
    explicit IniFile(std::string path);
    ~IniFile(); // does what UpdateFile does; never throws

    // The value as Windows reads it: trimmed, one pair of matching outer quotes removed,
    // whole (no length limit). A key present with an empty value gives empty text.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Replaces the value in place (key spelling and other lines stay byte for byte), or
    // adds "key=value" after the section's last key, or "[section]" at the end of the file.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Blanks, optional sign, then decimal digits, or hexadecimal after "$", "x" or "0x";
    // anything else, nothing, or a number outside int gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Removes the key's line. A missing key, section or file changes and creates nothing;
    // a failing write is not reported.
    void DeleteKey(const std::string& section, const std::string& key);
    // Removes the header and the key lines of the section; its comments, blank lines and
    // other lines stay.
    // A missing section or file changes and creates nothing.
    void EraseSection(const std::string& section);
    // True when the section holds at least one key.
    bool SectionExists(const std::string& section) const;
    // Every key of the section in file order, each value as ReadString gives it.
    std::vector<std::string> ReadSectionValues(const std::string& section) const; // "key=value" lines
    // The file as it is now (inside a transaction: as that transaction sees it), for
    // many reads of one version.
    IniView View() const;
    // Nothing is ever left unwritten outside a transaction, so this has nothing to do;
    // it does not commit an open transaction.
    void UpdateFile();

    const std::string& Path() const { return m_path; }

private:
    friend class IniTransaction;
    struct Pending;

    std::shared_ptr<const IniDocument> Document() const;
    void Change(const IniEdit& edit);

    std::string m_path;
    std::unique_ptr<Pending> m_pending; // changes buffered by an open transaction
};

// How an IniTransaction treats other writers of the file.
enum class IniIsolation {
    // Reads see the file as it is at each read; Commit() applies the changes again to the
    // file as it is then, so keys that other writers changed meanwhile survive.
    Merge,
    // The file's lock is held from the opening of the transaction until it ends: every read
    // inside sees the file as it is now, and no other writer (process or computer) can
    // change it in between. For operations whose searches and checks must agree with
    // what they write.
    Exclusive,
};

// Groups the changes made through one IniFile into a single atomic replace.
// While it is open, reads through that IniFile see the buffered changes; Commit()
// writes them all at once (or raises IniWriteError and leaves the file as it was).
// The changes are applied again to the file as it is at Commit(), so keys that other
// writers changed meanwhile survive. Destroying an uncommitted transaction discards its
// changes. A transaction opened while another is open on the same IniFile is a step of
// it: its Commit() keeps its changes for the outer Commit(), and destroying it
// uncommitted discards only its own changes. Steps end in the reverse order of opening.
class IniTransaction {
public:
    // Raises IniWriteError when an exclusive transaction cannot take the file's lock.
    explicit IniTransaction(IniFile& file, IniIsolation isolation = IniIsolation::Merge);
    ~IniTransaction();
    IniTransaction(const IniTransaction&) = delete;
    IniTransaction& operator=(const IniTransaction&) = delete;

    void Commit();

private:
    void Discard() noexcept;

    IniFile& m_file;
    std::size_t m_mark = 0; // changes buffered before this transaction
    bool m_outer = false;
    bool m_ended = false;
};
