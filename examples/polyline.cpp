// jww-polyline: one polyline through the indicated points 1, 2, 3 ... in
// order, with the host's current attributes; "/C" as the first argument
// closes it back to point 1.
//
//   jww-polyline [/C]
#include <cstdio>
#include <filesystem>
#include <vector>

#include "JwwGaibu.h"

int main(int argc, char** argv)
{
    const std::filesystem::path file = ExeFolder() / "JWC_TEMP.TXT";
    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "jww-polyline: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    // Fewer than two points make no segment: the run is not accepted and the
    // host's file stays.
    if (jg.IndicatedPoints().size() < 2)
        return 0;
    // The arguments as typed, on Windows from the wide command line.
    const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
    const bool closed = !args.empty() && PathToText(args[0]) == u"/C";

    jg.S_Init();
    jg.S_CurAttr();

    // Collected first, then written as one block ("pl", segments, "#").
    const auto points = jg.IndicatedPoints();
    jg.S_PLineReset();
    for (size_t i = 1; i < points.size(); ++i)
        jg.S_PLineSet(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    // Two points closed would only draw their segment back again.
    if (closed && points.size() >= 3)
        jg.S_PLineSet(points.back().x, points.back().y, points.front().x, points.front().y);
    jg.S_PLine();

    if (!jg.SaveTempFile(file)) {
        std::fprintf(stderr, "jww-polyline: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    return 0;
}
