// A tool that goes wrong on purpose, one way per argument, for jww-run's
// tests: crash (an exception or abort), null (dereferences NULL), overflow
// (overflows its stack), abort, return5, failedsave (says its save failed
// and returns 1, the file left as the host wrote it), hang, cwd (writes its
// file into the current folder instead of beside itself), nosave (writes
// nothing back), malformed (writes a line the host cannot read), delete
// (leaves no file), directory, fifo, socket (leave one in the file's place),
// link, linkdir (leave a link to a command file, or to a folder, outside the
// tool's folder), detach PIDFILE (leaves a detached process behind that
// would write the file after the tool ended; its id in PIDFILE), work
// (waits for a child that adds a line to the file), flood (prints 16 MB on
// each output and writes 32 MB of faulty lines), args (prints the
// arguments after it, one a line in brackets, and saves).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Arguments.h"
#include "JwwGaibu.h"

namespace fs = std::filesystem;

namespace {

// A member of a NULL pointer: in the page at address 0 that no program
// maps (not the null pointer itself, which the sanitizers' own check takes).
const volatile uintptr_t gNullMember = 16;
volatile bool gDeeper = true;

int Deep(int n)
{
    volatile char pad[4096];
    pad[0] = static_cast<char>(n);
    return gDeeper ? Deep(n + 1) + pad[0] : 0;
}

// Adds a line to the exchange file, as a process the tool left would.
void Append(const fs::path& file, const char* line)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << line << "\r\n";
}

// The process left behind: once the tool has ended, it writes the file
// again and again.
[[noreturn]] void Linger(const fs::path& file)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (;;) {
        Append(file, "lc9");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

#ifdef _WIN32
// This program again, with one argument, detached from the console and as
// far from the job as it will let it go.
bool StartSelf(const wchar_t* how, bool detached, HANDLE* process)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + how;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const DWORD flags = detached ? DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP : 0;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags | CREATE_BREAKAWAY_FROM_JOB, nullptr,
                        nullptr, &si, &pi)
        && !CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    *process = pi.hProcess;
    return true;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    const std::string_view how = argc > 1 ? argv[1] : "";
    const fs::path beside = ExeFolder() / "JWC_TEMP.TXT";
    if (how == "lingering")
        Linger(beside);
    if (how == "child") {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Append(beside, "lc3");
        return 0;
    }
    TJGdata jg;
    jg.OpenTempFile(beside);
    jg.S_Init();
    jg.S_Line(0, 0, 100, 0);
    if (how == "crash") {
#ifdef _WIN32
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
        // The sanitizers take SIGSEGV and exit; SIGABRT they let through.
        std::abort();
#endif
    } else if (how == "null") {
        jg.SaveTempFile(beside);
        *reinterpret_cast<volatile int*>(gNullMember) = 1;
    } else if (how == "overflow") {
        return Deep(0);
    } else if (how == "abort") {
        jg.SaveTempFile(beside);
        std::abort();
    } else if (how == "return5") {
        return 5;
    } else if (how == "failedsave") {
        std::fputs("cannot save JWC_TEMP.TXT: read-only file system\n", stderr);
        return 1;
    } else if (how == "hang") {
        std::this_thread::sleep_for(std::chrono::hours(1));
    } else if (how == "cwd") {
        jg.SaveTempFile(fs::path("JWC_TEMP.TXT"));
    } else if (how == "malformed") {
        jg.SendMem(u"lc5.5");
        jg.SaveTempFile(beside);
    } else if (how == "delete") {
        fs::remove(beside);
    } else if (how == "directory") {
        fs::remove(beside);
        fs::create_directory(beside);
#ifndef _WIN32
    } else if (how == "fifo") {
        fs::remove(beside);
        mkfifo(beside.c_str(), 0644);
    } else if (how == "socket") {
        fs::remove(beside);
        // By its short name: a socket's path is short.
        fs::current_path(ExeFolder());
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "JWC_TEMP.TXT");
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    } else if (how == "link" || how == "linkdir") {
        const fs::path outside = ExeFolder().parent_path() / "outside.txt";
        jg.SaveTempFile(outside);
        fs::remove(beside);
        fs::create_symlink(how == "link" ? outside : ExeFolder().parent_path(), beside);
#endif
    } else if (how == "detach") {
        jg.SaveTempFile(beside);
        const std::string pidFile = argc > 2 ? argv[2] : "";
#ifdef _WIN32
        HANDLE lingering = nullptr;
        if (!StartSelf(L"lingering", true, &lingering))
            return 9;
        std::ofstream(pidFile) << GetProcessId(lingering) << "\n";
#else
        // Out of its process group and session, twice forked: an orphan.
        if (fork() == 0) {
            setsid();
            if (fork() == 0) {
                std::ofstream(pidFile + ".new") << getpid() << "\n";
                fs::rename(pidFile + ".new", pidFile);
                Linger(beside);
            }
            _exit(0);
        }
        while (!fs::exists(pidFile))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
#endif
    } else if (how == "work") {
        jg.SaveTempFile(beside);
#ifdef _WIN32
        HANDLE child = nullptr;
        if (!StartSelf(L"child", false, &child))
            return 9;
        WaitForSingleObject(child, INFINITE);
#else
        const pid_t child = fork();
        if (child == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            Append(beside, "lc3");
            _exit(0);
        }
        waitpid(child, nullptr, 0);
#endif
    } else if (how == "flood") {
        const std::string out(1 << 20, 'o');
        for (int k = 0; k < 16; ++k) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fwrite(out.data(), 1, out.size(), stderr);
        }
        std::string lines;
        for (int k = 0; k < (1 << 18); ++k)
            lines += "lgZ\n";
        std::ofstream file(beside, std::ios::binary);
        for (int k = 0; k < 32; ++k)
            file << lines;
    } else if (how == "args") {
        // As the tool received them, whatever jww-run had to quote.
        const std::vector<fs::path> args = ToolArguments(argc, argv);
        for (size_t i = 1; i < args.size(); ++i)
            std::printf("[%s]\n", ArgumentText(args[i]).c_str());
        jg.SaveTempFile(beside);
    } else if (how != "nosave") {
        jg.SaveTempFile(beside);
    }
    return 0;
}
