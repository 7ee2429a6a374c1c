#include "scripts/script_session.h"

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/path_separator.h"
#include "platform/resolved_folder.h"
#include "platform/system_info.h"
#include "platform/text_file.h"
#include "scripts/root_trust.h"
#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "util/delay.h"

namespace {

// The name after the last separator; Windows takes '/' as well as its own '\\'.
std::string NameOfFile(const std::string& path)
{
    const auto slash = path.find_last_of(kPathSeparator[0] == '/' ? "/" : "/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The script's folder, looked up once; a folder that cannot be opened leaves nothing to start.
std::unique_ptr<ResolvedFolder> ResolveScriptFolder(const std::string& script)
{
    try {
        return std::make_unique<ResolvedFolder>(FolderOf(script));
    } catch (const std::system_error& error) {
        throw ScriptError::CannotStart(script, error.code().value());
    }
}

// Releases a lock taken for one step unless that step has handed it on.
class UnlockUnlessKept {
public:
    explicit UnlockUnlessKept(std::function<void()> unlock) : m_unlock(std::move(unlock)) {}
    ~UnlockUnlessKept()
    {
        if (m_unlock)
            m_unlock();
    }
    UnlockUnlessKept(const UnlockUnlessKept&) = delete;
    UnlockUnlessKept& operator=(const UnlockUnlessKept&) = delete;
    void Keep() { m_unlock = nullptr; }

private:
    std::function<void()> m_unlock;
};

} // namespace

ScriptSession::ScriptSession(Launcher& launcher, Clock& clock) : m_launcher(launcher), m_clock(clock) {}

void ScriptSession::Start(const std::string& vbsPath, const std::vector<std::string>& arguments,
                          const std::function<void()>& processEvents)
{
    const std::string marker = vbsPath + kMarkerFile;
    m_started.reset();
    if (arguments.empty())
        throw ScriptError::CannotStart(std::string(), ENOENT);
    const std::string& script = arguments.front();
    const std::unique_ptr<ResolvedFolder> folder = ResolveScriptFolder(script);
    RefuseUntrusted(*folder, script);
    LockFolder(vbsPath, processEvents);
    UnlockUnlessKept unlock([this] { UnlockWhenIdle(); });
    if (const std::optional<std::string> running = StillRunning())
        throw ScriptError::StillRunning(*running);
    if (FileExists(marker)) {
        DeleteFileQuietly(marker);
        if (FileExists(marker))
            throw ScriptError::StaleMarker(marker);
    }
    try {
        // Started from the folder as it was checked, handing on the folder's lock: the
        // script keeps the folder locked until it ends, whoever ends first.
        const ProcessId process = m_launcher.StartInFolder(FolderOf(script), folder->Descriptor(), NameOfFile(script),
                                                           arguments, m_folderLock.Descriptor());
        m_started = StartedProgram{script, process};
    } catch (const LaunchError& error) {
        throw ScriptError::CannotStart(error.Program(), error.Error());
    }
    unlock.Keep(); // until the wait has ended
}

void ScriptSession::RefuseUntrusted(const ResolvedFolder& folder, const std::string& script) const
{
    if (!rootRights)
        return;
    const std::optional<FileOwnership> program = OwnershipOf(programFile);
    if (const auto untrusted = UntrustedPathForRoot(folder, NameOfFile(script), program ? program->owner : 0))
        throw ScriptError::NotTrusted(script, *untrusted);
}

void ScriptSession::LockFolder(const std::string& vbsPath, const std::function<void()>& processEvents)
{
    const std::string lockPath = vbsPath + kFolderLockFile;
    const std::uint64_t start = m_clock.NowMs();
    for (;;) {
        switch (m_folderLock.TryLock(lockPath)) {
        case FolderLock::Attempt::Taken:
        case FolderLock::Attempt::ReadOnly: // nothing of this run can touch the folder (the start reports it)
        case FolderLock::Attempt::NoLocks:  // a file system without locks: run unlocked rather than not at all
            return;
        case FolderLock::Attempt::Failed:
            throw ScriptError::FolderLockFailed(lockPath, m_folderLock.Error());
        case FolderLock::Attempt::Busy:
            break;
        }
        if (m_clock.NowMs() - start >= lockBoundMs)
            throw ScriptError::FolderBusy(vbsPath, lockBoundMs);
        if (processEvents)
            processEvents(); // may be empty, as for Wait
        m_clock.SleepMs(pollMs);
    }
}

// The lock stays while a command holds the folder, and while a script given up at
// the bound may still write its marker into it.
void ScriptSession::UnlockWhenIdle()
{
    if (m_holds > 0 || m_started)
        return;
    if (m_abandoned && !m_launcher.HasEnded(m_abandoned->process))
        return;
    m_folderLock.Unlock();
}

void ScriptSession::Hold(const std::string& vbsPath, const std::function<void()>& processEvents)
{
    LockFolder(vbsPath, processEvents);
    ++m_holds;
}

void ScriptSession::Release()
{
    if (m_holds > 0)
        --m_holds;
    UnlockWhenIdle();
}

ScriptFolderHold::ScriptFolderHold(const std::string& vbsPath, const std::function<void()>& processEvents,
                                   ScriptSession& session)
    : m_session(session)
{
    m_session.Hold(vbsPath, processEvents);
}

ScriptFolderHold::~ScriptFolderHold()
{
    m_session.Release();
}

std::optional<int> ScriptSession::Wait(const std::string& vbsPath, std::uint64_t boundMs,
                                       const std::function<void()>& givenEvents)
{
    if (!m_started)
        return std::nullopt;
    // A caller without events to handle (the command line) may pass an empty function.
    const std::function<void()> processEvents = givenEvents ? givenEvents : [] {};
    const StartedProgram started = *std::exchange(m_started, std::nullopt);
    UnlockUnlessKept unlock([this] { UnlockWhenIdle(); });
    const MarkerWaitSettings settings{boundMs, graceMs, pollMs};
    const std::string marker = vbsPath + kMarkerFile;
    switch (WaitForMarker(marker, started.process, settings, m_clock, m_launcher, processEvents)) {
    case MarkerWaitResult::BoundReached:
        m_abandoned = started; // not killed: that could cut a network change off half-way
        throw ScriptError::BoundReached(started.script, boundMs);
    case MarkerWaitResult::EndedWithoutMarker:
        throw ScriptError::EndedWithoutMarker(started.script);
    case MarkerWaitResult::Appeared:
        break;
    }
    Delay(pauseMs, m_clock, processEvents);
    const std::optional<int> status = ExitStatusAfterMarker(started.process, processEvents);
    DeleteFileQuietly(marker);
    if (!status && !m_launcher.HasEnded(started.process))
        m_abandoned = started; // a marker it writes again must not end another run's wait
    m_launcher.ReapEnded();
    return status;
}

std::optional<std::string> ScriptSession::StillRunning()
{
    if (m_abandoned && m_launcher.HasEnded(m_abandoned->process))
        m_abandoned.reset();
    if (!m_abandoned)
        return std::nullopt;
    return m_abandoned->script;
}

bool ScriptSession::WaitForEnd(const std::string& vbsPath, std::uint64_t boundMs,
                               const std::function<void()>& givenEvents)
{
    const std::uint64_t start = m_clock.NowMs();
    while (StillRunning()) {
        if (m_clock.NowMs() - start >= boundMs)
            return false;
        if (givenEvents)
            givenEvents();
        m_clock.SleepMs(pollMs);
    }
    DeleteFileQuietly(vbsPath + kMarkerFile); // written late by the script that has now ended
    m_launcher.ReapEnded();
    UnlockWhenIdle();
    return true;
}

// A script writes its marker from its exit trap, so it ends right after; a script that
// runs on for longer than the grace time keeps its status unknown.
std::optional<int> ScriptSession::ExitStatusAfterMarker(ProcessId process, const std::function<void()>& processEvents)
{
    const std::uint64_t start = m_clock.NowMs();
    while (!m_launcher.HasEnded(process)) {
        if (m_clock.NowMs() - start >= graceMs)
            return std::nullopt;
        processEvents();
        m_clock.SleepMs(pollMs);
    }
    return m_launcher.ExitStatus(process);
}
