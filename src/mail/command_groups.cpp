#include "mail/command_groups.h"

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>

namespace {

// More than ever run at once (the password commands of the watch's checks beside one of the
// settings dialog's, and the command on new mail). A signal handler may read only lock-free
// atomics.
std::array<std::atomic<pid_t>, 16> Groups{};
static_assert(std::atomic<pid_t>::is_always_lock_free);

constexpr std::array EndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void EndGroupsThenSelf(int signal) {
    for (const std::atomic<pid_t>& group : Groups) {
        if (const pid_t id = group.load(); id > 0) ::kill(-id, SIGKILL);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Only where the signal would end the program: one ignored (nohup) or handled by someone
// else stays as it is.
void HandleEndingSignals() {
    for (const int signal : EndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ending {};
        ending.sa_handler = EndGroupsThenSelf;
        sigemptyset(&ending.sa_mask);
        ::sigaction(signal, &ending, nullptr);
    }
}

}  // namespace

void KeepCommandGroup(pid_t group) {
    static std::once_flag handled;
    std::call_once(handled, HandleEndingSignals);
    for (std::atomic<pid_t>& slot : Groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, group)) return;
    }
}

void ForgetCommandGroup(pid_t group) {
    for (std::atomic<pid_t>& slot : Groups) {
        pid_t kept = group;
        if (slot.compare_exchange_strong(kept, 0)) return;
    }
}
