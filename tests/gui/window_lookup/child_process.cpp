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
    if (result != 0) throw std::runtime_error("cannot start " + command.front());
}

TChildProcess::~TChildProcess() {
    Stop();
}

bool TChildProcess::Succeeds(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    pid_t ended = 0;
    while (FPid != -1 && (ended = waitpid(FPid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            return false;
        }
        std::this_thread::sleep_for(EndPoll);
    }
    const bool exitedWithZero = ended == FPid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    FPid = -1;
    return exitedWithZero;
}

void TChildProcess::Stop() {
    if (FPid == -1) return;
    kill(FPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + StopGrace;
    while (waitpid(FPid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(EndPoll);
    }
    FPid = -1;
}
