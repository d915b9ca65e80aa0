// The mail watch looks for the mail client's window once a second: a lookup among 500 windows
// is to take well under 1 ms, with no window manager and under openbox (which frames each
// window in some fifty windows of its own). The title is absent, so every window is looked at.
// The lookup keeps the titles and follows the server's events: measured are a lookup with
// nothing changed, without an event loop (which reads the connection each time) and in one, as
// the window's watch makes it each second, one after a window was renamed, and the first one,
// which reads every window.
#include "gui/window_lookup/x11_window_lookup.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int WindowCount = 500;

// The windows on a display of their own, made once for all the benchmarks under one window
// manager: openbox takes many seconds to frame them.
class TBenchDisplay {
  public:
    static TBenchDisplay& Under(TWindowManager windowManager) {
        static std::map<TWindowManager, std::unique_ptr<TBenchDisplay>> displays;
        auto& display = displays[windowManager];
        if (!display) display = std::make_unique<TBenchDisplay>(windowManager);
        return *display;
    }

    explicit TBenchDisplay(TWindowManager windowManager)
        : FDisplay(windowManager), FWindows(FDisplay.Name()) {
        std::vector<xcb_window_t> created;
        for (int i = 0; i < WindowCount; ++i) {
            const std::string title = "Okno " + std::to_string(i);
            const TTitle titles[] = {NetWmName(QString::fromStdString(title)),
                                     WmNameCompoundText(title), WmNameString(title)};
            created.push_back(FWindows.Create(titles[i % std::size(titles)]));
        }
        if (windowManager != TWindowManager::NoneRunning) FWindows.WaitUntilManaged(created);
        FRenamed = created.front();
    }

    std::unique_ptr<TX11WindowLookup> Open() const {
        return TX11WindowLookup::Open(QByteArray::fromStdString(FDisplay.Name()));
    }
    TTestWindows& Windows() { return FWindows; }
    // A window titled through _NET_WM_NAME.
    xcb_window_t Renamed() const { return FRenamed; }

  private:
    TTestDisplay FDisplay;
    TTestWindows FWindows;
    xcb_window_t FRenamed = XCB_WINDOW_NONE;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LookupWithNothingChanged(benchmark::State& state, TWindowManager windowManager) {
    const auto lookup = TBenchDisplay::Under(windowManager).Open();
    if (!lookup) return state.SkipWithError("cannot open the display");
    lookup->Exists(InboxTitle);
    for (auto _ : state) benchmark::DoNotOptimize(lookup->Exists(InboxTitle));
}

// Where the thread has an event loop, its notifier tells the lookup of anything new; nothing
// comes, so the loop need not turn.
void BM_LookupWithNothingNewInAnEventLoop(benchmark::State& state, TWindowManager windowManager) {
    int argc = 1;
    char name[] = "window_lookup_bench";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const auto lookup = TBenchDisplay::Under(windowManager).Open();
    if (!lookup) return state.SkipWithError("cannot open the display");
    lookup->Exists(InboxTitle);
    for (auto _ : state) benchmark::DoNotOptimize(lookup->Exists(InboxTitle));
}

void BM_LookupAfterOneRename(benchmark::State& state, TWindowManager windowManager) {
    TBenchDisplay& display = TBenchDisplay::Under(windowManager);
    const auto lookup = display.Open();
    if (!lookup) return state.SkipWithError("cannot open the display");
    lookup->Exists(InboxTitle);
    const TTitle titles[] = {NetWmName("Okno 0 (1)"), NetWmName("Okno 0")};
    std::size_t renames = 0;
    for (auto _ : state) {
        // The rename is done and the server has sent its events when this returns.
        display.Windows().Rename(display.Renamed(), titles[renames++ % std::size(titles)]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(lookup->Exists(InboxTitle));
        state.SetIterationTime(SecondsSince(start));
    }
}

void BM_FirstLookup(benchmark::State& state, TWindowManager windowManager) {
    const TBenchDisplay& display = TBenchDisplay::Under(windowManager);
    for (auto _ : state) {
        const auto lookup = display.Open();
        if (!lookup) return state.SkipWithError("cannot open the display");
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(lookup->Exists(InboxTitle));
        state.SetIterationTime(SecondsSince(start));
    }
}

BENCHMARK_CAPTURE(BM_LookupWithNothingChanged, NoWindowManager, TWindowManager::NoneRunning)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupAfterOneRename, NoWindowManager, TWindowManager::NoneRunning)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, NoWindowManager, TWindowManager::NoneRunning)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupWithNothingChanged, Openbox, TWindowManager::Openbox)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupAfterOneRename, Openbox, TWindowManager::Openbox)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstLookup, Openbox, TWindowManager::Openbox)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Last: the other lookups are made where no event loop has been.
BENCHMARK_CAPTURE(BM_LookupWithNothingNewInAnEventLoop, NoWindowManager,
                  TWindowManager::NoneRunning)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupWithNothingNewInAnEventLoop, Openbox, TWindowManager::Openbox)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
