// How jww-run starts a tool, by its kind: a native executable as it is, a
// .exe off Windows under Wine (the Japanese locale, a virtual display for a
// GUI program), a script by its interpreter.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

struct TToolCommand {
    std::vector<std::filesystem::path> argv;              // the command line
    std::vector<std::pair<std::string, std::string>> env; // set for it
    std::vector<std::filesystem::path> before;            // run first and waited for, when not empty
    std::string how;                                      // in words: "native", "under Wine ..."
    std::string error;                                    // why it cannot be started at all
    std::filesystem::path exitCodeFile;                   // under Wine: where the launcher writes the whole exit code
};

// The launcher a .exe runs through under Wine, beside jww-run: it reads the
// tool's whole exit code, of which Wine hands back the low byte only.
inline constexpr const char* kWineLauncher = "jww-run-launcher.exe";

// The command of tool (already beside the exchange file) with args;
// interpreter, when not empty, runs it as a script ("awk -f") with the
// exchange file's path last.
TToolCommand ToolCommand(const std::filesystem::path& tool, const std::vector<std::filesystem::path>& args,
                         const std::filesystem::path& interpreter, const std::filesystem::path& exchange);

// The words of s between separators; empty words are dropped. Of any
// character type, for the wide names of Windows.
template <class TChar>
std::vector<std::basic_string<TChar>> WordsOf(std::basic_string_view<TChar> s, TChar separator)
{
    std::vector<std::basic_string<TChar>> out;
    size_t at = 0;
    while (at < s.size()) {
        const size_t end = std::min(s.find(separator, at), s.size());
        if (end > at)
            out.emplace_back(s.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

inline std::vector<std::string> Words(std::string_view s, char separator)
{
    return WordsOf(s, separator);
}

// The full name of a program in PATH, or empty.
std::filesystem::path FindInPath(const std::filesystem::path& name);

} // namespace kit
