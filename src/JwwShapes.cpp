// Point, mark, circle, arc, text, dimension and solid commands. Degenerate
// shapes and blank texts are dropped; the host draws the rest with the
// attributes written last.
#include "JwwGaibu.h"

#include <array>
#include <cmath>
#include <string_view>

#include "CommandLine.h"
#include "MyFunc.h"

using jwwgaibu::AllFinite;
using jwwgaibu::Coincide;
using jwwgaibu::kTolerance;
using jwwgaibu::NumberLine;
using jwwgaibu::OneLine;

namespace {

// Text keys by the record kind the reader stores in TJwwEntText::no.
constexpr std::array<std::u16string_view, 10> kTextKeys = {
    u"ch ", u"cv ", u"cs ", u"cr ", u"co ", u"cp ", u"ct ", u"ck ", u"cz ", u"c2 ",
};

// A radius that is there: above the tolerance, never negative.
bool Positive(double v)
{
    return v > kTolerance;
}

// A flatness ratio of either sign; zero would flatten the shape to a line.
bool NonZero(double v)
{
    return std::fabs(v) > kTolerance;
}

// The direction vector of a text is (x2, y2); both zero gives no direction.
bool NoDirection(double x2, double y2)
{
    return std::fabs(x2) <= kTolerance && std::fabs(y2) <= kTolerance;
}

bool IsBlank(const std::u16string& m)
{
    return StripBlanks(m).empty();
}

// The text header: key, the four numbers, then a blank and a double quote;
// the text itself follows on the next line.
std::u16string TextHeader(std::u16string_view key, double x1, double y1, double x2, double y2)
{
    return NumberLine(key, {x1, y1, x2, y2}, u" \"");
}

// The inner radius of a ring lies strictly between 0 and the outer radius.
bool RingDrawable(double r, double h, double ri)
{
    return Positive(r) && Positive(ri) && ri < r - kTolerance && NonZero(h);
}

struct Corner {
    double x, y;
};

// S_Solid4 with one coinciding pair of corners: the first pair in this order
// decides which triangle is left, or that nothing is.
struct Reduction {
    int a, b;                  // the coinciding corners
    std::array<int, 3> keep;   // the triangle written; keep[0] < 0: none
};
constexpr std::array<Reduction, 6> kReductions = {{
    {0, 1, {0, 2, 3}},
    {0, 2, {-1, 0, 0}},
    {0, 3, {0, 1, 2}},
    {1, 2, {0, 1, 3}},
    {1, 3, {-1, 0, 0}},
    {2, 3, {0, 1, 2}},
}};

} // namespace

void TJGdata::S_Ten(double x, double y)
{
    if (!AllFinite({x, y}))
        return;
    SendMem(NumberLine(u"pt ", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod)
{
    if (!AllFinite({x, y, bai, ang}))
        return;
    if (cod < -7 || cod > 11)
        cod = -3;
    if (std::fabs(bai) <= kTolerance)
        bai = 1.0;
    SendMem(NumberLine(u"pt ", {x, y, bai, ang}, cod));
}

void TJGdata::S_Circle(double x, double y, double r)
{
    if (!AllFinite({x, y, r}) || !Positive(r))
        return;
    SendMem(NumberLine(u"ci ", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka)
{
    if (!AllFinite({x, y, r, sa, ea, h, ka}) || !Positive(r) || !NonZero(h))
        return;
    SendMem(NumberLine(u"ci ", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m)
{
    const std::u16string text = OneLine(m);
    if (!AllFinite({x1, y1, x2, y2}) || NoDirection(x2, y2) || IsBlank(text))
        return;
    const std::u16string_view key = no >= 0 && no <= 9 ? kTextKeys[static_cast<size_t>(no)] : kTextKeys[0];
    SendMem(TextHeader(key, x1, y1, x2, y2));
    SendMem(text);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m)
{
    if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2}) || Coincide(lx1, ly1, lx2, ly2) || NoDirection(tx2, ty2))
        return;
    SendMem(u"msg");
    SendMem(NumberLine(u"", {lx1, ly1, lx2, ly2}));
    SendMem(TextHeader(kTextKeys[2], tx1, ty1, tx2, ty2));
    const std::u16string text = OneLine(m);
    if (!IsBlank(text)) {
        SendMem(text);
        return;
    }
    // The measured length, rounded to a multiple of the tolerance; a length
    // too large for the quotient is written as it is rather than as INF.
    const double d = Distance2P(lx1, ly1, lx2, ly2);
    const double steps = std::trunc(d / kTolerance + 0.5);
    SendMem(FloatStr(std::isfinite(steps) ? steps * kTolerance : d));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2)
{
    if (!AllFinite({x1, y1, x2, y2}) || Coincide(x1, y1, x2, y2))
        return;
    SendMem(NumberLine(u"sl ", {x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!AllFinite({x1, y1, x2, y2, x3, y3}) || Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3)
        || Coincide(x3, y3, x1, y1))
        return;
    SendMem(NumberLine(u"sl ", {x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4)
{
    if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4}))
        return;
    const std::array<Corner, 4> p = {{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
    for (const Reduction& r : kReductions) {
        const Corner& a = p[static_cast<size_t>(r.a)];
        const Corner& b = p[static_cast<size_t>(r.b)];
        if (!Coincide(a.x, a.y, b.x, b.y))
            continue;
        if (r.keep[0] >= 0) {
            const Corner& k0 = p[static_cast<size_t>(r.keep[0])];
            const Corner& k1 = p[static_cast<size_t>(r.keep[1])];
            const Corner& k2 = p[static_cast<size_t>(r.keep[2])];
            S_Solid3(k0.x, k0.y, k1.x, k1.y, k2.x, k2.y);
        }
        return;
    }
    SendMem(NumberLine(u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4}));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (!AllFinite({x, y, r, h, ka, sa, da}) || !Positive(r) || !NonZero(h)
        || (cod != 100 && cod != 5 && cod != 0 && cod != -1))
        return;
    SendMem(NumberLine(u"sc ", {x, y, r, h, ka, sa, da}, cod));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (!AllFinite({x, y, r, h, ka, sa, da}) || !Positive(r) || !NonZero(h) || (cod != 100 && cod != 0))
        return;
    SendMem(NumberLine(u"se ", {x, y, r, h, ka, sa, da}, cod));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !RingDrawable(r, h, ri))
        return;
    SendMem(NumberLine(u"so ", {x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !RingDrawable(r, h, ri))
        return;
    SendMem(NumberLine(u"sg ", {x, y, r, h, ka, sa, da, ri}));
}
