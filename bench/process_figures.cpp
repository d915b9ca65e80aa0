// Whole-process figures for scripts/bench: starts a program and prints one line,
// "elapsed_ns=N maxrss_kb=N", its time and peak resident memory.
//   process_figures mapped PROGRAM [ARGS...]   until its first top-level window is mapped on
//                                              $DISPLAY; the program is then left to paint,
//                                              stopped, and its peak memory taken
//   process_figures exit PROGRAM [ARGS...]     until it exits (status 0 required)
// or, for a program already running, "cpu_ns=N elapsed_ns=N", the CPU time (user and system,
// all its threads) it uses over the given time:
//   process_figures idle SECONDS PID
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the first paint after the map, so the memory figure includes it.
constexpr std::chrono::milliseconds PaintSettle{300};
constexpr int UsageError = 2;

pid_t start(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        // Standard output is for the figures alone.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

bool waitForMap(xcb_connection_t* connection) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
        std::free(event);
        if (mapped) return true;
    }
    return false;
}

int report(Clock::time_point from, Clock::time_point to, const rusage& usage) {
    std::printf("elapsed_ns=%lld maxrss_kb=%ld\n",
                static_cast<long long>(std::chrono::nanoseconds(to - from).count()),
                usage.ru_maxrss);
    return 0;
}

int untilMapped(char** argv) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "process_figures: cannot reach the X display\n");
        return UsageError;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    const auto from = Clock::now();
    const pid_t child = start(argv);
    const bool mapped = waitForMap(connection);
    const auto to = Clock::now();
    std::this_thread::sleep_for(PaintSettle);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (!mapped) {
        std::fprintf(stderr, "process_figures: %s mapped no window\n", argv[0]);
        return 1;
    }
    return report(from, to, usage);
}

int untilExit(char** argv) {
    const auto from = Clock::now();
    const pid_t child = start(argv);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto to = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "process_figures: %s failed\n", argv[0]);
        return 1;
    }
    return report(from, to, usage);
}

// None once the process has ended.
std::optional<std::chrono::nanoseconds> cpuTime(clockid_t clock) {
    timespec time{};
    if (clock_gettime(clock, &time) != 0) return std::nullopt;
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Neither gone nor a zombie (whose CPU clock still reads, stopped).
bool running(long pid) {
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr) return false;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The state follows the command name, which is in parentheses and may hold any character.
    const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
    return nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] != 'Z' && nameEnd[2] != 'X';
}

// A whole decimal number above zero, else 0.
long positive(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 ? value : 0;
}

int idleFor(const char* secondsText, const char* pidText) {
    const long seconds = positive(secondsText);
    const long pid = positive(pidText);
    clockid_t clock{};
    if (seconds == 0 || pid == 0 || clock_getcpuclockid(pid_t(pid), &clock) != 0) {
        std::fprintf(stderr, "process_figures: no such process, or not a time: %s %s\n",
                     secondsText, pidText);
        return UsageError;
    }
    // The process's clock counts its ended threads too.
    const auto from = Clock::now();
    const auto cpuFrom = cpuTime(clock);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto cpuTo = cpuTime(clock);
    const auto to = Clock::now();
    if (!cpuFrom || !cpuTo || !running(pid)) {
        std::fprintf(stderr, "process_figures: process %ld ended while measured\n", pid);
        return 1;
    }
    std::printf("cpu_ns=%lld elapsed_ns=%lld\n",
                static_cast<long long>((*cpuTo - *cpuFrom).count()),
                static_cast<long long>(std::chrono::nanoseconds(to - from).count()));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 3 && std::strcmp(argv[1], "mapped") == 0) return untilMapped(argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return untilExit(argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "idle") == 0) return idleFor(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: process_figures mapped|exit PROGRAM [ARGS...]\n"
                 "       process_figures idle SECONDS PID\n");
    return UsageError;
}
