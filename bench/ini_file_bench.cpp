// Loading the tree reads every value through its own IniFile call (2 + 6k reads per
// node of k entries). Each call compares the file's stamp with the shared parsed copy,
// so a load of 26 nodes x 400 entries (62,453 reads) should cost at most three times
// one parse of the file. Also: one WriteString on that file (a locked, flushed replace).

#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_file.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kNodes = 26;
constexpr int kEntries = 400;
constexpr const char* kValueKeys[] = {"IP", "Subnet", "GW", "Hinweis", "DNS"};

std::string Library()
{
    std::string text;
    for (int node = 0; node < kNodes; ++node) {
        text +=
            "[" + std::string(1, static_cast<char>('A' + node)) + "]\r\nRoot=Standort " + std::to_string(node) + "\r\n";
        for (int n = 0; n < kEntries; ++n) {
            const std::string e = std::to_string(n);
            const std::string host = std::to_string(n % 250 + 2);
            text += e + "Titel=Messplatz " + e + "\r\n" + e + "IP=192.168." + std::to_string(node) + "." + host +
                    "\r\n" + e + "DNS=192.168." + std::to_string(node) + ".1\r\n" + e + "GW=192.168." +
                    std::to_string(node) + ".1\r\n" + e + "Subnet=255.255.255.0\r\n" + e +
                    "Hinweis=Tisch am Fenster, Raum " + host + "\r\n";
        }
    }
    return text;
}

// The library file, written once, and settled: its parsed copy is trusted from now on
// (a copy read within one file clock step of the file's time is read again on every call).
const std::string& LibraryPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/ini_bench_XXXXXX";
        const std::string file = std::string(mkdtemp(folder)) + "/config.ini";
        std::ofstream(file, std::ios::binary) << Library();
        while (!IniSnapshot::Read(file, nullptr).trusted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return file;
    }();
    return path;
}

// LoadTree's reads, in its order; gives the number of reads.
int LoadTree(const IniFile& ini)
{
    int reads = 0;
    for (char letter = 'A';; ++letter) {
        const std::string section(1, letter);
        ++reads;
        if (ini.ReadString(section, "Root", "*") == "*")
            return reads;
        for (int n = 0;; ++n) {
            const std::string e = std::to_string(n);
            ++reads;
            if (ini.ReadString(section, e + "Titel", "").empty())
                break;
            for (const char* key : kValueKeys) {
                benchmark::DoNotOptimize(ini.ReadString(section, e + key, ""));
                ++reads;
            }
        }
    }
}

void BM_TreeLoadThroughIniFile(benchmark::State& state)
{
    const IniFile ini(LibraryPath());
    int reads = 0;
    for (auto _ : state)
        reads = LoadTree(ini);
    state.counters["reads"] = reads;
}
BENCHMARK(BM_TreeLoadThroughIniFile)->Unit(benchmark::kMillisecond);

// What one read costs when the copy is out of date: read the file and parse it.
void BM_OneParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IniSnapshot::Read(LibraryPath(), nullptr));
}
BENCHMARK(BM_OneParse)->Unit(benchmark::kMillisecond);

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Both of the above, alternately, so the ratio (goal: at most 3) is printed directly.
void BM_TreeLoadPerParse(benchmark::State& state)
{
    const IniFile ini(LibraryPath());
    double load = 0;
    double parse = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        LoadTree(ini);
        load += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(IniSnapshot::Read(LibraryPath(), nullptr));
        parse += Seconds(start);
    }
    state.counters["ratio"] = load / parse;
}
BENCHMARK(BM_TreeLoadPerParse)->Unit(benchmark::kMillisecond);

void BM_WriteString(benchmark::State& state)
{
    IniFile ini(LibraryPath());
    int i = 0;
    for (auto _ : state)
        ini.WriteString("M", "200Hinweis", "Notiz " + std::to_string(++i % 2));
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
