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
    if (!jg.OpenTempFile(file) || jg.IndicatedPoints().size() < 2) {
        std::fprintf(stderr, "jww-move: needs a selection and indicated points 1 and 2\n");
        return 1;
    }
    const TJwwIndPoint& from = jg.IndicatedPoints()[0];
    const TJwwIndPoint& to = jg.IndicatedPoints()[1];
    JwwTransformAll(jg, TJwwTransform::Move(to.x - from.x, to.y - from.y));

    // Every entity with its own attributes (16 and -1 keep them).
    jg.S_Init();
    jg.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    return jg.SaveTempFile(file) ? 0 : 1;
}
