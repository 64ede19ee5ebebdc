// A tool that goes wrong on purpose, one way per argument, for jww-run's
// tests: crash, hang, cwd (writes its file into the current folder instead
// of beside itself), nosave (writes nothing back), malformed (writes a line
// the host cannot read), delete (leaves no file), args (prints the
// arguments after it, one a line in brackets, and saves).
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Arguments.h"
#include "JwwGaibu.h"

int main(int argc, char** argv)
{
    const std::string_view how = argc > 1 ? argv[1] : "";
    const std::filesystem::path beside = ExeFolder() / "JWC_TEMP.TXT";
    TJGdata jg;
    jg.OpenTempFile(beside);
    jg.S_Init();
    jg.S_Line(0, 0, 100, 0);
    if (how == "crash") {
#ifdef _WIN32
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
        // The sanitizers take SIGSEGV and exit; SIGABRT they let through.
        std::abort();
#endif
    } else if (how == "hang") {
        std::this_thread::sleep_for(std::chrono::hours(1));
    } else if (how == "cwd") {
        jg.SaveTempFile(std::filesystem::path("JWC_TEMP.TXT"));
    } else if (how == "malformed") {
        jg.SendMem(u"lc5.5");
        jg.SaveTempFile(beside);
    } else if (how == "delete") {
        std::filesystem::remove(beside);
    } else if (how == "args") {
        // As the tool received them, whatever jww-run had to quote.
        const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
        for (size_t i = 1; i < args.size(); ++i)
            std::printf("[%s]\n", ArgumentText(args[i]).c_str());
        jg.SaveTempFile(beside);
    } else if (how != "nosave") {
        jg.SaveTempFile(beside);
    }
    return 0;
}
