// Reloading the tree from a library of 26 nodes x 400 entries: one view of the file,
// every value read from it, the items sorted, built, expanded.
//
// ReloadAfterSavePerParse: what a user waits for after Save: one value written (a
// locked, flushed replace of the file), then LoadTree; against one parse of the file
// (open, read, parse), alternately in one loop. Goal: at most 3. It also prints
// ratio_write_and_parse: the write and one parse alone, the least that a reload which
// reads the changed file again can cost.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "bench_library.h"
#include "gui/tfmain.h"
#include "library/library_reader.h"
#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_file.h"

namespace {

const std::string& ConfigPath()
{
    static const std::string path = BenchProgramFolder() + "config.ini";
    return path;
}

// Made and released by main, inside the application's lifetime.
TFMain* g_window = nullptr;

TFMain& Window()
{
    return *g_window;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One parse: read the file and parse it, with no parsed copy to reuse.
void BM_OneParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IniSnapshot::Read(ConfigPath(), nullptr));
}
BENCHMARK(BM_OneParse)->Unit(benchmark::kMillisecond);

// The reads alone, without any widget.
void BM_ReadLibrary(benchmark::State& state)
{
    const IniFile ini(ConfigPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLibrary(ini));
}
BENCHMARK(BM_ReadLibrary)->Unit(benchmark::kMillisecond);

void BM_LoadTree(benchmark::State& state)
{
    TFMain& window = Window();
    for (auto _ : state)
        window.LoadTree();
    state.counters["items"] = window.tree->itemCount();
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

// Both alternately, so the ratio is printed directly. The reload after an editing
// operation finds the file changed and parses it once more: "with parse" counts that.
void BM_LoadTreePerParse(benchmark::State& state)
{
    TFMain& window = Window();
    double load = 0;
    double parse = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window.LoadTree();
        load += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(IniSnapshot::Read(ConfigPath(), nullptr));
        parse += Seconds(start);
    }
    state.counters["ratio"] = load / parse;
    state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
    state.counters["parse_ms"] = 1000 * parse / static_cast<double>(state.iterations());
    state.counters["ratio_with_parse"] = (load + parse) / parse;
}
BENCHMARK(BM_LoadTreePerParse)->Unit(benchmark::kMillisecond);

// One value written through the program's own write path, then the reload.
void BM_ReloadAfterSavePerParse(benchmark::State& state)
{
    TFMain& window = Window();
    IniFile ini(ConfigPath());
    double reload = 0;
    double write = 0;
    double parse = 0;
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ini.WriteString("M", "200IP", "10.0.0." + std::to_string(++i % 2));
        write += Seconds(start);
        window.LoadTree();
        reload += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(IniSnapshot::Read(ConfigPath(), nullptr));
        parse += Seconds(start);
    }
    state.counters["ratio"] = reload / parse;
    state.counters["ratio_write_and_parse"] = (write + parse) / parse;
    state.counters["reload_ms"] = 1000 * reload / static_cast<double>(state.iterations());
    state.counters["write_ms"] = 1000 * write / static_cast<double>(state.iterations());
    state.counters["parse_ms"] = 1000 * parse / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReloadAfterSavePerParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    auto window = std::make_unique<TFMain>(BenchProgramFolder());
    g_window = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
