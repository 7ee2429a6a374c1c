#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <ini_native_status.h> // the platform's own, chosen by the build

#include "platform/ini/ini_document.h"

// What identifies one version of a file without reading it.
struct IniFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds

    static IniFileStamp Of(const IniNativeStatus& st);
    bool operator==(const IniFileStamp&) const = default;
};

// A file as read at one moment: its bytes, parsed.
struct IniSnapshot {
    enum class State { Missing, Present, Unreadable };

    State state = State::Missing;
    IniFileStamp stamp;
    IniNativeStatus status{};
    // The file's bytes; a document read from them points into this same buffer. Never
    // null (empty for a file that is not present).
    std::shared_ptr<const std::string> bytes = std::make_shared<const std::string>();
    std::shared_ptr<const IniDocument> document;
    // The stamp alone proves this copy current. Not so while the file's time lies
    // within one step of the file system clock of the moment it was read: a rewrite of
    // the same size in that step would keep every part of the stamp (a replace can
    // reuse the inode number too). The step is the file system's own: up to two
    // seconds where times have no sub-second digits.
    bool trusted = false;

    // Reads `path` (links followed). A missing file gives an empty document, as does a
    // file that cannot be read or is no regular file, a folder, FIFO or device (state
    // Unreadable); opening never waits. The document of
    // `previous` is reused when the bytes are the same, so re-reading a copy that was
    // not trusted costs no parse.
    static IniSnapshot Read(const std::string& path, const IniSnapshot* previous);
    // After our own replace: what we wrote, as of the new file's status.
    static IniSnapshot Written(const IniNativeStatus& status, std::string bytes,
                               std::shared_ptr<const IniDocument> doc);
};

// The parsed copies of this process, by path, shared by every IniFile. Each call
// compares the file's stamp with the copy, so another process's change is seen at
// once, and an unchanged file is parsed only once however many keys are read.
class IniCache {
public:
    static IniCache& Instance();

    std::shared_ptr<const IniSnapshot> Current(const std::string& path);
    // The file as read from disk now, whatever the stamp says: a writer must not trust
    // file attributes that a network file system may serve from its cache. The parsed
    // copy is reused when the bytes are the same.
    std::shared_ptr<const IniSnapshot> Fresh(const std::string& path);
    void Remember(const std::string& path, std::shared_ptr<const IniSnapshot> snapshot);

private:
    std::shared_ptr<const IniSnapshot> ReadAgain(const std::string& path);

    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const IniSnapshot>> m_copies;
};
