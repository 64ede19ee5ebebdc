// jww-reemit: reads an exchange file, writes every entity it holds back as
// drawing commands with the host's attributes, and saves the result in the
// same file, the way an external tool of the host does its run.
//
//   jww-reemit [--polylines] [--timings] [-o OUT] [FILE]
//
// FILE defaults to JWC_TEMP.TXT beside the executable. --polylines gathers
// the lines of each polyline into one block again (S_EntAllp instead of
// S_EntAll). -o writes the commands to OUT and leaves FILE as it was.
// --timings prints the time of each step on standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Arguments.h"
#include "JwwGaibu.h"
#include "StepClock.h"

namespace {

int Usage()
{
    std::fputs("usage: jww-reemit [--polylines] [--timings] [-o OUT] [FILE]\n", stderr);
    return 2;
}

// A file's name for a message, in UTF-8 whatever it is spelt in.
std::string Name(const std::filesystem::path& p)
{
    return TextToUtf8(PathToText(p));
}

} // namespace

int main(int argc, char** argv)
{
    bool polylines = false;
    bool timings = false;
    std::filesystem::path in;
    std::filesystem::path out;
    // Names as the user typed them, whatever the code page (ToolArguments).
    const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::filesystem::path& arg = args[i];
        if (IsOption(arg, "--polylines"))
            polylines = true;
        else if (IsOption(arg, "--timings"))
            timings = true;
        else if (IsOption(arg, "-o") && i + 1 < args.size())
            out = args[++i];
        else if (!arg.empty() && arg.native().front() != '-' && in.empty())
            in = arg;
        else
            return Usage();
    }
    if (in.empty())
        in = ExeFolder() / "JWC_TEMP.TXT";
    if (out.empty())
        out = in;

    StepClock clock;
    TJGdata jg;
    if (!jg.OpenTempFile(in)) {
        std::fprintf(stderr, "jww-reemit: cannot read %s: %s\n", Name(in).c_str(),
                     FileErrorText(jg.LastFileError()));
        return 1;
    }
    const double read = clock.Lap();

    // The first attribute command of each kind then always writes its line.
    jg.S_Init();
    // -1 keeps each entity's own attribute (layer group and layer: anything
    // outside 0..15); the solid colour argument is read only with colour 10.
    if (polylines)
        jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    else
        jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const double reemit = clock.Lap();

    if (!jg.SaveTempFile(out)) {
        std::fprintf(stderr, "jww-reemit: cannot write %s: %s\n", Name(out).c_str(),
                     FileErrorText(jg.LastFileError()));
        return 1;
    }
    if (timings) {
        const std::string write = Ms(clock.Lap());
        std::fprintf(stderr, "entities %d commands %d read %s ms reemit %s ms write %s ms\n",
                     static_cast<int>(jg.EntN), static_cast<int>(jg.t_MemN), Ms(read).c_str(),
                     Ms(reemit).c_str(), write.c_str());
    }
    return 0;
}
