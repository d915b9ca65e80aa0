// A whole program run for the mail benchmark: started, waited for, timed from the parent.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TChildRun {
    std::chrono::nanoseconds elapsed{};
    int exitStatus = -1;  // -1 when it could not be started or ended by a signal
    std::string out;      // standard output; standard error goes to /dev/null
};

// Runs argv[0] (looked up in PATH) with extra "NAME=VALUE" entries added to the environment
// and the names in unset taken out of it.
TChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::vector<std::string>& unset);
