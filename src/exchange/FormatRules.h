// The rules of the exchange format that the commands, the builders, the
// re-emission and the reader share: when a shape is there at all, how values
// are brought into range, how a four-corner solid reduces, how a text takes
// its style. One home each, so the command and the entity built in memory
// never disagree; each entity kind names its rules in its row of
// EntityKinds.h.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace jwwgaibu {

// ---- Sizes and places ------------------------------------------------------

// Coinciding points and zero sizes of the shape commands and builders: what
// the host would draw as nothing is neither written nor stored.
inline constexpr double kTolerance = 1e-10;

// Corners of a solid read from the host's file that are one corner: closer
// than this in x and in y. Far below kTolerance on purpose: the reader
// reduces only corners the host wrote as the same, and a solid the library
// wrote was never that close (kTolerance kept it from being written).
inline constexpr double kReadSameCorner = 1e-12;

// Two corners the reader takes for one.
inline bool SameCornerRead(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) <= kReadSameCorner && std::fabs(y1 - y2) <= kReadSameCorner;
}

// Both coordinates differ by less than the tolerance.
inline bool Coincide(double x1, double y1, double x2, double y2)
{
    return std::fabs(x2 - x1) < kTolerance && std::fabs(y2 - y1) < kTolerance;
}

// A size too small to count: a flatness ratio of zero would flatten the shape
// to a line, a scale of zero would hide it.
inline bool IsZero(double v)
{
    return std::fabs(v) <= kTolerance;
}

// A radius that is there: above the tolerance, never negative.
inline bool Positive(double v)
{
    return v > kTolerance;
}

// The direction vector of a text is (x2, y2); both zero gives no direction.
inline bool NoDirection(double x2, double y2)
{
    return IsZero(x2) && IsZero(y2);
}

// Every value is a finite number: the host cannot read "INF" or "NAN" as
// one, so a command given any other writes nothing.
inline bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// ---- Four-corner solids ----------------------------------------------------

struct TCorner {
    double x, y;
};

// A solid of four corners with one coinciding pair: the first pair in this
// order decides which triangle is left, or that nothing is.
struct TSolid4Reduction {
    int a, b;                  // the coinciding corners
    std::array<int, 3> keep;   // the triangle left; keep[0] < 0: none
};
inline constexpr std::array<TSolid4Reduction, 6> kSolid4Reductions = {{
    {0, 1, {0, 2, 3}},         // neighbours: a triangle
    {0, 2, {-1, 0, 0}},        // diagonal corners: no area
    {0, 3, {0, 1, 2}},
    {1, 2, {0, 1, 3}},
    {1, 3, {-1, 0, 0}},
    {2, 3, {0, 1, 2}},
}};

// Applies the reduction to the corners p: false when no pair coincides (the
// solid stays whole); else true, after calling triangle(k0, k1, k2) with the
// corners left, if any.
template <typename F>
bool ReduceSolid4(const std::array<TCorner, 4>& p, F&& triangle)
{
    for (const TSolid4Reduction& r : kSolid4Reductions) {
        const TCorner& a = p[static_cast<size_t>(r.a)];
        const TCorner& b = p[static_cast<size_t>(r.b)];
        if (!Coincide(a.x, a.y, b.x, b.y))
            continue;
        if (r.keep[0] >= 0)
            triangle(p[static_cast<size_t>(r.keep[0])], p[static_cast<size_t>(r.keep[1])],
                     p[static_cast<size_t>(r.keep[2])]);
        return true;
    }
    return false;
}

// ---- Dimensions and texts --------------------------------------------------

// The text of a dimension given none: the measured length, rounded to a
// multiple of the tolerance so that floating noise does not reach the text; a
// length too large for the quotient is written as it is rather than as INF.
inline std::u16string MeasuredLength(double lx1, double ly1, double lx2, double ly2)
{
    const double d = Distance2P(lx1, ly1, lx2, ly2);
    const double steps = std::trunc(d / kTolerance + 0.5);
    return FloatStr(std::isfinite(steps) ? steps * kTolerance : d);
}

// A text of blanks only is no text.
inline bool IsBlank(const std::u16string& text)
{
    return StripBlanks(text).empty();
}

// A text as one line of the file: a CR or LF inside it would end the command
// and make the rest a record of its own, so each is written as a blank.
inline std::u16string OneLine(std::u16string_view text)
{
    std::u16string line(text);
    std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    return line;
}

// Text kind, code, sizes and colour of a text record from the working state:
// the kinds 1..10 take their sizes and colour from the table, kind 0 (and any
// other) the free ones.
inline void StyleText(TJwwEntText& t, int32_t mbs, int32_t mjs, const std::array<TJwwMojisyu, 11>& kinds,
                      double mw, double mh, double md, int32_t col)
{
    t.cc = mbs;
    t.cn = mjs;
    if (mjs >= 1 && mjs <= 10) {
        const TJwwMojisyu& k = kinds[static_cast<size_t>(mjs)];
        t.mw = k.mw;
        t.mh = k.mh;
        t.md = k.md;
        t.att.Col = k.mc;
    } else {
        t.mw = mw;
        t.mh = mh;
        t.md = md;
        t.att.Col = col;
    }
}

