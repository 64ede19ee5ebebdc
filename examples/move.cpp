// jww-move: the selection moved by the vector from indicated point 1 to
// indicated point 2. Every entity of every kind is moved in memory, each
// with its own attributes, a polyline kept as one, and written back for the
// host to draw.
#include <cstdio>
#include <filesystem>

#include "JwwGaibu.h"
#include "JwwGeometry.h"

int main()
{
    const std::filesystem::path file = ExeFolder() / "JWC_TEMP.TXT";
    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "jww-move: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    // Without the vector the run is not accepted: the host's file stays.
    if (jg.IndicatedPoints().size() < 2) {
        std::fprintf(stderr, "jww-move: needs indicated points 1 and 2; nothing moved\n");
        return 0;
    }
    const TJwwIndPoint& from = jg.IndicatedPoints()[0];
    const TJwwIndPoint& to = jg.IndicatedPoints()[1];
    JwwTransformAll(jg, TJwwTransform::Move(to.x - from.x, to.y - from.y));

    // Every entity with its own attributes (16 and -1 keep them).
    jg.S_Init();
    jg.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    if (!jg.SaveTempFile(file)) {
        std::fprintf(stderr, "jww-move: %s\n", FileErrorText(jg.LastFileError()));
        return 1;
    }
    return 0;
}
