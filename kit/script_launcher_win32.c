/* jww-script-launcher.exe: lets the host, which starts only executables, run
 * a script tool. Copied beside the script under the script's name (tool.exe
 * beside tool.py), it runs the script by its interpreter from its own folder,
 * with the arguments it was given, and ends with the script's status.
 *
 * The interpreter is the one line of tool.interpreter beside it, the start
 * of a command line (a path with blanks in double quotes, options after it:
 * "C:\Program Files\Python312\python.exe" or gawk -f); without that file it
 * is found on PATH by the script's extension. The script is the one file
 * tool.* beside it but the launcher and the interpreter file. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#define LAUNCHER L"jww-script-launcher"

/* The interpreters found on PATH, by the script's extension. */
static const struct {
    const wchar_t* ext;
    const wchar_t* exe;
    const wchar_t* options;
} kInterpreters[] = {
    {L".py", L"python.exe", L""},
    {L".pyw", L"pythonw.exe", L""},
    {L".awk", L"gawk.exe", L" -f"},
    {L".awk", L"awk.exe", L" -f"},
    {L".pl", L"perl.exe", L""},
    {L".rb", L"ruby.exe", L""},
    {L".js", L"node.exe", L""},
    {L".ps1", L"powershell.exe", L" -NoProfile -ExecutionPolicy Bypass -File"},
};

/* Everything it says, each message whole in English and in Japanese (the
 * user's interface language chooses); %ls is the name it is about. */
enum { kNoName, kNoFolder, kNoScript, kManyScripts, kNoMemory, kNoInterpreter, kCannotStart };
static const struct {
    const wchar_t* english;
    const wchar_t* japanese;
} kMessages[] = {
    {L"cannot tell its own name", L"自分の名前がわかりません"},
    {L"cannot tell its own folder", L"自分のフォルダーがわかりません"},
    {L"no script beside it named %ls", L"横に %ls という名前のスクリプトがありません"},
    {L"more than one script beside it named %ls", L"横に %ls という名前のスクリプトが二つ以上あります"},
    {L"out of memory", L"メモリーが足りません"},
    {L"no interpreter on PATH, and no one-line file, for %ls",
     L"%ls のインタープリターが PATH になく、1 行のファイルもありません"},
    {L"cannot start %ls", L"%ls を起動できません"},
};

/* Says the message on standard error: to a console in its characters, else
 * as UTF-8; ends with the status of a launch that could not be done. */
static int Fail(int message, const wchar_t* name)
{
    static wchar_t shown[4096], text[8192];
    const int japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    int n;
    /* A name is shown up to a few thousand characters: enough to know it. */
    wcsncpy(shown, name, 4095);
    shown[4095] = L'\0';
    n = swprintf(text, 8190, L"%ls: ", LAUNCHER);
    n += swprintf(text + n, (size_t)(8190 - n), japanese ? kMessages[message].japanese : kMessages[message].english,
                  shown);
    text[n++] = L'\n';
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, text, (DWORD)n, &written, NULL);
    } else {
        static char bytes[8192 * 3];
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, n, bytes, (int)sizeof bytes, NULL, NULL);
        WriteFile(err, bytes, (DWORD)(size > 0 ? size : 0), &written, NULL);
    }
    return 127;
}

/* A growing wide text. */
typedef struct {
    wchar_t* s;
    size_t n, cap;
} Text;

static int Add(Text* t, const wchar_t* s, size_t n)
{
    if (t->n + n + 1 > t->cap) {
        size_t cap = (t->n + n + 1) * 2;
        wchar_t* grown = (wchar_t*)realloc(t->s, cap * sizeof *grown);
        if (grown == NULL)
            return 0;
        t->s = grown;
        t->cap = cap;
    }
    memcpy(t->s + t->n, s, n * sizeof *s);
    t->n += n;
    t->s[t->n] = L'\0';
    return 1;
}

static int AddText(Text* t, const wchar_t* s)
{
    return Add(t, s, wcslen(s));
}

/* One argument as the C runtime's parser reads it back: in double quotes
 * when it is empty or holds a blank or a quote; a quote escaped with a
 * backslash, and the backslashes before a quote, or before the closing one,
 * doubled. */
