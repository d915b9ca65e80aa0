#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Environment(const std::vector<std::string>& extra,
                                     const std::vector<std::string>& unset) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const std::string& other : unset) dropped = dropped || name == other;
        for (const std::string& other : extra) {
            dropped = dropped || name == other.substr(0, other.find('='));
        }
        if (!dropped) entries.push_back(text);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

TChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::vector<std::string>& unset) {
    // Built before the clock starts: the parent's own preparation is not the child's time.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = Environment(extraEnv, unset);
    const std::vector<char*> argPointers = Pointers(arguments);
    const std::vector<char*> envPointers = Pointers(environment);
    TChildRun run;
    std::array<int, 2> output{};
    if (pipe2(output.data(), O_CLOEXEC) != 0) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    const auto from = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argPointers[0], &actions, nullptr, argPointers.data(),
                                     envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return run;
    }
    std::array<char, 4096> buffer{};
    for (ssize_t got = 0; (got = read(output[0], buffer.data(), buffer.size())) > 0;) {
        run.out.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.elapsed = Clock::now() - from;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}
