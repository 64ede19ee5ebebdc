// What the command-line programs built on the library share: their
// arguments as paths, and the time of each step for --timings.
#pragma once

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "JwwTool.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#endif

// The arguments after the program's name. On Windows they come from the wide
// command line, since the narrow argv holds only what the ANSI code page can
// spell; elsewhere they are the bytes as given, whatever their encoding.
inline std::vector<std::filesystem::path> ToolArguments(int argc, char** argv)
{
    std::vector<std::filesystem::path> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < n; ++i)
        args.emplace_back(wide[i]);
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
#endif
    return args;
}

// Whether an argument is the option spelt as given (ASCII).
inline bool IsOption(const std::filesystem::path& arg, const char* option)
{
    return arg.native() == std::filesystem::path(option).native();
}

// An argument for a message: UTF-8 on Windows, elsewhere the bytes as given.
inline std::string ArgumentText(const std::filesystem::path& arg)
{
#ifdef _WIN32
    const std::wstring& w = arg.native();
    return TextToUtf8(std::u16string(w.begin(), w.end()));
#else
    return arg.native();
#endif
}

// Milliseconds since the last call, for --timings.
class StepClock {
public:
    double Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> step = now - last_;
        last_ = now;
        return step.count();
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Milliseconds with three decimals, the full stop whatever the locale.
inline std::string Ms(double ms)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), ms,
                                      std::chars_format::fixed, 3);
    return std::string(buffer.data(), result.ptr);
}
