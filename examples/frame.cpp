// jww-frame: a rectangle around each selected entity, or with /A one around
// the whole selection, drawn in the host's current attributes:
//   jww-frame [/A] [MARGIN]      (margin default 0, in the drawing's units)
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "JwwGaibu.h"
#include "JwwGeometry.h"
#include "MyFunc.h"

int main(int argc, char** argv)
{
    bool whole = false;
    double margin = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (const std::string_view arg = argv[i]; arg == "/A" || arg == "/a")
            whole = true;
        else
            margin = ToFloat(Utf8ToText(arg));
    }
    const std::filesystem::path file = ExeFolder() / "JWC_TEMP.TXT";
    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "jww-frame: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    // Nothing selected: the run is not accepted and the host's file stays.
    if (jg.Entities().empty())
        return 0;
    jg.S_Init();
    jg.S_CurAttr();
    // A box of no area (a point, a block, a level line) needs a margin.
    const auto frame = [&](const TJwwBox& b) {
        const double x0 = b.x0 - margin, y0 = b.y0 - margin;
        const double x1 = b.x1 + margin, y1 = b.y1 + margin;
        if (b.Empty() || x0 == x1 || y0 == y1)
            return;
        jg.S_PLineReset();
        jg.S_PLineSet(x0, y0, x1, y0);
        jg.S_PLineSet(x1, y0, x1, y1);
        jg.S_PLineSet(x1, y1, x0, y1);
        jg.S_PLineSet(x0, y1, x0, y0);
        jg.S_PLine();
    };
    if (whole)
        frame(JwwSelectionExtent(jg));
    else
        for (const TJwwEntNo& e : jg.Entities())
            frame(JwwEntityExtent(jg, e));
    if (jg.SaveTempFile(file))
        return 0;
    std::fprintf(stderr, "jww-frame: %s\n", FileErrorText(jg.LastFileError()));
    return 1;
}
