#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A script run that failed. what() is the German message for the user (UTF-8);
// it names the script, or the marker file for StaleMarker.
class ScriptError : public std::runtime_error {
public:
    enum class Kind {
        CannotStart,        // error: the errno value of the failed start
        BoundReached,       // boundMs: the bound that was reached
        EndedWithoutMarker, // the script's process ended and no marker followed
        StaleMarker,        // a marker from an earlier run could not be deleted
        StillRunning,       // a script given up at the bound has not ended yet
        NotTrusted,         // with root rights: a file or folder others could change (path: that one)
        FolderBusy,         // another instance kept the script folder for the whole bound
        FolderLockFailed,   // the folder's lock file cannot be made or opened (error: its errno)
    };

    static ScriptError CannotStart(const std::string& script, int error);
    static ScriptError BoundReached(const std::string& script, std::uint64_t boundMs);
    static ScriptError EndedWithoutMarker(const std::string& script);
    static ScriptError StaleMarker(const std::string& markerPath);
    static ScriptError StillRunning(const std::string& script);
    static ScriptError NotTrusted(const std::string& script, const std::string& untrusted);
    static ScriptError FolderBusy(const std::string& folder, std::uint64_t boundMs);
    static ScriptError FolderLockFailed(const std::string& lockFile, int error);

    Kind kind() const { return m_kind; }
    const std::string& path() const { return m_path; }

private:
    ScriptError(Kind kind, std::string path, const std::string& message);
    Kind m_kind;
    std::string m_path;
};
