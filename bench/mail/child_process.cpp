/*
 * Runs one program to its end and returns its output, exit status and elapsed time. RunChild
 * prepares arguments and environment, spawns the child with its standard output on a pipe, drains
 * the pipe, then reaps the child. A failed pipe or spawn returns the default result.
 */
#include "child_process.h"

#include "support/child_environment.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// extraEnv's "NAME=VALUE" entries and unset's names as changes to this process's environment.
std::map<std::string, std::optional<std::string>> Changes(const std::vector<std::string>& extra,
                                                          const std::vector<std::string>& unset) {
    std::map<std::string, std::optional<std::string>> changes;
    // Removals go in first, so a name in both lists ends up set to its extra value.
    for (const std::string& name : unset) changes[name] = std::nullopt;
    for (const std::string& entry : extra) {
        const auto equals = entry.find('=');
        // Only the first equals sign splits: "A=b=c" sets A to "b=c".
        changes[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return changes;
}

}  // namespace

TChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::vector<std::string>& unset) {
    // Built before the clock starts: the parent's own preparation is not the child's time.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = support::ChildEnvironment(Changes(extraEnv, unset));
    const std::vector<char*> argPointers = support::NullTerminated(arguments);
    const std::vector<char*> envPointers = support::NullTerminated(environment);
    TChildRun run;
    std::array<int, 2> output{};
    // Close-on-exec keeps the original pipe ends out of the started program; the copy dup2 makes
    // on standard output stays open.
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
    // The parent must drop its write end, or the read loop below would never see end of file.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return run;
    }
    std::array<char, 4096> buffer{};
    // Draining comes before waitpid, since a child that fills the pipe would block and never exit.
    for (ssize_t got = 0; (got = read(output[0], buffer.data(), buffer.size())) > 0;) {
        run.out.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The time therefore spans spawning, reading all output and reaping.
    run.elapsed = Clock::now() - from;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}
