// The options of the project's own command-line programs: an argument
// matched against an option, and an argument shown in a message. The
// arguments themselves come from ToolArguments (JwwTool.h).
#pragma once

#include <filesystem>
#include <string>

#include "JwwTool.h"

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
