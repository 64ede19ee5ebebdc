// Starting a program and waiting for it, the one service of the system that
// jww-run needs beyond the library's: one backend per platform. Whatever
// the program starts is held with it (as a subreaper's descendants on
// Linux, in a job object on Windows) and stopped when it ends, so that
// nothing of the run outlives the wait.
#pragma once

#include <cstdint>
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
    int stoppedBy = 0;        // jww-run itself was told to stop by this signal: the program was stopped
    bool signalled = false;   // ended by a signal (POSIX)
    int signal = 0;
    uint32_t exitCode = 0;    // the exit status (on Windows the whole exit code)
    size_t leftRunning = 0;   // processes it started that still ran when it ended, stopped then
    double seconds = 0;       // from the start to its end
};

// Makes SIGINT, SIGTERM and SIGHUP (Ctrl+C on Windows) stop the program
// being waited for instead of jww-run, so that it can clean up; and, on
// Linux, makes jww-run the reaper of what the program starts and leaves.
void HoldDescendants();

// The signal that asked jww-run to stop, or 0.
int StopSignal();

// Starts the program (in a process group of its own; a job on Windows) and
// waits for it, its time to run out or jww-run to be told to stop; then
// stops everything it started that still runs, and waits for that too.
TSpawnResult SpawnAndWait(const TSpawnRequest& r);

} // namespace kit
