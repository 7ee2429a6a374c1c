#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/launcher.h"
#include "scripts/marker_wait.h"
#include "util/shell_open.h"

// The script runs of the program. A run is always "start, then wait", and the wait
// takes no arguments, so the session remembers which script was started last. All
// runs happen on the one UI thread and only one at a time, because every script
// reports through the same marker file. Tests may replace the launcher and clock
// and shorten the grace time.
class ScriptSession {
public:
    static ScriptSession& Current();

    Launcher* launcher = &SystemLauncher();
    Clock* clock = &SystemClock();
    std::uint64_t graceMs = 2000;
    std::uint32_t pollMs = 10;
    std::uint64_t pauseMs = 100; // after the marker, before it is deleted

    // Deletes a marker left in vbsPath by an earlier run (so it cannot end this run's
    // wait and hand over another run's output), then starts the script arguments[0]
    // through ShellOpen("wscript.exe", arguments) and remembers it.
    // Raises ScriptError when the old marker stays, when a script given up at the
    // bound still runs (its late marker would end this run's wait), or when the
    // script cannot be started.
    void Start(const std::string& vbsPath, const std::vector<std::string>& arguments);

    // Waits for the marker of the script started last (see WaitForMarker), handles
    // events for pauseMs more (Delay), deletes the marker and reaps what has ended.
    // Returns the script's exit status (see Launcher::ExitStatus) when it has ended
    // within graceMs after the pause; empty when it still runs or its status is not
    // known. Raises ScriptError when the bound is reached or the script ended without a
    // marker; the marker is then not looked for again. Without a started script it
    // returns at once, with no status.
    std::optional<int> Wait(const std::string& vbsPath, std::uint64_t boundMs,
                            const std::function<void()>& processEvents);

private:
    std::optional<int> ExitStatusAfterMarker(ProcessId process, const std::function<void()>& processEvents);

    std::optional<StartedProgram> m_started;
    std::optional<StartedProgram> m_abandoned; // given up at the bound, maybe still running
};
