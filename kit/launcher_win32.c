/* jww-run-launcher.exe: runs inside Wine for the native jww-run, which
 * starts a Windows tool through it. Wine hands a Linux parent only the low
 * byte of a process's exit code; this program starts the rest of its own
 * command line as it stands, in a job object no process may leave, waits for
 * it and writes its whole exit code, and how many processes it left running
 * (stopped then), to the file named by M284_LAUNCH_RESULT:
 * "<exit code in hexadecimal> <processes left>". */
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

/* The command line after the program's own name, which the system quotes
 * as a whole or ends at the first blank. */
static wchar_t* Rest(wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

static DWORD Active(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info;
    ZeroMemory(&info, sizeof info);
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, NULL))
        return 0;
    return info.ActiveProcesses;
}

int wmain(void)
{
    wchar_t* command = Rest(GetCommandLineW());
    const wchar_t* result = _wgetenv(L"M284_LAUNCH_RESULT");
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
    HANDLE job = CreateJobObjectW(NULL, NULL);
    DWORD code = 0, left = 0;
    int k;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    ZeroMemory(&limits, sizeof limits);
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (*command == L'\0' || !CreateProcessW(NULL, command, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &si, &pi)) {
        fwprintf(stderr, L"jww-run-launcher: cannot start the tool (error %lu)\n", GetLastError());
        return 127;
    }
    AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
    left = Active(job);
    TerminateJobObject(job, 1);
    for (k = 0; k < 2000 && Active(job) > 0; ++k)
        Sleep(5);
    if (result != NULL) {
        FILE* f = _wfopen(result, L"w");
        if (f != NULL) {
            fprintf(f, "%lx %lu\n", (unsigned long)code, (unsigned long)left);
            fclose(f);
        }
    }
    return (int)(code & 0xFF);
}
