/*
 * Starts a program with posix_spawnp and reaps it once it ends. FPid holds the PID while a child
 * is still to be waited for and -1 otherwise, and Succeeds, Stop and the destructor go by it.
 * EndWithin polls for the end and collects the status but leaves FPid alone, so its callers reset
 * it.
 */
#include "child_process.h"

#include "support/child_environment.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

constexpr auto StopGrace = std::chrono::seconds(5);
constexpr auto EndPoll = std::chrono::milliseconds(5);

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& command,
                             const std::map<std::string, std::string>& environment,
                             int keptDescriptor) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A descriptor with FD_CLOEXEC would close in the child, so the flag is cleared for the spawn,
    // then set whether or not it was before.
    if (keptDescriptor != -1)
        fcntl(keptDescriptor, F_SETFD, fcntl(keptDescriptor, F_GETFD) & ~FD_CLOEXEC);
    std::vector<std::string> arguments = command;
    std::map<std::string, std::optional<std::string>> changes(environment.begin(),
                                                              environment.end());
    std::vector<std::string> variables = support::ChildEnvironment(changes);
    const int result = posix_spawnp(&FPid, arguments.front().c_str(), &actions, nullptr,
                                    support::NullTerminated(arguments).data(),
                                    support::NullTerminated(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (keptDescriptor != -1)
        fcntl(keptDescriptor, F_SETFD, fcntl(keptDescriptor, F_GETFD) | FD_CLOEXEC);
    // Thrown only after the clean-up above, so a failed start also releases the actions.
    if (result != 0) throw std::runtime_error("cannot start " + command.front());
}

TChildProcess::~TChildProcess() {
    Stop();
}

bool TChildProcess::Succeeds(std::chrono::milliseconds timeout) {
    if (FPid == -1) return false;
    const std::optional<int> status = EndWithin(timeout);
    if (!status) {
        Stop();
        return false;
    }
    // The child is reaped and its PID may be reused; a second call returns false even after an
    // exit with 0.
    FPid = -1;
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void TChildProcess::Stop() {
    if (FPid == -1) return;
    kill(FPid, SIGTERM);
    if (!EndWithin(StopGrace)) {
        kill(FPid, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait needs no timeout.
        waitpid(FPid, nullptr, 0);
    }
    FPid = -1;
}

std::optional<int> TChildProcess::EndWithin(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // waitpid gives 0 while the child runs; asking before the deadline check lets even a zero
    // timeout notice an ended child.
    while (waitpid(FPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(EndPoll);
    }
    return status;
}