static int AddArgument(Text* t, const wchar_t* a)
{
    const wchar_t* p;
    if (*a != L'\0' && wcspbrk(a, L" \t\n\v\"") == NULL)
        return AddText(t, a);
    if (!AddText(t, L"\""))
        return 0;
    for (p = a;; ++p) {
        size_t slashes = 0;
        while (*p == L'\\') {
            ++slashes;
            ++p;
        }
        if (*p == L'\0') {
            while (slashes-- > 0)
                if (!AddText(t, L"\\\\"))
                    return 0;
            break;
        }
        if (*p == L'"') {
            while (slashes-- > 0)
                if (!AddText(t, L"\\\\"))
                    return 0;
            if (!AddText(t, L"\\\""))
                return 0;
        } else {
            while (slashes-- > 0)
                if (!AddText(t, L"\\"))
                    return 0;
            if (!Add(t, p, 1))
                return 0;
        }
    }
    return AddText(t, L"\"");
}

/* The first line of the interpreter file, UTF-8 (a byte-order mark allowed),
 * without its line end and trailing blanks; NULL when there is no such file. */
static wchar_t* InterpreterLine(const wchar_t* path)
{
    char bytes[4096];
    DWORD got = 0;
    int n;
    wchar_t* line;
    char* start = bytes;
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return NULL;
    ReadFile(f, bytes, sizeof bytes - 1, &got, NULL);
    CloseHandle(f);
    bytes[got] = '\0';
    if (got >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB && (unsigned char)bytes[2] == 0xBF)
        start += 3;
    start[strcspn(start, "\r\n")] = '\0';
    n = MultiByteToWideChar(CP_UTF8, 0, start, -1, NULL, 0);
    line = (wchar_t*)calloc((size_t)(n > 0 ? n : 1), sizeof *line);
    if (line != NULL && n > 0)
        MultiByteToWideChar(CP_UTF8, 0, start, -1, line, n);
    if (line != NULL) {
        size_t k = wcslen(line);
        while (k > 0 && (line[k - 1] == L' ' || line[k - 1] == L'\t'))
            line[--k] = L'\0';
    }
    return line;
}

int wmain(int argc, wchar_t** argv)
{
    static wchar_t self[32768], folder[32768], pattern[32768], script[32768], found[32768];
    wchar_t *slash, *dot, *line;
    WIN32_FIND_DATAW fd;
    HANDLE search;
    Text command = {NULL, 0, 0};
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    DWORD length = GetModuleFileNameW(NULL, self, 32768), code = 0;
    size_t base;
    int scripts = 0, i;

    if (length == 0 || length >= 32768)
        return Fail(kNoName, L"");
    wcscpy(folder, self);
    slash = wcsrchr(folder, L'\\');
    if (slash == NULL)
        return Fail(kNoFolder, L"");
    *slash = L'\0';
    dot = wcsrchr(slash + 1, L'.');
    base = (size_t)((dot != NULL ? dot : slash + 1 + wcslen(slash + 1)) - folder);

    /* The script: the one file NAME.* but the launcher and the interpreter's. */
    swprintf(pattern, 32768, L"%.*ls.*", (int)base, self);
    search = FindFirstFileW(pattern, &fd);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const wchar_t* ext = wcsrchr(fd.cFileName, L'.');
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ext == NULL || _wcsicmp(ext, L".exe") == 0
                || _wcsicmp(ext, L".interpreter") == 0)
                continue;
            ++scripts;
            swprintf(script, 32768, L"%ls\\%ls", folder, fd.cFileName);
        } while (FindNextFileW(search, &fd));
        FindClose(search);
    }
    if (scripts != 1)
        return Fail(scripts == 0 ? kNoScript : kManyScripts, pattern);

    swprintf(pattern, 32768, L"%.*ls.interpreter", (int)base, self);
    line = InterpreterLine(pattern);
    if (line != NULL && *line != L'\0') {
        if (!AddText(&command, line))
            return Fail(kNoMemory, L"");
    } else {
        const wchar_t* ext = wcsrchr(script, L'.');
        size_t k;
        int ok = 0;
        for (k = 0; k < sizeof kInterpreters / sizeof kInterpreters[0] && !ok; ++k) {
            if (_wcsicmp(ext, kInterpreters[k].ext) != 0
                || SearchPathW(NULL, kInterpreters[k].exe, NULL, 32768, found, NULL) == 0)
                continue;
            ok = AddArgument(&command, found) && AddText(&command, kInterpreters[k].options);
        }
        if (!ok)
            return Fail(kNoInterpreter, script);
    }
    free(line);

    if (!AddText(&command, L" ") || !AddArgument(&command, script))
        return Fail(kNoMemory, L"");
    for (i = 1; i < argc; ++i)
        if (!AddText(&command, L" ") || !AddArgument(&command, argv[i]))
            return Fail(kNoMemory, L"");

    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessW(NULL, command.s, NULL, NULL, TRUE, 0, NULL, folder, &si, &pi))
        return Fail(kCannotStart, command.s);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    free(command.s);
    return (int)code;
}