// ---- Values brought into range ---------------------------------------------

inline bool InRange(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

// Layer groups and layers are numbered 0..15.
inline bool IsLayerNumber(int32_t v)
{
    return InRange(v, 0, 15);
}

// The width -1 asks for the host's current width.
inline constexpr int32_t kCurrentWidth = -1;

// A line width outside 0..30000 counts as 0.
inline int32_t ValidWidth(int32_t wid)
{
    return InRange(wid, 0, 30000) ? wid : 0;
}

// Text kinds: 0 the free kind, 1..10 the entries of the table.
inline bool IsTextKind(int32_t mjs)
{
    return InRange(mjs, 0, 10);
}

// A text kind outside 0..10 stands for the host's current kind; when that is
// the free kind, the host's free sizes and colour come with it.
inline void HostKindOutsideRange(const TJGdata& d, int32_t& mjs, double& mw, double& mh, double& md, int32_t& col)
{
    if (IsTextKind(mjs))
        return;
    mjs = d.CurMjs;
    if (d.CurMjs == 0) {
        mw = d.CurMjsW;
        mh = d.CurMjsH;
        md = d.CurMjsD;
        col = d.CurMjsC;
    }
}

// A text code outside 0..8 counts as 0.
inline int32_t ValidTextCode(int32_t mbs)
{
    return InRange(mbs, 0, 8) ? mbs : 0;
}

// A text record kind outside 0..9 counts as 0 ("ch").
inline int32_t ValidTextNo(int32_t no)
{
    return InRange(no, 0, 9) ? no : 0;
}

// A solid colour value outside 0..0xFFFFFF counts as 0.
inline int32_t ValidRgb(int32_t col)
{
    return InRange(col, 0, 16777215) ? col : 0;
}

// An RGB component outside 0..255 counts as 0.
inline int32_t ValidComponent(int32_t v)
{
    return InRange(v, 0, 255) ? v : 0;
}

// A mark code outside -7..11 becomes -3.
inline int32_t ValidMarkCode(int32_t cod)
{
    return InRange(cod, -7, 11) ? cod : -3;
}

// A mark scale of zero becomes 1.
inline double MarkScale(double bai)
{
    return IsZero(bai) ? 1.0 : bai;
}

// The codes of the round solids of the "sc" records.
inline bool IsSolidCCode(int32_t cod)
{
    return cod == 100 || cod == 5 || cod == 0 || cod == -1;
}

// The codes of the round solids of the "se" records.
inline bool IsSolidECode(int32_t cod)
{
    return cod == 100 || cod == 0;
}

// ---- Shapes that are drawn -------------------------------------------------
// Each shape's own test, shared by its command and its builder: a shape
// that fails it is neither written nor stored. Every number of the record
// being finite comes first and is not repeated here (Kept, EntityKinds.h).

// A line or a two-point solid: two points apart.
template <typename Segment>
bool SegmentDrawn(const Segment& r)
{
    return !Coincide(r.x1, r.y1, r.x2, r.y2);
}

// A circle has a radius.
inline bool CircleDrawn(const TJwwEntCircle& r)
{
    return Positive(r.cr);
}

// An arc has a radius and a flatness ratio.
inline bool ArcDrawn(const TJwwEntArc& r)
{
    return Positive(r.cr) && !IsZero(r.he);
}

// The flatness ratio an arc is stored with: zero, which would flatten it to a
// line, stands for a circular arc.
inline double StoredFlatness(double h)
{
    return IsZero(h) ? 1.0 : h;
}

// A text has a direction and more than blanks.
inline bool TextDrawn(const TJwwEntText& r)
{
    return !NoDirection(r.x2, r.y2) && !IsBlank(r.st);
}

// A three-point solid: no two of its corners coincide.
inline bool Solid3Drawn(const TJwwEntSld3& r)
{
    return !Coincide(r.x1, r.y1, r.x2, r.y2) && !Coincide(r.x2, r.y2, r.x3, r.y3) && !Coincide(r.x3, r.y3, r.x1, r.y1);
}

// A round solid has a radius and a flatness ratio.
template <typename Round>
bool RoundSolidDrawn(const Round& r)
{
    return Positive(r.cr) && !IsZero(r.he);
}

// A round solid of an "sc" record, with one of its codes.
inline bool SolidCDrawn(const TJwwEntSldC& r)
{
    return RoundSolidDrawn(r) && IsSolidCCode(r.fl);
}

// A round solid of an "se" record, with one of its codes.
inline bool SolidEDrawn(const TJwwEntSldC& r)
{
    return RoundSolidDrawn(r) && IsSolidECode(r.fl);
}

// A ring ("so", "sg"): a round solid whose inner radius lies strictly
// between 0 and the outer radius.
inline bool RingDrawn(const TJwwEntSldD& r)
{
    return RoundSolidDrawn(r) && Positive(r.ri) && r.ri < r.cr - kTolerance;
}

// A mark as it is written and stored: its scale and code brought into range.
inline void MarkInRange(TJwwEntMark& r)
{
    r.bai = MarkScale(r.bai);
    r.cod = ValidMarkCode(r.cod);
}

} // namespace jwwgaibu
