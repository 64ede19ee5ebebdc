// jww-circles: a circle and a text with its coordinates at every indicated
// point, drawn with the host's current attributes and text kind.
//
//   jww-circles [RADIUS]      (default 10, in the drawing's units; a RADIUS that
//                             is no positive number is refused)
#include <cstdio>
#include <filesystem>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"

int main(int argc, char** argv)
{
    const std::filesystem::path file = ExeFolder() / "JWC_TEMP.TXT";
    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "jww-circles: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    // Nowhere to draw: the run is not accepted and the host's file stays.
    if (jg.IndicatedPoints().empty())
        return 0;
    // The arguments as typed, on Windows from the wide command line.
    const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
    double r = 10.0;
    if (!args.empty() && (!TryToFloat(PathToText(args[0]), r) || !(r > 0.0))) {
        std::fprintf(stderr, "jww-circles: the radius is not a positive number\n");
        return 1;
    }

    // The first command of each kind always writes: the host's attributes.
    jg.S_Init();
    jg.S_CurAttr();
    jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 0);
    jg.S_Font(u""); // the host's current font

    for (const TJwwIndPoint& p : jg.IndicatedPoints()) {
        jg.S_Circle(p.x, p.y, r);
        // Beside the circle, written along the x axis (direction 1, 0).
        jg.S_Text(0, p.x + r, p.y + r, 1, 0, FloatStr(p.x) + u", " + FloatStr(p.y));
    }

    if (!jg.SaveTempFile(file)) {
        std::fprintf(stderr, "jww-circles: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    return 0;
}
