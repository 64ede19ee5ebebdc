// CreateProcessW inside a job object, so that a tool and whatever it starts
// are stopped together when the time runs out.
#include "Spawn.h"

#include <windows.h>

#include <chrono>

#include "JwwTool.h"

namespace kit {

namespace {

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

} // namespace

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
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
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
    const auto ms = static_cast<DWORD>(r.timeoutSeconds * 1000);
    if (WaitForSingleObject(pi.hProcess, ms) == WAIT_TIMEOUT) {
        result.timedOut = true;
        TerminateJobObject(job, 1);
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // An unhandled exception ends a process with its code: 0xC0000005 and the like.
    result.crashed = !result.timedOut && code >= 0xC0000000u;
    result.exitCode = static_cast<int>(code);
    TerminateJobObject(job, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(job);
    return result;
}

} // namespace kit
