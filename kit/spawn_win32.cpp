// CreateProcessW inside a job object that no process may leave, so that a
// tool and whatever it starts, detached or not, are stopped together: when
// its time runs out, when jww-run is told to stop, and when the tool itself
// ends and leaves something running.
#include "Spawn.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "JwwTool.h"

namespace kit {

namespace {

volatile LONG gStop = 0;

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    // Ctrl+C and Ctrl+Break as SIGINT, closing the console as SIGTERM.
    InterlockedExchange(&gStop, event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 2 : 15);
    return TRUE;
}

std::wstring Wide(const std::string& utf8)
{
    const std::u16string t = Utf8ToText(utf8);
    return std::wstring(t.begin(), t.end());
}

// One argument as the C runtime's parser reads it back: quoted when empty or
// holding a blank or a quote; backslashes doubled only before a quote.
std::wstring Quote(const std::wstring& a)
{
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return a;
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

HANDLE OpenOutput(const std::filesystem::path& p)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The processes of the job still running.
DWORD ActiveProcesses(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
        return 0;
    return info.ActiveProcesses;
}

} // namespace

void HoldDescendants()
{
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopSignal()
{
    return static_cast<int>(InterlockedCompareExchange(&gStop, 0, 0));
}

TSpawnResult SpawnAndWait(const TSpawnRequest& r)
{
    TSpawnResult result;
    for (const auto& [k, v] : r.env)
        SetEnvironmentVariableW(Wide(k).c_str(), Wide(v).c_str());
    std::wstring line;
    for (const std::filesystem::path& a : r.argv)
        line += (line.empty() ? L"" : L" ") + Quote(a.native());
    HANDLE out = OpenOutput(r.out);
    HANDLE err = OpenOutput(r.err);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    // A crash ends the tool with its exception code instead of waiting on a
    // dialog or a debugger; the child inherits the mode.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    PROCESS_INFORMATION pi{};
    // No process leaves the job (breaking away is not allowed), and closing
    // it stops what is left, also if jww-run itself is ended.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    const auto start = std::chrono::steady_clock::now();
    const std::wstring folder = r.folder.wstring();
    const BOOL ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                   folder.c_str(), &si, &pi);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!ok) {
        result.error = "cannot start the program (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(job);
        return result;
    }
    result.started = true;
    AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    const auto deadline = start + std::chrono::duration<double>(r.timeoutSeconds);
    for (;;) {
        if (WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0)
            break;
        if (StopSignal() != 0) {
            result.stoppedBy = StopSignal();
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            break;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ended = !result.timedOut && result.stoppedBy == 0;
    // What is left in the job, but the tool itself, was left running.
    const DWORD left = ActiveProcesses(job);
    result.leftRunning = left > (ended ? 0u : 1u) ? left - (ended ? 0u : 1u) : 0u;
    TerminateJobObject(job, 1);
    WaitForSingleObject(pi.hProcess, INFINITE);
    // The job's last process gone: nothing of the run can write any more.
    for (int k = 0; k < 2000 && ActiveProcesses(job) > 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result.exitCode = ended ? code : 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(job);
    return result;
}

} // namespace kit
