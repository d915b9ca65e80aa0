// The mail watch looks for the mail client's window once a second: a lookup among 500 windows
// is to take well under 1 ms, with no window manager and under openbox (which frames each
// window in some fifty windows of its own). The title is absent, so every window is read.
#include "gui/window_lookup/x11_window_lookup.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LookupAmongWindows(benchmark::State& state, TWindowManager windowManager) {
    const TTestDisplay display(windowManager);
    TTestWindows windows(display.Name());
    std::vector<xcb_window_t> created;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string title = "Okno " + std::to_string(i);
        const TTitle titles[] = {NetWmName(QString::fromStdString(title)),
                                 WmNameCompoundText(title), WmNameString(title)};
        created.push_back(windows.Create(titles[i % std::size(titles)]));
    }
    if (windowManager != TWindowManager::NoneRunning) windows.WaitUntilManaged(created);
    const auto lookup = TX11WindowLookup::Open(QByteArray::fromStdString(display.Name()));
    if (!lookup) {
        state.SkipWithError("cannot open the display");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(lookup->Exists(InboxTitle));
}

BENCHMARK_CAPTURE(BM_LookupAmongWindows, NoWindowManager, TWindowManager::NoneRunning)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupAmongWindows, Openbox, TWindowManager::Openbox)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
