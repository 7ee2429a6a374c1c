// The tree's sort: LoadTree sorts every level of up to some 10,000 titles with
// AnsiCompare, so one comparison must stay well under a microsecond.

#include "platform/collation.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Titles as users type them: words with capitals, umlauts, digits, blanks and
// the odd hyphen, many sharing a prefix.
std::vector<std::string> Titles(std::size_t count)
{
    const std::vector<std::string> words = {"Netz",
                                            "B\xFCro",
                                            "Labor",
                                            "DHCP",
                                            "Drucker",
                                            "Stra\xDF"
                                            "e",
                                            "co-op",
                                            "Gast",
                                            "10",
                                            "2",
                                            "WLAN",
                                            "\xD6lfeld"};
    std::mt19937 random(42);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < count; ++i) {
        std::string title = words[random() % words.size()];
        for (int k = 0; k < 2; ++k)
            title += " " + words[random() % words.size()];
        titles.push_back(title + " " + std::to_string(random() % 1000));
    }
    return titles;
}

void BM_CompareTwoTitles(benchmark::State& state)
{
    const std::string a = "Netz B\xFCro Labor 12";
    const std::string b = "Netz B\xFCro labor 12";
    for (auto _ : state)
        benchmark::DoNotOptimize(AnsiCompare(a, b));
}
BENCHMARK(BM_CompareTwoTitles);

void BM_StableSortTitles(benchmark::State& state)
{
    const std::vector<std::string> titles = Titles(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> sorted = titles;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const std::string& a, const std::string& b) { return AnsiCompare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_StableSortTitles)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
