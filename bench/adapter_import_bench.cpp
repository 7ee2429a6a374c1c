// The import of a discovery output with many adapters: every adapter of the list is
// stored (the window shows the first 30), so the cost grows with the list: 20,000
// adapters should take about twice as long as 10,000, not four times.

#include "adapters/adapter_import.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void ImportManyAdapters(benchmark::State& state)
{
    char folder[] = "/tmp/tavolin_bench_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string list = std::string(folder) + "/Netadapter.txt";
    const std::string ini = std::string(folder) + "/PC.ini";
    std::string text;
    for (int n = 1; n <= state.range(0); ++n)
        text += "Intel(R) Ethernet Connection #" + std::to_string(n) + " (eth" + std::to_string(n) +
                ")\r\n00-11-22-33-44-55\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
        std::remove(ini.c_str());
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportAdapterList(list, ini));
    }
    std::remove(ini.c_str());
    std::remove(list.c_str());
    rmdir(folder);
}

BENCHMARK(ImportManyAdapters)->Arg(30)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
