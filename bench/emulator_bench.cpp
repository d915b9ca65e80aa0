// Port bytes per second through the display model, replaying a 16 MiB capture, beside the
// least any model of the cable must do with the same bytes: find the falling edges of E.
#include "session_capture.h"

#include "device/cable_wiring.h"
#include "sim/capture_replay.h"
#include "sim/module_text.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <cstdint>
#include <vector>

namespace {

constexpr long long CaptureBytes = 16LL << 20;
constexpr char ModuleName[] = "16x1";
// The first nibble of the initialisation switches the power-on 8-bit bus to 4 bits, and the
// strobe after it finds the controller busy (see README).
constexpr long long ExpectedLostStrobes = 1;

struct TCapture {
    std::vector<TCaptureRecord> calls;
    long long portBytes = 0;
    QByteArray lastText;
    QString error;
};

const TCapture& Capture() {
    static const TCapture capture = [] {
        TCapture made;
        const TSessionCapture session =
            MakeSessionCapture(CaptureBytes, TFt232Port::DefaultClockFactor);
        made.portBytes = session.portBytes;
        made.lastText = session.lastText;
        QByteArray text = session.text;
        QBuffer input(&text);
        input.open(QIODevice::ReadOnly);
        ReadCapture(input, made.calls, made.error);
        return made;
    }();
    return capture;
}

// Empty when the replay shows what the capture sent, else what went wrong.
std::string CheckReplay(const TLcdModule& module, const TCapture& capture) {
    const TModuleFaults faults = module.faults();
    if (faults.lostStrobes.count() != ExpectedLostStrobes || faults.shortEnablePulses.count() ||
        faults.bytesOutsideBitBang.count()) {
        return "the replay has faults: " + ModuleText(module).toStdString();
    }
    const TModuleView view = module.view();
    if (QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                   static_cast<qsizetype>(view.cells.size())) != capture.lastText) {
        return "the replay shows something else: " + ModuleText(module).toStdString();
    }
    return {};
}

void BM_ReplayThroughModel(benchmark::State& state) {
    const TCapture& capture = Capture();
    if (!capture.error.isEmpty()) state.SkipWithError(capture.error.toStdString().c_str());
    std::string problem;
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        auto module = TLcdModule::create(ModuleName, TFt232Port::DefaultClockFactor,
                                         capture.calls.front().t, error);
        state.ResumeTiming();
        for (const TCaptureRecord& call : capture.calls) FeedCapture(call, *module);
        state.PauseTiming();
        problem = CheckReplay(*module, capture);
        module.reset();
        state.ResumeTiming();
    }
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.SetBytesProcessed(state.iterations() * capture.portBytes);
}

void BM_FindEnableEdges(benchmark::State& state) {
    const TCapture& capture = Capture();
    constexpr std::uint8_t Enable = DefaultCableWiring().enableLine();
    for (auto _ : state) {
        long long edges = 0;
        std::uint8_t previous = 0xFF;
        for (const TCaptureRecord& call : capture.calls) {
            for (const char c : call.data) {
                const auto lines = static_cast<std::uint8_t>(c);
                edges += (previous & ~lines & Enable) != 0;
                previous = lines;
            }
        }
        benchmark::DoNotOptimize(edges);
    }
    state.SetBytesProcessed(state.iterations() * capture.portBytes);
}

// The median of several rounds: these machines are noisy.
void Rounds(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_ReplayThroughModel)->Apply(Rounds);
BENCHMARK(BM_FindEnableEdges)->Apply(Rounds);

BENCHMARK_MAIN();
