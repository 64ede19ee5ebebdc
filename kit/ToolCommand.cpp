// How jww-run starts a tool: as it is, under Wine for a Windows program off
// Windows, or by its interpreter for a script.
#include "ToolCommand.h"

#include "Arguments.h"
#include "JwwTool.h"
#include "KitMessages.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace kit {

namespace {

#ifndef _WIN32
bool EndsWithExe(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".exe";
}

// The subsystem field of a PE file: 2 is a GUI program.
bool IsGuiProgram(const fs::path& exe)
{
    // The header is in the first kilobytes.
    std::ifstream in(exe, std::ios::binary);
    std::string b(4096, '\0');
    in.read(b.data(), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<size_t>(in.gcount()));
    if (b.size() < 0x40)
        return false;
    const auto at = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
    const size_t pe = size_t{at(0x3C)} | size_t{at(0x3D)} << 8 | size_t{at(0x3E)} << 16;
    return pe + 0x5E <= b.size() && b.compare(pe, 4, std::string("PE\0\0", 4)) == 0 && at(pe + 0x5C) == 2;
}
#endif

} // namespace

fs::path FindInPath(const fs::path& name)
{
    using TChar = fs::path::value_type;
#ifdef _WIN32
    const wchar_t* path = _wgetenv(L"PATH");
    constexpr TChar kSeparator = L';';
#else
    const char* path = std::getenv("PATH");
    constexpr TChar kSeparator = ':';
#endif
    const std::basic_string_view<TChar> dirs = path != nullptr ? path : std::basic_string_view<TChar>();
    for (const auto& dir : WordsOf(dirs, kSeparator)) {
        const fs::path p = fs::path(dir) / name;
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p;
    }
    return {};
}

TToolCommand ToolCommand(const fs::path& tool, const std::vector<fs::path>& args, const fs::path& interpreter,
                         const fs::path& exchange)
{
    TToolCommand c;
    if (!interpreter.empty()) {
        // A script takes the exchange file's path last, as the host's scripts are run.
        for (const auto& word : WordsOf(std::basic_string_view<fs::path::value_type>(interpreter.native()),
                                        fs::path::value_type(' ')))
            c.argv.emplace_back(word);
        c.argv.push_back(tool);
        c.argv.insert(c.argv.end(), args.begin(), args.end());
        c.argv.push_back(exchange);
        c.how = Text(messages::kHowScript, {ArgumentText(interpreter)});
        return c;
    }
#ifndef _WIN32
    if (EndsWithExe(tool)) {
        fs::path wine = FindInPath("wine64");
        if (wine.empty())
            wine = FindInPath("wine");
        if (wine.empty()) {
            c.error = Text(messages::kNeedsWine);
            return c;
        }
        const bool gui = IsGuiProgram(tool);
        const fs::path xvfb = FindInPath("xvfb-run");
        if (gui && !xvfb.empty())
            c.argv = {xvfb, "-a"};
        c.argv.push_back(wine);
        std::error_code ec;
        const fs::path launcher = ExeFolder() / kWineLauncher;
        const bool launched = fs::is_regular_file(launcher, ec);
        if (launched) {
            // It writes the code into the scratch folder, by the name Wine
            // gives the folder on its drive Z:, the file system's root.
            c.argv.push_back(launcher);
            c.exitCodeFile = exchange.parent_path().parent_path() / "exit-code.txt";
            std::string windowsName = "Z:" + c.exitCodeFile.string();
            std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
            c.env.emplace_back("M284_LAUNCH_RESULT", windowsName);
        }
        c.argv.push_back(tool);
        c.argv.insert(c.argv.end(), args.begin(), args.end());
        // Code page 932 needs the Japanese locale; a prefix of our own, as the
        // tests use; no debugger waiting on a crash.
        const char* prefix = std::getenv("WINEPREFIX");
        const char* tmp = std::getenv("TMPDIR");
        c.env.insert(c.env.end(), {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}, {"WINEDEBUG", "-all"},
                 {"WINEDLLOVERRIDES", "mscoree,mshtml=;winedbg.exe=d"},
                 {"WINEPREFIX", prefix && *prefix ? prefix
                                                  : std::string(tmp && *tmp ? tmp : "/tmp") + "/m284-wineprefix-"
                                                        + std::to_string(::getuid())}});
        // A Wine server still up from a run without a display would keep a
        // GUI program from the virtual one: let it end first.
        const fs::path server = FindInPath("wineserver");
        if (gui && !server.empty())
            c.before = {server, "-w"};
        c.how = Text(!gui ? messages::kHowWine : xvfb.empty() ? messages::kHowWineGuiBare : messages::kHowWineGui);
        if (!launched)
            c.how = Text(messages::kHowNoLauncher, {c.how, kWineLauncher});
        return c;
    }
#endif
    c.argv = {tool};
    c.argv.insert(c.argv.end(), args.begin(), args.end());
    c.how = Text(messages::kHowNative);
    return c;
}

} // namespace kit
