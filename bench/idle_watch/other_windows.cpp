// The other top-level windows of the idle watch's display: maps N titled windows on $DISPLAY,
// prints "ready" once the server has them all, and keeps them until it is ended. With
// --openbox it first starts openbox there and waits until openbox has framed them all.
//   ftlcd_bench_other_windows N [--openbox]
#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    char* end = nullptr;
    const long count = argc == 2 || argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
    const bool underOpenbox = argc == 3 && std::strcmp(argv[2], "--openbox") == 0;
    const char* display = std::getenv("DISPLAY");
    if (count <= 0 || *end != '\0' || (argc == 3 && !underOpenbox) || display == nullptr) {
        std::fprintf(stderr,
                     "usage: DISPLAY=... ftlcd_bench_other_windows N [--openbox] (N above 0)\n");
        return 2;
    }
    try {
        // Left, when this helper is ended, to end with the display's server.
        std::optional<TOpenbox> windowManager;
        if (underOpenbox) windowManager.emplace(display);
        TTestWindows windows(display);
        std::vector<xcb_window_t> created;
        for (long i = 0; i < count; ++i) {
            // Titles in each of the properties the lookup reads, as a desktop's windows have.
            const std::string title = "Okno " + std::to_string(i);
            const TTitle titles[] = {NetWmName(QString::fromStdString(title)),
                                     WmNameCompoundText(title), WmNameString(title)};
            created.push_back(windows.Create(titles[i % std::size(titles)]));
        }
        if (underOpenbox) windows.WaitUntilManaged(created);
        std::puts("ready");
        std::fflush(stdout);
        for (;;) pause();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ftlcd_bench_other_windows: %s\n", error.what());
        return 1;
    }
}
