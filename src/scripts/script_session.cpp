#include "scripts/script_session.h"

#include <utility>

#include "platform/text_file.h"
#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "util/delay.h"

ScriptSession& ScriptSession::Current()
{
    static ScriptSession session;
    return session;
}

void ScriptSession::Start(const std::string& vbsPath, const std::vector<std::string>& arguments)
{
    const std::string marker = vbsPath + kMarkerFile;
    m_started.reset();
    if (m_abandoned) {
        if (!launcher->HasEnded(m_abandoned->process))
            throw ScriptError::StillRunning(m_abandoned->script);
        m_abandoned.reset();
    }
    if (FileExists(marker)) {
        DeleteFileQuietly(marker);
        if (FileExists(marker))
            throw ScriptError::StaleMarker(marker);
    }
    try {
        m_started = ShellOpen(kScriptHost, arguments, *launcher);
    } catch (const LaunchError& error) {
        throw ScriptError::CannotStart(error.Program(), error.Error());
    }
}

std::optional<int> ScriptSession::Wait(const std::string& vbsPath, std::uint64_t boundMs,
                                       const std::function<void()>& processEvents)
{
    if (!m_started)
        return std::nullopt;
    const StartedProgram started = *std::exchange(m_started, std::nullopt);
    const MarkerWaitSettings settings{boundMs, graceMs, pollMs};
    const std::string marker = vbsPath + kMarkerFile;
    switch (WaitForMarker(marker, started.process, settings, *clock, *launcher, processEvents)) {
    case MarkerWaitResult::BoundReached:
        m_abandoned = started; // not killed: that could cut a network change off half-way
        throw ScriptError::BoundReached(started.script, boundMs);
    case MarkerWaitResult::EndedWithoutMarker:
        throw ScriptError::EndedWithoutMarker(started.script);
    case MarkerWaitResult::Appeared:
        break;
    }
    Delay(pauseMs, *clock, processEvents);
    const std::optional<int> status = ExitStatusAfterMarker(started.process, processEvents);
    DeleteFileQuietly(marker);
    launcher->ReapEnded();
    return status;
}

// A script writes its marker from its exit trap, so it ends right after; a script that
// runs on for longer than the grace time keeps its status unknown.
std::optional<int> ScriptSession::ExitStatusAfterMarker(ProcessId process,
                                                        const std::function<void()>& processEvents)
{
    const std::uint64_t start = clock->NowMs();
    while (!launcher->HasEnded(process)) {
        if (clock->NowMs() - start >= graceMs)
            return std::nullopt;
        processEvents();
        clock->SleepMs(pollMs);
    }
    return launcher->ExitStatus(process);
}
