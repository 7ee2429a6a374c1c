// What a script run costs the program. Two figures matter:
// - the processor time the program itself spends while it waits for a script that
//   takes 2 s (goal: below 2% of one core; the wait sleeps between its tests), and
// - how much longer a run takes than the script on its own (goal: at most 150 ms,
//   of which 100 ms are the fixed pause after the marker).
// The runs go through the shown main window (offscreen), as a command runs them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "gui/tfmain.h"
#include "scripts/script_arguments.h"
#include "scripts/script_session.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // this process only, not the scripts it starts
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A shown main window with one adapter and a script folder.
class Bench {
public:
    Bench()
    {
        m_folder = m_temp.path().toStdString() + "/";
        QDir().mkpath(QString::fromStdString(m_folder + "vbs"));
        window = std::make_unique<TFMain>(m_folder);
        std::ofstream(window->PCIniPath) << "[Adapter1]\r\nBeschreibung=eth0\r\n";
        window->show();
        QCoreApplication::processEvents();
    }

    void writeScript(const std::string& body) const
    {
        const std::string path = script();
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }

    std::string script() const { return window->VbsPath + kGetIpConfigScript; }
    std::vector<std::string> arguments() const
    {
        return GetIpConfigScriptArguments(window->ScriptPath, window->VbsPath, "eth0");
    }

    // One run as the commands do it: start, then wait for the marker.
    void run() const
    {
        window->scriptSession().Start(window->VbsPath, arguments());
        window->WaitForScript();
    }

    // The script alone: from its start until it has ended.
    double scriptAloneMs() const
    {
        std::vector<std::string> args = arguments();
        std::vector<char*> argv;
        for (std::string& argument : args)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        waitpid(pid, nullptr, 0);
        const double ms = Milliseconds(Clock::now() - start);
        QFile::remove(QString::fromStdString(window->VbsPath + kMarkerFile));
        return ms;
    }

    std::unique_ptr<TFMain> window;

private:
    QTemporaryDir m_temp;
    std::string m_folder;
};

void BM_CpuWhileWaitingTwoSeconds(benchmark::State& state)
{
    Bench bench;
    bench.writeScript("sleep 2\n: > \"$2ok\"\n");
    double cpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuMs();
        const auto start = Clock::now();
        bench.run();
        const double wall = Milliseconds(Clock::now() - start);
        cpuMs += ProcessCpuMs() - cpuStart;
        wallMs += wall;
        state.SetIterationTime(wall / 1e3);
    }
    state.counters["cpu_ms"] = cpuMs / state.iterations();
    state.counters["wall_ms"] = wallMs / state.iterations();
    state.counters["cpu_percent_of_core"] = 100.0 * cpuMs / wallMs;
}
BENCHMARK(BM_CpuWhileWaitingTwoSeconds)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void RunOverhead(benchmark::State& state, const std::string& body)
{
    Bench bench;
    bench.writeScript(body);
    double aloneMs = 0;
    double runMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        aloneMs += bench.scriptAloneMs();
        state.ResumeTiming();
        const auto start = Clock::now();
        bench.run();
        const double run = Milliseconds(Clock::now() - start);
        runMs += run;
        state.SetIterationTime(run / 1e3);
    }
    state.counters["script_alone_ms"] = aloneMs / state.iterations();
    state.counters["run_ms"] = runMs / state.iterations();
    state.counters["overhead_ms"] = (runMs - aloneMs) / state.iterations();
}

void BM_RunOverheadQuickScript(benchmark::State& state)
{
    RunOverhead(state, ": > \"$2ok\"\n");
}
BENCHMARK(BM_RunOverheadQuickScript)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunOverheadHalfSecondScript(benchmark::State& state)
{
    RunOverhead(state, "sleep 0.5\n: > \"$2ok\"\n");
}
BENCHMARK(BM_RunOverheadHalfSecondScript)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
