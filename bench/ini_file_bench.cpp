// The INI engine on the library of bench_library.h (26 nodes x 400 entries, 1.5 MB).
//
// Parse: the bytes in memory parsed into a document; goal at least 150 MB/s.
// TreeLoadPerParse: the reads of a tree load from opening the file to the last read:
// the file has just changed, one view reads and parses it, then "Root" and per entry
// "nTitel" and its five values are read one at a time. Against one parse (open, read,
// parse), alternately in one loop, so the printed ratio holds on a busy machine; goal
// at most 1.5.
// It also prints ratio_floor: the same reads answered without any lookup (each key
// built, each value copied, as the pattern does), added to the parse: the lowest ratio
// an engine whose lookups cost nothing could reach.
// KeyByKeyPerParse: the same reads each through IniFile::ReadString, which checks the
// file on every call; for comparison.
// WriteString: one locked, flushed replace of that file.

#include "platform/ini/ini_cache.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_library.h"

namespace {

constexpr const char* kValueKeys[] = {"IP", "Subnet", "GW", "Hinweis", "DNS"};

// The library as two versions that differ in one title, so every write is a change.
const std::string& Version(int which)
{
    static const std::string first = BenchLibrary();
    static const std::string second = [] {
        std::string text = first;
        text.replace(text.find("Root=Standort 0"), 15, "Root=Standort X");
        return text;
    }();
    return which == 0 ? first : second;
}

// The library file, written once, and settled: its parsed copy is trusted from now on
// (a copy read within one file clock step of the file's time is read again on every call).
const std::string& LibraryPath()
{
    static const std::string path = [] {
        const std::string file = MakeBenchFolder("ini_bench") + "config.ini";
        std::ofstream(file, std::ios::binary) << Version(0);
        while (!IniSnapshot::Read(file, nullptr).trusted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return file;
    }();
    return path;
}

// The reads of a tree load, in its order, through an IniFile or an IniView; gives the
// number of reads.
template <typename Reader> int LoadTreeReads(const Reader& ini)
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

// Answers the reads of LoadTreeReads with the values a view gave them, in that order,
// without looking anything up.
class ReplayReader {
public:
    explicit ReplayReader(const IniView& view)
    {
        Recorder recorder{view, m_values};
        LoadTreeReads(recorder);
    }

    std::string ReadString(const std::string&, const std::string&, const std::string&) const
    {
        const std::string& value = m_values[m_next];
        m_next = (m_next + 1) % m_values.size();
        return value;
    }

private:
    struct Recorder {
        const IniView& view;
        std::vector<std::string>& values;

        std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const
        {
            return values.emplace_back(view.ReadString(section, key, def));
        }
    };

    std::vector<std::string> m_values;
    mutable std::size_t m_next = 0;
};

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Parse(benchmark::State& state)
{
    const std::string& bytes = Version(0);
    // The bytes as the engine has them after reading the file: in a buffer the document
    // keeps without a copy.
    const auto shared = std::make_shared<const std::string>(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(IniDocument(shared));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * bytes.size()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// What one read costs when the copy is out of date: read the file and parse it.
void BM_OneParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IniSnapshot::Read(LibraryPath(), nullptr));
}
BENCHMARK(BM_OneParse)->Unit(benchmark::kMillisecond);

// The reads of a load, key by key or through one view, each after a change of the
// file, against one parse.
template <bool kOneView> void TreeLoadPerParse(benchmark::State& state)
{
    const IniFile ini(LibraryPath());
    const ReplayReader replay(ini.View());
    double load = 0;
    double parse = 0;
    double replayed = 0;
    int reads = 0;
    int version = 0;
    for (auto _ : state) {
        version = 1 - version;
        std::ofstream(LibraryPath(), std::ios::binary | std::ios::trunc) << Version(version);
        auto start = std::chrono::steady_clock::now();
        if constexpr (kOneView)
            reads = LoadTreeReads(ini.View());
        else
            reads = LoadTreeReads(ini);
        load += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(IniSnapshot::Read(LibraryPath(), nullptr));
        parse += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LoadTreeReads(replay));
        replayed += Seconds(start);
    }
    state.counters["reads"] = reads;
    state.counters["ratio_floor"] = (parse + replayed) / parse;
    state.counters["ratio"] = load / parse;
    state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
    state.counters["parse_ms"] = 1000 * parse / static_cast<double>(state.iterations());
}

void BM_TreeLoadPerParse(benchmark::State& state)
{
    TreeLoadPerParse<true>(state);
}
BENCHMARK(BM_TreeLoadPerParse)->Unit(benchmark::kMillisecond);

void BM_KeyByKeyPerParse(benchmark::State& state)
{
    TreeLoadPerParse<false>(state);
}
BENCHMARK(BM_KeyByKeyPerParse)->Unit(benchmark::kMillisecond);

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
