// A helper program the tests run beside them (an X server, a window manager): its output goes
// to /dev/null so ctest waits on nothing, and it is stopped by its PID.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TChildProcess {
  public:
    // Starts program (looked up in PATH) with arguments. environment adds to or replaces the
    // test's own variables. keptDescriptor (when not -1) stays open in the program.
    TChildProcess(const std::vector<std::string>& command,
                  const std::map<std::string, std::string>& environment = {},
                  int keptDescriptor = -1);
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    ~TChildProcess();

    // Waits at most timeout for the program to end by itself; true when it exited with 0. One
    // still running then is stopped.
    bool Succeeds(std::chrono::milliseconds timeout);

    // SIGTERM, then SIGKILL if it has not ended after a while; returns once it has ended.
    void Stop();

  private:
    // The program's wait status once it has ended within timeout; nothing while it runs on.
    std::optional<int> EndWithin(std::chrono::milliseconds timeout) const;

    pid_t FPid = -1;
};
