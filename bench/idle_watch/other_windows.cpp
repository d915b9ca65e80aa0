// The other top-level windows of the idle watch's display: maps N titled windows on $DISPLAY,
// prints "ready" once the server has them all, and keeps them until it is ended.
//   ftlcd_bench_other_windows N
#include "test_titles.h"
#include "test_windows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char* argv[]) {
    char* end = nullptr;
    const long count = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    const char* display = std::getenv("DISPLAY");
    if (count <= 0 || *end != '\0' || display == nullptr) {
        std::fprintf(stderr, "usage: DISPLAY=... ftlcd_bench_other_windows N (N above 0)\n");
        return 2;
    }
    try {
        TTestWindows windows(display);
        for (long i = 0; i < count; ++i) {
            // Titles in each of the properties the lookup reads, as a desktop's windows have.
            const std::string title = "Okno " + std::to_string(i);
            const TTitle titles[] = {NetWmName(QString::fromStdString(title)),
                                     WmNameCompoundText(title), WmNameString(title)};
            windows.Create(titles[i % std::size(titles)]);
        }
        std::puts("ready");
        std::fflush(stdout);
        for (;;) pause();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ftlcd_bench_other_windows: %s\n", error.what());
        return 1;
    }
}
