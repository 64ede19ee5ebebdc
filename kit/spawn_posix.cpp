// posix_spawn in a process group of the child's own; jww-run is the
// subreaper of what it starts, so that whatever left the group (setsid, a
// double fork, Wine's own detached processes) is still found among its
// descendants and stopped, and waited for, before the outcome is read.
#include "Spawn.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kit {

namespace {

volatile sig_atomic_t gStop = 0;

void OnStop(int sig)
{
    gStop = sig;
}

struct TProcess {
    pid_t parent = 0;
    bool alive = false; // neither a zombie nor dead
};

// Every process of the system by its id, from /proc/<pid>/stat.
std::map<pid_t, TProcess> Processes()
{
    std::map<pid_t, TProcess> out;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return out;
    while (const dirent* e = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        std::getline(in, stat);
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size())
            continue;
        const char state = stat[close + 2];
        out[static_cast<pid_t>(pid)] = {static_cast<pid_t>(std::atol(stat.c_str() + close + 4)), state != 'Z' && state != 'X'};
    }
    closedir(proc);
    return out;
}

// Wine's own processes, which serve every program of a prefix, whichever
// run started them: its server and its services. They are left to end as
// Wine ends them.
bool SharedWineProcess(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string arg0;
    std::getline(in, arg0, '\0');
    for (char& c : arg0)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view a = arg0;
    if (a.ends_with("/wineserver") || a.ends_with("/wineserver64") || a == "wineserver")
        return true;
    constexpr std::string_view kSystem = "c:\\windows\\system32\\";
    for (const char* service : {"services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe", "rpcss.exe",
                                "explorer.exe", "winemenubuilder.exe"})
        if (a.starts_with(kSystem) && a.substr(kSystem.size()) == service)
            return true;
    return false;
}

// A process of Wine's: its loader or its server. Between its fork and its
// exec a process Wine starts for itself looks like any other of them.
bool WineProcess(pid_t pid)
{
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename().string();
    return exe.starts_with("wine");
}

struct TDescendant {
    pid_t pid;
    bool wine;
};

// The live descendants of jww-run but Wine's shared processes (and what
// they started).
std::vector<TDescendant> RunningDescendants()
{
    const std::map<pid_t, TProcess> all = Processes();
    std::multimap<pid_t, pid_t> children;
    for (const auto& [pid, p] : all)
        children.emplace(p.parent, pid);
    std::vector<TDescendant> out;
    std::vector<pid_t> todo = {getpid()};
    while (!todo.empty()) {
        const pid_t parent = todo.back();
        todo.pop_back();
        const auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            const pid_t child = it->second;
            if (SharedWineProcess(child))
                continue;
            if (all.at(child).alive)
                out.push_back({child, WineProcess(child)});
            todo.push_back(child);
        }
    }
    return out;
}

// Reaps every child that has ended; the program's own status into status.
void ReapEnded(pid_t program, int& status, bool& programEnded)
{
    for (;;) {
        int s = 0;
        const pid_t done = waitpid(-1, &s, WNOHANG);
        if (done <= 0)
            return;
        if (done == program) {
            status = s;
            programEnded = true;
        }
    }
}

} // namespace

void HoldDescendants()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

int StopSignal()
{
    return gStop;
}

TSpawnResult SpawnAndWait(const TSpawnRequest& r)
{
    TSpawnResult result;
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const size_t eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : r.env)
        env[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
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
    posix_spawn_file_actions_addchdir_np(&actions, r.folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The program's signals as a shell's child has them, not jww-run's.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
    bool ended = false;
    for (;;) {
        ReapEnded(pid, status, ended);
        if (ended)
            break;
        if (gStop != 0) {
            result.stoppedBy = gStop;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The program itself, and its group, whatever it is.
    if (!ended) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    // Everything of the run that still runs is stopped, until nothing is
    // left (what forks while it is stopped is found the next time round);
    // the program itself, when it still runs, does not count. Wine's
    // processes are the launcher's to stop, by its job, through Wine's
    // server: stopped from here they could be the server or a service on
    // its way up, which other runs share. They are waited for, and stopped
    // only when they outstay a grace.
    const auto sweep = std::chrono::steady_clock::now();
    std::set<pid_t> stopped;
    for (;;) {
        const std::vector<TDescendant> running = RunningDescendants();
        if (running.empty())
            break;
        const bool graceOver = std::chrono::steady_clock::now() - sweep > std::chrono::seconds(5);
        for (const TDescendant& p : running) {
            if (p.wine && !graceOver && p.pid != pid)
                continue;
            kill(p.pid, SIGKILL);
            if (p.pid != pid)
                stopped.insert(p.pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ReapEnded(pid, status, ended);
    }
    if (!ended)
        waitpid(pid, &status, 0);
    ReapEnded(pid, status, ended);
    result.leftRunning = stopped.size();
    if (!result.timedOut && result.stoppedBy == 0) {
        if (WIFSIGNALED(status)) {
            result.signalled = true;
            result.signal = WTERMSIG(status);
        } else if (WIFEXITED(status)) {
            result.exitCode = static_cast<uint32_t>(WEXITSTATUS(status));
        }
    }
    return result;
}

} // namespace kit
