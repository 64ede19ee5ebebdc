// posix_spawn in a process group of the child's own, so that a tool run
// through a wrapper (xvfb-run, wine) is stopped whole by the group's id.
#include "Spawn.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kit {

// Polls the child rather than blocking on it, so that one loop can watch both for its end and for
// the deadline. A failed spawn returns before started is set, with the system's message in error.
TSpawnResult SpawnAndWait(const TSpawnRequest& r)
{
    TSpawnResult result;
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const size_t eq = kv.find('=');
        // The first '=' parts name from value, so A=b=c gives A the value b=c; an entry without
        // one is dropped.
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Requested variables go in last and so replace inherited ones of the same name; the parent's
    // own environment stays as it was.
    for (const auto& [k, v] : r.env)
        env[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    // These pointers lead into envText's strings, so they are taken once that vector has stopped
    // growing: a reallocation would leave them dangling.
    std::vector<char*> envp;
    for (std::string& s : envText)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args;
    for (const std::filesystem::path& a : r.argv)
        args.push_back(a.native());
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order they were added, so relative out and err paths are opened from the
    // parent's folder, before the child changes to its own.
    posix_spawn_file_actions_addchdir_np(&actions, r.folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id too, which is what lets kill(-pid) reach the
    // whole group.
    posix_spawnattr_setpgroup(&attr, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        result.error = std::strerror(rc);
        return result;
    }
    result.started = true;
    const auto deadline = start + std::chrono::duration<double>(r.timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            result.error = std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            // The killed child must still be reaped or it stays a zombie; its status goes unread
            // after a timeout.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What the tool started and left behind in its group goes with it.
    if (!result.timedOut)
        kill(-pid, SIGKILL);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.timedOut) {
        // exitCode then holds the signal number: a tool ended by SIGKILL gives crashed and 9.
        if (WIFSIGNALED(status)) {
            result.crashed = true;
            result.exitCode = WTERMSIG(status);
        } else if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
    }
    return result;
}

} // namespace kit
