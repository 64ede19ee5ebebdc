// ToolArguments on Windows: the wide command line. An object file of its own,
// so that only the programs that call it import shell32.
#include "JwwTool.h"

#include <memory>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

std::vector<std::filesystem::path> ToolArguments(int, char**)
{
    std::vector<std::filesystem::path> args;
    int n = 0;
    // The system allocated the list; it is freed however the copy ends.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &n), &LocalFree);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < n; ++i)
        args.emplace_back(wide.get()[i]);
    return args;
}
