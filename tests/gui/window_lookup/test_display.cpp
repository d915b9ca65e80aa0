#include "test_display.h"

#include "test_windows.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

constexpr auto StartTimeout = std::chrono::seconds(60);
constexpr auto StartPoll = std::chrono::milliseconds(10);
constexpr auto ProbeTimeout = std::chrono::milliseconds(500);
constexpr auto TakeOverTimeout = std::chrono::seconds(15);

// Xvfb writes the display number it took, then a newline, once it accepts connections.
// Returns the display's name, e.g. ":3".
std::string ReadDisplayName(int descriptor) {
    std::string name = ":";
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    char c = 0;
    while (c != '\n') {
        // The time left is worked out anew for each byte, so the limit covers the whole report.
        // For "3\n" the first pass makes the name ":3" and the second ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{descriptor, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) != 1 ||
            read(descriptor, &c, 1) != 1)
            throw std::runtime_error("Xvfb did not report its display number");
        if (c != '\n') name += c;
    }
    return name;
}

bool WindowManagerRuns(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, sizeof name - 1, name), nullptr);
    // The atom is asked for with only_if_exists, so it is XCB_ATOM_NONE when no client has ever
    // named it. A missing property has a value_len of 0, a set one holds a single window.
    bool runs = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* check = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        runs = check && check->value_len == 1;
        std::free(check);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return runs;
}

}  // namespace

TTestDisplay::TTestDisplay(TWindowManager windowManager, const std::string& screen) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    // -noreset: the server keeps its state when the last client leaves between two steps.
    FServer.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe[1]), "-nolisten", "tcp",
                                 "-noreset", "-screen", "0", screen},
        std::map<std::string, std::string>{}, pipe[1]);
    close(pipe[1]);
    try {
        FName = ReadDisplayName(pipe[0]);
    } catch (...) {
        close(pipe[0]);
        throw;
    }
    close(pipe[0]);
    if (windowManager == TWindowManager::Openbox) FWindowManager.emplace(FName);
}

TOpenbox::TOpenbox(const std::string& display) {
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    // The first key sent through XTEST (xdotool's) makes its keyboard the core keyboard's
    // source, which the server tells every client as a new keyboard map. openbox then drops its
    // key bindings and takes them again, and a key that comes meanwhile (the F4 of an Alt+F4)
    // goes to the focused window. Sent before openbox runs, that first key changes nothing.
    if (!TChildProcess({"xdotool", "key", "Shift_L"}, {{"DISPLAY", display}})
             .Succeeds(StartTimeout))
        throw std::runtime_error("xdotool cannot send a key to " + display);
    // Now and then, with many started at once, an openbox never takes over: another is tried.
    while (!FProcess) {
        FProcess.emplace(std::vector<std::string>{"openbox", "--sm-disable"},
                         std::map<std::string, std::string>{{"DISPLAY", display}});
        const auto takeOverDeadline = std::chrono::steady_clock::now() + TakeOverTimeout;
        while (!WindowManagerRuns(display) && std::chrono::steady_clock::now() < takeOverDeadline)
            std::this_thread::sleep_for(StartPoll);
        if (WindowManagerRuns(display)) break;
        FProcess.reset();
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("openbox did not take over " + display);
    }
    // openbox announces itself before it handles windows, and drops the windows mapped in
    // between: it is ready once it has framed a probe window.
    TTestWindows probes(display);
    for (;;) {
        const xcb_window_t probe = probes.Create({TTitleProperty::NetWmName, "probe"});
        const auto probeDeadline = std::chrono::steady_clock::now() + ProbeTimeout;
        while (!probes.IsManaged(probe) && std::chrono::steady_clock::now() < probeDeadline)
            std::this_thread::sleep_for(StartPoll);
        const bool managed = probes.IsManaged(probe);
        probes.Destroy(probe);
        if (managed) return;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("openbox does not frame windows on " + display);
    }
}

void TTestDisplay::StopServer() {
    // openbox is a client of the server, so it is stopped while its display still exists. Both
    // resets do nothing when repeated.
    FWindowManager.reset();
    FServer.reset();
}
