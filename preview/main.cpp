// jww-preview: draws what an exchange file holds as an SVG picture, and with
// --after what a tool wrote back on top of it.
//
//   jww-preview [--timings] [-o OUT.svg] [--after FILE2] [FILE]
//
// FILE defaults to JWC_TEMP.TXT beside the executable; OUT to FILE with the
// extension .svg. A file that cannot be read ends the run with status 1 and
// writes no picture. --timings prints the time of reading and of drawing on
// standard error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "CommandTexts.h"
#include "Console.h"
#include "JwwGaibu.h"
#include "KitMessages.h"
#include "Picture.h"
#include "StepClock.h"
#include "SvgOut.h"

namespace fs = std::filesystem;
namespace m = kit::messages;

namespace {

int Usage()
{
    kit::Put(stderr, kit::Text(m::kPreviewUsage));
    return 2;
}

// Names go through the library's path text, which takes any name; bytes
// that are no text show as U+FFFD.
void Fail(const TJwwMessage& what, const fs::path& p, std::string_view why = {})
{
    kit::Put(stderr, kit::Text(what, {TextToUtf8(PathToText(p)), why}) + "\n");
}

// Reads p into jg; says why not on standard error.
bool Read(TJGdata& jg, const fs::path& p, TJwwReadParts parts)
{
    if (jg.OpenTempFile(p, parts))
        return true;
    Fail(m::kPreviewCannotRead, p, FileErrorText(jg.LastFileError(), kit::Language()));
    return false;
}

bool Write(const fs::path& out, const jwwpreview::TSource& before, const jwwpreview::TSource* after)
{
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        Fail(m::kPreviewCannotCreate, out);
        return false;
    }
    jwwpreview::TSvgOut svg(file);
    jwwpreview::WritePicture(svg, before, after);
    const bool written = svg.Flush() && file.flush().good();
    file.close();
    if (!written || file.fail()) {
        std::error_code ec;
        fs::remove(out, ec);
        Fail(m::kPreviewWriteFailed, out);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool timings = false;
    fs::path in;
    fs::path out;
    fs::path second;
    const std::vector<fs::path> args = ToolArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const fs::path& arg = args[i];
        if (IsOption(arg, "--timings"))
            timings = true;
        else if (IsOption(arg, "-o") && i + 1 < args.size())
            out = args[++i];
        else if (IsOption(arg, "--after") && i + 1 < args.size())
            second = args[++i];
        else if (!arg.empty() && arg.native().front() != '-' && in.empty())
            in = arg;
        else
            return Usage();
    }
    if (in.empty())
        in = ExeFolder() / "JWC_TEMP.TXT";
    if (out.empty())
        out = fs::path(in).replace_extension(".svg");
    std::error_code ec;
    if (fs::equivalent(in, out, ec) || (!second.empty() && fs::equivalent(second, out, ec))) {
        Fail(m::kPreviewInput, out);
        return 2;
    }

    StepClock clock;
    TJGdata before;
    if (!Read(before, in, TJwwReadParts::All))
        return 1;
    // What a tool wrote back is a command file: its texts take two lines.
    TJGdata after;
    if (!second.empty()) {
        if (!Read(after, second, TJwwReadParts::Commands))
            return 1;
        jwwpreview::SizeCommandTexts(after, before);
    }
    const double read = clock.Lap();

    const jwwpreview::TSource a{before, PathToText(in.filename())};
    const jwwpreview::TSource b{after, PathToText(second.filename())};
    if (!Write(out, a, second.empty() ? nullptr : &b))
        return 1;
    if (timings) {
        const std::string draw = Ms(clock.Lap());
        std::fprintf(stderr, "entities %d read %s ms draw %s ms\n", static_cast<int>(before.EntN + after.EntN),
                     Ms(read).c_str(), draw.c_str());
    }
    return 0;
}
