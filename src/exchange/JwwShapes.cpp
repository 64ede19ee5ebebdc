// Point, mark, circle, arc, text, dimension and solid commands. Degenerate
// shapes and blank texts are dropped; the host draws the rest with the
// attributes written last.
#include "JwwGaibu.h"

#include <array>
#include <string_view>

#include "exchange/CommandLine.h"
#include "exchange/FormatRules.h"
#include "MyFunc.h"

using namespace jwwgaibu;

namespace {

// The text header: key, the four numbers, then a blank and a double quote;
// the text itself follows on the next line.
void SendTextHeader(TJGdata& d, std::u16string_view key, double x1, double y1, double x2, double y2)
{
    SendNumberLine(d, key, {x1, y1, x2, y2}, u" \"");
}

} // namespace

void TJGdata::S_Ten(double x, double y)
{
    if (!AllFinite({x, y}))
        return;
    SendNumberLine(*this, u"pt ", {x, y});
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod)
{
    if (!AllFinite({x, y, bai, ang}))
        return;
    SendNumberLine(*this, u"pt ", {x, y, MarkScale(bai), ang}, ValidMarkCode(cod));
}

void TJGdata::S_Circle(double x, double y, double r)
{
    if (!CircleDrawable(x, y, r))
        return;
    SendNumberLine(*this, u"ci ", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka)
{
    if (!ArcDrawable(x, y, r, sa, ea, h, ka))
        return;
    SendNumberLine(*this, u"ci ", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m)
{
    const std::u16string text = OneLine(m);
    if (!TextDrawable(x1, y1, x2, y2, text))
        return;
    SendTextHeader(*this, kTextKeys[static_cast<size_t>(ValidTextNo(no))], x1, y1, x2, y2);
    SendLine(*this, text);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m)
{
    if (!DimensionDrawable(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2))
        return;
    SendLine(*this, u"msg");
    SendNumberLine(*this, u"", {lx1, ly1, lx2, ly2});
    SendTextHeader(*this, kTextKeys[kDimensionText], tx1, ty1, tx2, ty2);
    const std::u16string text = OneLine(m);
    SendMem(IsBlank(text) ? MeasuredLength(lx1, ly1, lx2, ly2) : text);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2)
{
    if (!SegmentDrawable(x1, y1, x2, y2))
        return;
    SendNumberLine(*this, u"sl ", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!Solid3Drawable(x1, y1, x2, y2, x3, y3))
        return;
    SendNumberLine(*this, u"sl ", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4)
{
    if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4}))
        return;
    const auto triangle = [this](TCorner a, TCorner b, TCorner c) { S_Solid3(a.x, a.y, b.x, b.y, c.x, c.y); };
    if (!ReduceSolid4({{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}}, triangle))
        SendNumberLine(*this, u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (!SolidCDrawable(x, y, r, h, ka, sa, da, cod))
        return;
    SendNumberLine(*this, u"sc ", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (!SolidEDrawable(x, y, r, h, ka, sa, da, cod))
        return;
    SendNumberLine(*this, u"se ", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!RingDrawable(x, y, r, h, ka, sa, da, ri))
        return;
    SendNumberLine(*this, u"so ", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!RingDrawable(x, y, r, h, ka, sa, da, ri))
        return;
    SendNumberLine(*this, u"sg ", {x, y, r, h, ka, sa, da, ri});
}
