// jww-move: the selection moved by the vector from indicated point 1 to
// indicated point 2. The moved copy is built in memory with the A_ builders,
// each entity with its own attributes, and written back for the host to
// draw. Lines, circles, arcs, texts, points, marks, dimensions and corner
// solids are moved; a polyline comes back as its lines.
#include <cstdio>
#include <filesystem>

#include "JwwGaibu.h"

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
    const double dx = jg.IPoints[2].x - jg.IPoints[1].x;
    const double dy = jg.IPoints[2].y - jg.IPoints[1].y;

    // What the builders and the write-back take from the host's file.
    TJGdata moved;
    moved.MojiCode = jg.MojiCode;
    moved.WidF = jg.WidF;
    moved.CurLGrp = jg.CurLGrp;
    moved.CurLay = jg.CurLay;
    moved.CurFont = jg.CurFont;
    moved.Mojisyu = jg.Mojisyu;
    // The attributes of the next entity built (and a solid's colour value),
    // then the object to build it in.
    const auto with = [&moved](const TJwwEntAttr& a, int32_t solidColour = 0) -> TJGdata& {
        moved.A_LGrp(a.LGrp);
        moved.A_Lay(a.Lay);
        moved.A_Col(a.Col, 0);
        moved.A_PCol(a.Col, 0);
        moved.A_Ltp(a.Ltp, 0);
        moved.A_Wid(a.Wid);
        moved.A_Attr(a.Attr);
        moved.A_SCol(solidColour);
        return moved;
    };
    const auto withText = [&](const TJwwEntAttr& a, const TJwwEntText& t) -> TJGdata& {
        with(a).A_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
        moved.A_Mbs(t.cc);
        moved.A_Font(t.fo);
        return moved;
    };

    for (const TJwwEntLine& l : jg.Lines())
        with(l.att).A_Line(l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy);
    for (const TJwwEntCircle& c : jg.Circles())
        with(c.att).A_Circle(c.cx + dx, c.cy + dy, c.cr);
    for (const TJwwEntArc& a : jg.Arcs())
        with(a.att).A_Arc(a.cx + dx, a.cy + dy, a.cr, a.sa, a.ea, a.he, a.ka);
    // A text's second point is its direction: it does not move.
    for (const TJwwEntText& t : jg.Texts())
        withText(t.att, t).A_Text(t.no, t.x1 + dx, t.y1 + dy, t.x2, t.y2, t.st);
    for (const TJwwEntPnt& p : jg.Points())
        with(p.att).A_Ten(p.px + dx, p.py + dy);
    for (const TJwwEntMark& m : jg.Marks())
        with(m.att).A_Mark(m.px + dx, m.py + dy, m.bai, m.ang, m.cod);
    for (const TJwwEntDim& d : jg.Dims())
        withText(d.lin.att, d.txt).A_Dim(d.lin.x1 + dx, d.lin.y1 + dy, d.lin.x2 + dx, d.lin.y2 + dy,
                                         d.txt.x1 + dx, d.txt.y1 + dy, d.txt.x2, d.txt.y2, d.txt.st);
    for (const TJwwEntSld2& s : jg.Solids2())
        with(s.att, s.Color).A_Solid2(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy);
    for (const TJwwEntSld3& s : jg.Solids3())
        with(s.att, s.Color).A_Solid3(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy, s.x3 + dx, s.y3 + dy);
    for (const TJwwEntSld4& s : jg.Solids4())
        with(s.att, s.Color).A_Solid4(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy,
                                           s.x3 + dx, s.y3 + dy, s.x4 + dx, s.y4 + dy);

    // Every entity with its own attributes (16 and -1 keep them).
    moved.S_Init();
    moved.S_EntAll(16, 16, -1, -1, -1, -1, -1, 0);
    if (!moved.SaveTempFile(file)) {
        std::fprintf(stderr, "jww-move: %s\n", FileErrorText(moved.LastFileError()));
        return 1;
    }
    return 0;
}
