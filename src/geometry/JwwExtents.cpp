// The boxes around entities and around the selection.
#include "JwwGeometry.h"

#include <algorithm>
#include <cmath>

#include "exchange/EntityKinds.h"

void TJwwBox::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

void TJwwBox::Add(const TJwwBox& b)
{
    if (b.Empty())
        return;
    Add(b.x0, b.y0);
    Add(b.x1, b.y1);
}

double JwwGroupScale(const TJGdata& jg, int32_t lgrp)
{
    if (lgrp < 0 || static_cast<size_t>(lgrp) >= jg.LGrpScale.size())
        return 1.0;
    const double s = jg.LGrpScale[static_cast<size_t>(lgrp)];
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

namespace {

// The angles (degrees) where x, then y, is extreme on e; each also + 180.
double XExtreme(const TJwwEllipse& e)
{
    const TJwwPoint k = JwwCosSinDeg(e.tilt);
    return JwwAngleDeg(k.x, -e.flat * k.y);
}
double YExtreme(const TJwwEllipse& e)
{
    const TJwwPoint k = JwwCosSinDeg(e.tilt);
    return JwwAngleDeg(k.y, e.flat * k.x);
}

// Whether angle t lies on the sweep from start over sweep degrees (negative:
// clockwise); a sweep of a whole turn or more holds every angle.
bool OnSweep(double t, double start, double sweep)
{
    if (std::fabs(sweep) >= 360.0)
        return true;
    double d = std::fmod(sweep >= 0.0 ? t - start : start - t, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d <= std::fabs(sweep);
}

// Adds the arc of e from start over sweep degrees to b: its ends and the
// extremes on it.
void AddArc(TJwwBox& b, const TJwwEllipse& e, double start, double sweep)
{
    const TJwwPoint p0 = e.At(start);
    const TJwwPoint p1 = e.At(start + sweep);
    b.Add(p0.x, p0.y);
    b.Add(p1.x, p1.y);
    for (double t : {XExtreme(e), YExtreme(e)}) {
        for (double u : {t, t + 180.0}) {
            if (OnSweep(u, start, sweep)) {
                const TJwwPoint p = e.At(u);
                b.Add(p.x, p.y);
            }
        }
    }
}

// Half-width characters, half as wide as the kind's width: ASCII and Latin-1,
// and the half-width katakana and forms.
bool HalfWidth(char16_t c)
{
    return c < 0x100 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

// The length of a text's row on paper: each character's width, and the
// spacing between two characters. A surrogate pair is one character.
double RowLength(const TJwwEntText& t)
{
    const double w = std::fabs(t.mw);
    double len = 0.0;
    size_t chars = 0;
    for (size_t i = 0; i < t.st.size(); ++i) {
        const char16_t c = t.st[i];
        if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && t.st[i - 1] >= 0xD800 && t.st[i - 1] <= 0xDBFF)
            continue;
        len += HalfWidth(c) ? w / 2.0 : w;
        ++chars;
    }
    if (chars > 1)
        len += std::fabs(t.md) * static_cast<double>(chars - 1);
    return len;
}

void AddPoints(TJwwBox& b, std::initializer_list<TJwwPoint> points)
{
    for (const TJwwPoint& p : points)
        b.Add(p.x, p.y);
}

struct TExtentOf {
    const TJGdata& jg;
    TJwwBox& b;

    // The kinds that are their points: the box of the points of the record,
    // by its row.
    template <TJwwKind K, typename Rec>
    void operator()(TJwwKindTag<K>, const Rec& r)
    {
        jwwgaibu::ForEachPoint<jwwgaibu::kKind<K>>(r, [this](double x, double y) { b.Add(x, y); });
    }
    void operator()(TJwwKindTag<kJwwCircle>, const TJwwEntCircle& r)
    {
        const double a = std::fabs(r.cr);
        AddPoints(b, {{r.cx - a, r.cy - a}, {r.cx + a, r.cy + a}});
    }
    void operator()(TJwwKindTag<kJwwArc>, const TJwwEntArc& r)
    {
        AddArc(b, {r.cx, r.cy, r.cr, r.he, r.ka}, r.sa, JwwSweepDeg(r.sa, r.ea));
    }
    void operator()(TJwwKindTag<kJwwText>, const TJwwEntText& r) { Text(r); }
    void operator()(TJwwKindTag<kJwwDim>, const TJwwEntDim& r)
    {
        (*this)(TJwwKindTag<kJwwLine>{}, r.lin);
        Text(r.txt);
    }
    // "sc": code 100 the whole ellipse, -1 the segment cut off by the chord,
    // any other a sector (with its centre); "se": 100 whole, else a segment.
    template <TJwwKind K>
    void operator()(TJwwKindTag<K>, const TJwwEntSldC& r)
    {
        const TJwwEllipse e{r.cx, r.cy, r.cr, r.he, r.ka};
        if (RoundWhole(r.fl == 100, r.da)) {
            AddArc(b, e, 0.0, 360.0);
            return;
        }
        AddArc(b, e, r.sa, r.da);
        if (K == kJwwSolidC && r.fl != -1)
            b.Add(r.cx, r.cy);
    }
    // "so", "sg": the ring between the inner and the outer ellipse.
    template <TJwwKind K>
    void operator()(TJwwKindTag<K>, const TJwwEntSldD& r)
    {
        const TJwwEllipse outer{r.cx, r.cy, r.cr, r.he, r.ka};
        if (RoundWhole(false, r.da)) {
            AddArc(b, outer, 0.0, 360.0);
            return;
        }
        AddArc(b, outer, r.sa, r.da);
        AddArc(b, {r.cx, r.cy, r.ri, r.he, r.ka}, r.sa, r.da);
    }

    static bool RoundWhole(bool code, double da) { return code || da == 0.0 || std::fabs(da) >= 360.0; }

    void Text(const TJwwEntText& t)
    {
        const auto c = JwwTextCorners(t, JwwGroupScale(jg, t.att.LGrp));
        AddPoints(b, {c[0], c[1], c[2], c[3]});
    }
};

} // namespace

std::array<TJwwPoint, 4> JwwTextCorners(const TJwwEntText& t, double scale)
{
    const TJwwPoint d = JwwCosSinDeg(JwwAngleDeg(t.x2, t.y2));
    const double len = scale * RowLength(t);
    const double h = scale * std::fabs(t.mh);
    const TJwwPoint end{t.x1 + d.x * len, t.y1 + d.y * len};
    const TJwwPoint up{-d.y * h, d.x * h};
    return {TJwwPoint{t.x1, t.y1}, end, TJwwPoint{end.x + up.x, end.y + up.y},
            TJwwPoint{t.x1 + up.x, t.y1 + up.y}};
}

TJwwBox JwwEntityExtent(const TJGdata& jg, const TJwwEntNo& e)
{
    TJwwBox b;
    JwwVisitEntity(jg, e, TExtentOf{jg, b});
    return b;
}

TJwwBox JwwSelectionExtent(const TJGdata& jg)
{
    TJwwBox b;
    JwwVisitEntities(jg, TExtentOf{jg, b});
    return b;
}
