// How jww-run starts a tool, by its kind: a native executable as it is, a
// .exe off Windows under Wine (the Japanese locale, a virtual display for a
// GUI program), a script by its interpreter.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

struct TToolCommand {
    std::vector<std::string> argv;                        // the command line
    std::vector<std::pair<std::string, std::string>> env; // set for it
    std::vector<std::string> before;                      // run first and waited for, when not empty
    std::string how;                                      // in words: "native", "under Wine ..."
    std::string error;                                    // why it cannot be started at all
};

// The command of tool (already beside the exchange file) with args;
// interpreter, when not empty, runs it as a script ("awk -f") with the
// exchange file's path last.
TToolCommand ToolCommand(const std::filesystem::path& tool, const std::vector<std::string>& args,
                         const std::string& interpreter, const std::filesystem::path& exchange);

// The words of s between separators; empty words are dropped.
std::vector<std::string> Words(std::string_view s, char separator);

// The full name of a program in PATH, or empty.
std::string FindInPath(const std::string& name);

} // namespace kit
