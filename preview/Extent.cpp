#include "Extent.h"

#include <algorithm>
#include <cmath>

#include "EntityWalk.h"
#include "Geometry.h"

namespace jwwpreview {

namespace {

// A rough box of a text: its characters in a row along its direction,
// full-width characters twice as wide as the others.
void AddText(TExtent& e, const TJwwEntText& t, double scale)
{
    double len = 0.0;
    for (char16_t c : t.st)
        len += c < 0x100 ? 0.5 : 1.0;
    const double w = scale * (std::fabs(t.mw) > 0.0 ? std::fabs(t.mw) : std::fabs(t.mh));
    const TPoint d = CosSinDeg(AngleDeg(t.x2, t.y2));
    const double ex = t.x1 + d.x * len * w;
    const double ey = t.y1 + d.y * len * w;
    const double h = scale * std::fabs(t.mh);
    e.Add(t.x1, t.y1);
    e.Add(ex, ey);
    e.Add(t.x1 - d.y * h, t.y1 + d.x * h);
    e.Add(ex - d.y * h, ey + d.x * h);
}

struct TExtentVisitor {
    const TJGdata& jg;
    TExtent& e;

    void operator()(TKind, const TJwwEntLine& r) { e.Add(r.x1, r.y1); e.Add(r.x2, r.y2); }
    void operator()(TKind, const TJwwEntCircle& r) { e.AddBox(r.cx, r.cy, std::fabs(r.cr), std::fabs(r.cr)); }
    void operator()(TKind, const TJwwEntArc& r) { Ellipse({r.cx, r.cy, r.cr, r.he, r.ka}); }
    void operator()(TKind, const TJwwEntText& r) { AddText(e, r, GroupScale(jg, r.att.LGrp)); }
    void operator()(TKind, const TJwwEntPnt& r) { e.Add(r.px, r.py); }
    void operator()(TKind, const TJwwEntMark& r) { e.Add(r.px, r.py); }
    void operator()(TKind, const TJwwEntDim& r)
    {
        e.Add(r.lin.x1, r.lin.y1);
        e.Add(r.lin.x2, r.lin.y2);
        AddText(e, r.txt, GroupScale(jg, r.txt.att.LGrp));
    }
    void operator()(TKind, const TJwwEntBlk& r) { e.Add(r.px, r.py); }
    void operator()(TKind, const TJwwEntSld2& r) { e.Add(r.x1, r.y1); e.Add(r.x2, r.y2); }
    void operator()(TKind, const TJwwEntSld3& r)
    {
        e.Add(r.x1, r.y1);
        e.Add(r.x2, r.y2);
        e.Add(r.x3, r.y3);
    }
    void operator()(TKind, const TJwwEntSld4& r)
    {
        e.Add(r.x1, r.y1);
        e.Add(r.x2, r.y2);
        e.Add(r.x3, r.y3);
        e.Add(r.x4, r.y4);
    }
    void operator()(TKind, const TJwwEntSldC& r) { Ellipse({r.cx, r.cy, r.cr, r.he, r.ka}); }
    void operator()(TKind, const TJwwEntSldD& r) { Ellipse({r.cx, r.cy, r.cr, r.he, r.ka}); }

    // The whole ellipse, whatever part of it is drawn.
    void Ellipse(const TEllipse& el)
    {
        const TPoint h = el.HalfBox();
        e.AddBox(el.cx, el.cy, h.x, h.y);
    }
};

} // namespace

void TExtent::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

void TExtent::AddBox(double x, double y, double hx, double hy)
{
    if (!std::isfinite(hx) || !std::isfinite(hy))
        return;
    Add(x - hx, y - hy);
    Add(x + hx, y + hy);
}

void AddExtent(const TJGdata& jg, TExtent& e)
{
    TExtentVisitor v{jg, e};
    WalkEntities(jg, v);
    for (size_t i = 1; i < jg.IPoints.size(); ++i)
        if (jg.IPoints[i].flg)
            e.Add(jg.IPoints[i].x, jg.IPoints[i].y);
}

} // namespace jwwpreview
