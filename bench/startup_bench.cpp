// Start-up to the first paint, as a user sees it: a fresh process that creates the
// application object, builds its window, shows it and paints it. Tavolin against a
// program that shows an empty Qt main window (StartupRatio), runs alternating so load
// swings hit all alike:
//   ratio               library of 26 nodes x 400 entries (10,426 items); goal at most 2.5
//   ratio_1000          library of 10 nodes x 100 entries; goal at most 1.3
//   ratio_no_library    no library: what the window itself costs
//   ratio_one_label     a main window with one label: what showing any text costs
//                       (the font system starts with the first text)
// GrowthRatio: 26 x 4000 entries (14 MB) against 26 x 400 until the window shows; goal
// at most 12 (ten times the entries, no step worse than linear).
//
// The benchmark runs itself as the measured program ("--child tavolin <folder>" or
// "--child empty|label <folder>"); the child ends the moment its window has painted once.

#include <QApplication>
#include <QEvent>
#include <QLabel>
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

#include "bench_library.h"
#include "gui/look.h"
#include "gui/tfmain.h"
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
        if (which == "label")
            window->setCentralWidget(new QLabel(QStringLiteral("Netzwerk-Adapter")));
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

const std::string& Bench1000Folder()
{
    static const std::string folder = MakeBenchProgramFolder(10, 100);
    return folder;
}

const std::string& Bench4000Folder()
{
    static const std::string folder = MakeBenchProgramFolder(26, 4000);
    return folder;
}

void BM_StartupRatio(benchmark::State& state)
{
    double empty = 0;
    double tavolin = 0;
    double tavolin1000 = 0;
    double withoutLibrary = 0;
    double oneLabel = 0;
    for (auto _ : state) {
        empty += RunOnce("empty", BenchEmptyProgramFolder());
        tavolin += RunOnce("tavolin", BenchProgramFolder());
        tavolin1000 += RunOnce("tavolin", Bench1000Folder());
        withoutLibrary += RunOnce("tavolin", BenchEmptyProgramFolder());
        oneLabel += RunOnce("label", BenchEmptyProgramFolder());
    }
    state.counters["ratio"] = tavolin / empty;
    state.counters["ratio_1000"] = tavolin1000 / empty;
    state.counters["ratio_no_library"] = withoutLibrary / empty;
    state.counters["ratio_one_label"] = oneLabel / empty;
}
BENCHMARK(BM_StartupRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GrowthRatio(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += RunOnce("tavolin", BenchProgramFolder());
        large += RunOnce("tavolin", Bench4000Folder());
    }
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_GrowthRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(1, argv, argv[2], argv[3]);
    BenchProgramFolder(); // made before the first measurement
    BenchEmptyProgramFolder();
    Bench1000Folder();
    Bench4000Folder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
