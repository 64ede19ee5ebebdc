// Point, mark, circle, arc, text, dimension and solid commands: each the
// record of its kind's row (SendShape), dropped when its shape is not drawn;
// the host draws the rest with the attributes written last.
#include "JwwGaibu.h"

#include <array>
#include <string_view>

#include "exchange/CommandLine.h"
#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/RecordKeys.h"
#include "MyFunc.h"

using namespace jwwgaibu;

void TJGdata::S_Ten(double x, double y)
{
    // The empty braces leave the record's attributes at zero; layer, colour and width go out as
    // commands of their own beforehand, as in S_EntPnt.
    SendShape<kPoint>(*this, {{}, x, y});
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod)
{
    SendShape<kMark>(*this, {{}, x, y, bai, ang, cod});
}

void TJGdata::S_Circle(double x, double y, double r)
{
    SendShape<kCircle>(*this, {{}, x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka)
{
    // The record is filled by position, and its doubles would swap without a compile error, so
    // this order has to follow the record's fields.
    SendShape<kArc>(*this, {{}, x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m)
{
    TJwwEntText rec{};
    rec.x1 = x1;
    rec.y1 = y1;
    rec.x2 = x2;
    rec.y2 = y2;
    // Flattened before the test, so that Kept judges the same string that is sent.
    rec.st = OneLine(m);
    if (!Kept<kText>(rec))
        return;
    // The key depends on no, so the record goes out through SendRecord and the Kept test is made
    // by hand above.
    SendRecord<kText>(*this, rec, TextKey(no));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m)
{
    const TJwwEntLine lin{{}, 0, lx1, ly1, lx2, ly2};
    TJwwEntText txt{};
    txt.x1 = tx1;
    txt.y1 = ty1;
    txt.x2 = tx2;
    txt.y2 = ty2;
    // Tested before the first write: a dimension is a start line, a line and a text, and leaving
    // later would strand part of it. The text's string is still empty here.
    if (!DimensionDrawable(lin, txt))
        return;
    SendLine(*this, kDim.start);
    SendRecord<kLine>(*this, lin);
    const std::u16string text = OneLine(m);
    // A blank text, including one re-emitted from a stored dimension, gives way to the length
    // measured between the line's ends.
    txt.st = IsBlank(text) ? MeasuredLength(lx1, ly1, lx2, ly2) : text;
    SendRecord<kText>(*this, txt, TextKey(kDim.textNo));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2)
{
    SendShape<kSolid2>(*this, {{}, 0, x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    SendShape<kSolid3>(*this, {{}, 0, x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4)
{
    const TJwwEntSld4 rec{{}, 0, x1, y1, x2, y2, x3, y3, x4, y4};
    if (!Kept<kSolid4>(rec))
        return;
    const auto triangle = [this](TCorner a, TCorner b, TCorner c) { S_Solid3(a.x, a.y, b.x, b.y, c.x, c.y); };
    // A true result means the triangles replaced the quadrilateral. Each passes S_Solid3's own
    // test, so the number of lines written per call varies.
    if (!ReduceSolid4({{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}}, triangle))
        SendRecord<kSolid4>(*this, rec);
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    SendShape<kSolidC>(*this, {{}, 0, x, y, r, h, ka, sa, da, cod});
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    // Same record layout as S_SolidC; only the kind tells the two apart.
    SendShape<kSolidE>(*this, {{}, 0, x, y, r, h, ka, sa, da, cod});
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    SendShape<kSolidO>(*this, {{}, 0, x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    SendShape<kSolidG>(*this, {{}, 0, x, y, r, h, ka, sa, da, ri});
}
