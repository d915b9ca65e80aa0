/*
 * Carries signals from their handler to the event loop through a pipe. Catch makes the pipe, sets
 * the handlers and then watches the read end; Written puts in one byte for a signal, and Read
 * turns each byte into Received. The pipe is shared by the whole process, so only one object may
 * be catching at a time.
 */
#include "app/watch/ending_signals.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr std::array Ending = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends: a handler writes the signal's number as one byte. One per process, as
// signal handlers are.
std::array<int, 2> Pipe{-1, -1};

void Written(int signal) {
    // The handler can interrupt code between a failed call and its look at errno, which write may
    // overwrite.
    const int kept = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds an ending.
    [[maybe_unused]] const ssize_t written = ::write(Pipe[1], &number, 1);
    errno = kept;
}

}  // namespace

bool TEndingSignals::Catch(QString& error) {
    // Non-blocking at both ends: the handler must not hang on a full pipe, and Read's loop ends
    // when the pipe is empty. Close-on-exec keeps the ends out of started programs.
    if (::pipe2(Pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        error = QString("the signals cannot be caught: ") + std::strerror(errno);
        return false;
    }
    for (const int signal : Ending) {
        struct sigaction action {};
        action.sa_handler = Written;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, nullptr) != 0) {
            error = QString("the signals cannot be caught: ") + std::strerror(errno);
            return false;
        }
    }
    FNotifier = std::make_unique<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TEndingSignals::Read);
    return true;
}

TEndingSignals::~TEndingSignals() {
    // The handlers go before the pipe is closed; otherwise a late signal would write to a closed
    // descriptor, or to another file that has taken its number.
    for (const int signal : Ending) std::signal(signal, SIG_DFL);
    FNotifier.reset();
    for (int& end : Pipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void TEndingSignals::Read() {
    unsigned char number = 0;
    while (::read(Pipe[0], &number, 1) == 1) emit Received(number);
}
