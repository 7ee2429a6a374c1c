// Start-up to the first paint, as a user sees it: a fresh process that creates the
// application object, builds its window, shows it and paints it. Tavolin (with a
// library of 26 nodes x 400 entries, so the first show loads 10,426 items) against a
// program that shows an empty Qt main window. Goal: at most 1.5 times as long.
//
// Tavolin without a library shows what the window itself costs.
//
// The benchmark runs itself as the measured program ("--child tavolin <folder>" or
// "--child empty <folder>"); the child ends the moment its window has painted once.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "gui/look.h"
#include "gui/tfmain.h"
#include "bench_library.h"
#include "platform/system_info.h"

extern char** environ;

namespace {

class ExitOnFirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            std::_Exit(0); // measured up to here; the end of the process is not
        return false;
    }
};

int RunChild(int argc, char** argv, const std::string& which, const std::string& folder)
{
    QApplication app(argc, argv);
    ExitOnFirstPaint exitOnPaint;
    std::unique_ptr<QMainWindow> window;
    if (which == "tavolin") {
        ApplyLook();
        window = std::make_unique<TFMain>(folder);
    } else {
        window = std::make_unique<QMainWindow>();
    }
    window->installEventFilter(&exitOnPaint);
    window->show();
    return app.exec();
}

double RunOnce(const std::string& which, const std::string& folder = BenchProgramFolder())
{
    const std::string self = ExecutablePath();
    std::vector<std::string> args{self, "--child", which, folder};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void Measure(benchmark::State& state, const std::string& which, const std::string& folder)
{
    for (auto _ : state) {
        const double seconds = RunOnce(which, folder);
        if (seconds < 0) {
            state.SkipWithError("the measured program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_EmptyMainWindowToFirstPaint(benchmark::State& state)
{
    Measure(state, "empty", BenchEmptyProgramFolder());
}
BENCHMARK(BM_EmptyMainWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TavolinToFirstPaint(benchmark::State& state)
{
    Measure(state, "tavolin", BenchProgramFolder());
}
BENCHMARK(BM_TavolinToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TavolinWithoutLibraryToFirstPaint(benchmark::State& state)
{
    Measure(state, "tavolin", BenchEmptyProgramFolder());
}
BENCHMARK(BM_TavolinWithoutLibraryToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Both alternately, so the ratio is printed directly and load swings hit both alike.
void BM_StartupRatio(benchmark::State& state)
{
    double empty = 0;
    double tavolin = 0;
    double withoutLibrary = 0;
    for (auto _ : state) {
        empty += RunOnce("empty", BenchEmptyProgramFolder());
        tavolin += RunOnce("tavolin", BenchProgramFolder());
        withoutLibrary += RunOnce("tavolin", BenchEmptyProgramFolder());
    }
    state.counters["ratio"] = tavolin / empty;
    state.counters["ratio_without_library"] = withoutLibrary / empty;
}
BENCHMARK(BM_StartupRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(1, argv, argv[2], argv[3]);
    BenchProgramFolder(); // made before the first measurement
    BenchEmptyProgramFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
