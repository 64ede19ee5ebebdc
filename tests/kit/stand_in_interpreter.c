/* A stand-in for a script's interpreter, for the launcher's test: writes
 * where it runs and every argument it got, one a line in UTF-8, to
 * launched.txt in its current folder, and ends with the status the script
 * names on its first line (the script is its first argument not an option). */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static void WriteUtf8(FILE* f, const wchar_t* s)
{
    char buf[8192];
    int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, buf, sizeof buf, NULL, NULL);
    if (n > 0)
        fwrite(buf, 1, (size_t)(n - 1), f);
    fputc('\n', f);
}

int wmain(int argc, wchar_t** argv)
{
    wchar_t cwd[32768];
    FILE* out = _wfopen(L"launched.txt", L"wb");
    int i, status = 0;
    if (out == NULL)
        return 120;
    GetCurrentDirectoryW(32768, cwd);
    WriteUtf8(out, cwd);
    for (i = 1; i < argc; ++i)
        WriteUtf8(out, argv[i]);
    fclose(out);
    for (i = 1; i < argc; ++i) {
        if (argv[i][0] != L'-') {
            FILE* script = _wfopen(argv[i], L"rb");
            if (script != NULL) {
                if (fscanf(script, "%d", &status) != 1)
                    status = 121;
                fclose(script);
            }
            break;
        }
    }
    return status;
}
