// Starting a program and waiting for it, the one service of the system that
// jww-run needs beyond the library's: one backend per platform.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kit {

struct TSpawnRequest {
    std::vector<std::filesystem::path> argv;                  // argv[0] is looked up in PATH when it has no folder; wide on Windows
    std::filesystem::path folder;                             // the current folder of the program
    std::vector<std::pair<std::string, std::string>> env;     // set on top of jww-run's own environment
    std::filesystem::path out;                                // standard output goes here
    std::filesystem::path err;                                // standard error goes here
    double timeoutSeconds = 60;
};

struct TSpawnResult {
    bool started = false;
    std::string error;        // why it could not be started
    bool timedOut = false;    // stopped when its time ran out
    bool crashed = false;     // ended by a signal (POSIX) or an exception code (Windows)
    int exitCode = 0;         // the exit status, or the signal's number when crashed
    double seconds = 0;       // from the start to its end
};

// Starts the program in a process group of its own (a job on Windows) and
// waits; when the time runs out it stops the group by its process id.
TSpawnResult SpawnAndWait(const TSpawnRequest& r);

} // namespace kit
