#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_ownership.h"
#include "platform/folder_lock.h"
#include "platform/launcher.h"
#include "platform/resolved_folder.h"
#include "scripts/marker_wait.h"
#include "util/shell_open.h"

// The script runs of the program. A run is always "start, then wait", and the wait
// takes no arguments, so the session remembers which script was started last. All
// runs happen on the one UI thread and only one at a time, because every script
// reports through the same marker file. The launcher and the clock are given when
// the session is made (the program entry gives the system's; tests give fakes).
//
// Several instances, on this computer or on others, may share one script folder, so
// a run keeps the folder locked (kFolderLockFile, see FolderLock) from its start
// until its wait has ended; a command that also reads the output, or runs several
// scripts, keeps it over all of that with a ScriptFolderHold. The started script
// inherits the lock's open file, so the folder stays locked while the script runs,
// also after this instance has ended. Another instance waits for
// the lock up to lockBoundMs, handling events, and then gets a ScriptError.
//
// With root rights a script starts only when no other user could have changed it
// (see UntrustedPathForRoot), its folders up to the program's folder included.
class ScriptSession {
public:
    explicit ScriptSession(Launcher& launcher = SystemLauncher(), Clock& clock = SystemClock());

    std::uint64_t graceMs = 2000;
    std::uint32_t pollMs = 10;
    std::uint64_t pauseMs = 100;      // after the marker, before it is deleted
    std::uint64_t lockBoundMs = 5000; // longest wait for another instance's run
    bool rootRights = HasRootRights();
    std::string programFile = RunningProgramFile(); // its folder and owner bound the check under root

    // With root rights, refuses a script others could have changed. Then takes the
    // folder's lock (unless held already), deletes a marker left in vbsPath by an
    // earlier run (so it cannot end this run's wait and hand over another run's
    // output), starts the script arguments[0] with arguments through
    // Launcher::StartInFolder from its folder as resolved once (the same folder the
    // root check examined), handing it the folder's lock, and remembers it. Raises ScriptError when the script is not
    // trusted, the folder stays busy or cannot be locked, the old marker stays, a
    // script given up at the bound still runs (its late marker would end this run's
    // wait), or the script cannot be started. processEvents may be empty.
    void Start(const std::string& vbsPath, const std::vector<std::string>& arguments,
               const std::function<void()>& processEvents = {});

    // Locks the script folder for a ScriptFolderHold (counted; see the class comment).
    void Hold(const std::string& vbsPath, const std::function<void()>& processEvents);
    void Release();

    // Waits for the marker of the script started last (see WaitForMarker), handles
    // events for pauseMs more (Delay), deletes the marker and reaps what has ended.
    // Returns the script's exit status (see Launcher::ExitStatus) when it has ended
    // within graceMs after the pause; empty when it still runs or its status is not
    // known. Raises ScriptError when the bound is reached or the script ended without a
    // marker; the marker is then not looked for again. Without a started script it
    // returns at once, with no status. A script that still runs is remembered: no
    // other script starts before it has ended (see WaitForEnd).
    std::optional<int> Wait(const std::string& vbsPath, std::uint64_t boundMs,
                            const std::function<void()>& processEvents);

    // Waits up to boundMs, handling events, until a script that ran on after its
    // marker or beyond the bound has ended, and deletes a marker it wrote late. True
    // when no such script runs any more.
    bool WaitForEnd(const std::string& vbsPath, std::uint64_t boundMs, const std::function<void()>& processEvents);

    // The script given up on that still runs, if any (its path).
    std::optional<std::string> StillRunning();

    Launcher& launcher() { return m_launcher; }
    Clock& clock() { return m_clock; }

private:
    std::optional<int> ExitStatusAfterMarker(ProcessId process, const std::function<void()>& processEvents);
    void LockFolder(const std::string& vbsPath, const std::function<void()>& processEvents);
    void UnlockWhenIdle();
    void RefuseUntrusted(const ResolvedFolder& folder, const std::string& script) const;

    Launcher& m_launcher;
    Clock& m_clock;
    FolderLock m_folderLock;
    int m_holds = 0;
    std::optional<StartedProgram> m_started;
    std::optional<StartedProgram> m_abandoned; // given up at the bound, maybe still running
};

// Keeps the script folder locked while it lives, over every script a command runs
// and the reading of their outputs. Raises ScriptError like Start when the folder
// stays busy or cannot be locked.
class ScriptFolderHold {
public:
    ScriptFolderHold(const std::string& vbsPath, const std::function<void()>& processEvents, ScriptSession& session);
    ~ScriptFolderHold();
    ScriptFolderHold(const ScriptFolderHold&) = delete;
    ScriptFolderHold& operator=(const ScriptFolderHold&) = delete;

private:
    ScriptSession& m_session;
};
