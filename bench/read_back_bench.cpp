// A read-back through the main window (F4) whose ip.txt is huge: a 20 MB line without
// end and 1,000,000 lines, each against 400 KB of ordinary lines, measured in one run,
// alternating. The bounds of the read-back keep both close to the ordinary case; the
// goal is the cut text in the log within a second. Each run ends with the log laid
// out and painted.

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <sys/stat.h>

#include "gui/tfmain.h"
#include "scripts/script_arguments.h"
#include "scripts/script_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// A shown window with one adapter whose getipconfig.vbs hands over a prepared file
// (as a hard link, so the script itself costs next to nothing).
class Bench {
public:
    Bench()
    {
        const std::string folder = m_temp.path().toStdString() + "/";
        QDir().mkpath(QString::fromStdString(folder + "vbs"));
        auto session = std::make_shared<ScriptSession>();
        session->pauseMs = 0; // the pause after the marker is the same for every size
        session->pollMs = 1;
        window = std::make_unique<TFMain>(folder, session);
        std::ofstream(window->PCIniPath) << "[Adapter1]\r\nBeschreibung=eth0\r\n[Optionen]\r\nStandardadapter=0\r\n";
        const std::string script = window->VbsPath + kGetIpConfigScript;
        std::ofstream(script) << "#!/bin/sh\nln -f \"$2$OUTPUT\" \"$2$3\"\n: > \"$2ok\"\n";
        chmod(script.c_str(), 0755);
        window->show();
        QCoreApplication::processEvents();
    }

    void prepare(const std::string& name, const std::string& text) const
    {
        std::ofstream(window->VbsPath + name, std::ios::binary) << text;
    }

    // One F4 with the prepared file name, until the log is painted; in milliseconds.
    double readBack(const char* name) const
    {
        qputenv("OUTPUT", name);
        const auto start = Clock::now();
        window->ipconfigClick();
        window->Protokoll->viewport()->repaint();
        QCoreApplication::processEvents();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    std::unique_ptr<TFMain> window;

private:
    QTemporaryDir m_temp;
};

std::string Ordinary(std::size_t bytes)
{
    const std::string line = "IP-Adresse: 198.51.100.10 Subnetzmaske: 255.255.255.0\r\n";
    std::string text;
    while (text.size() + line.size() <= bytes)
        text += line;
    return text;
}

void AgainstOrdinary(benchmark::State& state, const std::string& text)
{
    Bench bench;
    bench.prepare("gross.txt", text);
    bench.prepare("normal.txt", Ordinary(400 * 1000));
    double bigMs = 0;
    double ordinaryMs = 0;
    double slowestMs = 0;
    for (auto _ : state) {
        ordinaryMs += bench.readBack("normal.txt");
        const double ms = bench.readBack("gross.txt");
        bigMs += ms;
        slowestMs = std::max(slowestMs, ms);
        state.SetIterationTime(ms / 1e3);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ms"] = bigMs / runs;
    state.counters["slowest_ms"] = slowestMs;
    state.counters["ordinary_400k_ms"] = ordinaryMs / runs;
    state.counters["ratio"] = bigMs / ordinaryMs;
}

void BM_SingleLine20MB(benchmark::State& state)
{
    AgainstOrdinary(state, std::string(20 * 1000 * 1000, 'a'));
}
BENCHMARK(BM_SingleLine20MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MillionLines(benchmark::State& state)
{
    std::string text;
    text.reserve(1000000 * 22);
    for (int i = 0; i < 1000000; ++i)
        text += "IP-Adresse: 10.0.0.5\r\n";
    AgainstOrdinary(state, text);
}
BENCHMARK(BM_MillionLines)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
