/*
 * Turns the entities of an exchange object into SVG elements through a visitor that WalkEntities
 * calls once per entity, the record's type choosing the overload. Each overload first tests the
 * numbers it needs and returns before writing anything if one is not finite, so a skipped entity
 * leaves no half-written tag. Otherwise it opens the tag with its classes, writes the geometry,
 * adds stroke or fill, and closes it, in that order, since helpers such as Open leave the tag
 * unfinished. Coordinates pass through the frame with y still up and are negated only as they are
 * written. The painter's shared state is the output, the read-only drawing, palette and frame, and
 * the count of skipped entities.
 */
#include "Entities.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "EntityWalk.h"
#include "Frame.h"
#include "JwwGeometry.h"

namespace jwwpreview {

namespace {

// True only if no value is NaN or infinite; an empty list passes.
bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The outline of a mark at scale 1: moves and lines in units of its half
// size, by mark code modulo 4; a shape of fewer strokes repeats its last.
struct TMarkStroke {
    // True lifts the pen and starts a new subpath (M), false draws a line to the point (L).
    bool move;
    double x, y;
};
// The points have y up like the drawing. Padding entries go to where the pen already is, so they
// add no visible stroke and let the shapes share one array size.
constexpr std::array<std::array<TMarkStroke, 5>, 4> kMarkShapes{{
    {{{true, -1, 0}, {false, 1, 0}, {true, 0, -1}, {false, 0, 1}, {true, 0, 1}}},       // plus
    {{{true, -1, -1}, {false, 1, 1}, {true, -1, 1}, {false, 1, -1}, {true, 1, -1}}},    // cross
    {{{true, -1, -1}, {false, 1, -1}, {false, 1, 1}, {false, -1, 1}, {false, -1, -1}}}, // square
    {{{true, 0, 1}, {false, -0.866, -0.5}, {false, 0.866, -0.5}, {false, 0, 1}, {false, 0, 1}}}, // triangle
}};

// Holds references to everything passed in, so it must not outlive them.
class TPainter {
public:
    TPainter(TSvgOut& out, const TJGdata& jg, const TPalette& palette, const TFrame& frame)
        : out_(out), jg_(jg), palette_(palette), f_(frame), u_(frame.step)
    {
    }

    int64_t Skipped() const { return skipped_; }

    void operator()(TKind k, const TJwwEntLine& r)
    {
        if (!Check({r.x1, r.y1, r.x2, r.y2}))
            return;
        Open("line", k, r.att, true);
        LineAttrs(r);
        Stroke(palette_.Pen(r.att.Col));
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntCircle& r)
    {
        // The radius may be negative here; its absolute value is written below because SVG does
        // not accept a negative r.
        if (!Check({r.cx, r.cy, r.cr}))
            return;
        Open("circle", k, r.att, true);
        Centre(r.cx, r.cy);
        out_.Raw(" r=\"");
        f_.Write(out_, f_.Len(std::fabs(r.cr)));
        out_.Raw("\"");
        Stroke(palette_.Pen(r.att.Col));
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntArc& r)
    {
        if (!Check({r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka}))
            return;
        const TJwwEllipse e = Frame({r.cx, r.cy, r.cr, r.he, r.ka});
        const double sweep = JwwSweepDeg(r.sa, r.ea);
        // A full turn ends where it starts, and SVG leaves out an arc command whose two ends
        // coincide, so it has to be drawn as a circle or ellipse element instead.
        if (sweep >= 360.0) {
            WholeEllipse(k, r.att, e, true);
            Stroke(palette_.Pen(r.att.Col));
        } else {
            Open("path", k, r.att, true);
            out_.Raw(" d=\"M");
            Point(e.At(r.sa));
            ArcTo(e, r.sa, sweep);
            out_.Raw("\"");
            Stroke(palette_.Pen(r.att.Col));
        }
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntText& r)
    {
        // Only the position, the direction and the height are tested; the box length, which
        // depends on further fields, is tested separately in Text.
        if (!Check({r.x1, r.y1, r.x2, r.y2, r.mh}))
            return;
        Text(KindName(k), r);
    }

    void operator()(TKind k, const TJwwEntPnt& r)
    {
        if (!Check({r.px, r.py}))
            return;
        Open("circle", k, r.att, false);
        Centre(r.px, r.py);
        // The radius is in pixels; multiplied by the frame units per pixel it looks the same size
        // at any drawing scale. With a step of 2.5 the radius 2 is written as 5.
        out_.Raw(" r=\"").Fix(sizes_.point * u_).Raw("\"");
        Fill(palette_.Pen(r.att.Col));
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntMark& r)
    {
        if (!Check({r.px, r.py, r.bai, r.ang}))
            return;
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // modulo to keep the index in 0..3: code 5 gives 1, the cross, and code -1 gives 3, the
        // triangle.
        const auto& shape = kMarkShapes[static_cast<size_t>(((r.cod % 4) + 4) % 4)];
        // A magnification of 0 counts as 1, so the mark does not vanish, and the sign is ignored.
        // Magnification 2 gives a half size of 10 pixels.
        const double s = sizes_.mark * u_ * (std::fabs(r.bai) > 0.0 ? std::fabs(r.bai) : 1.0);
        const TJwwPoint rot = JwwCosSinDeg(r.ang);
        const TJwwPoint at = Frame(r.px, r.py);
        Open("path", k, r.att, false);
        out_.Raw(" d=\"");
        for (const TMarkStroke& m : shape) {
            out_.Raw(m.move ? "M" : "L");
            // Scaled and turned counter-clockwise about the mark's place while y is up; Point does
            // the negation. At 90 degrees the stroke end (1, 0) becomes (0, 1).
            Point({at.x + s * (m.x * rot.x - m.y * rot.y), at.y + s * (m.x * rot.y + m.y * rot.x)});
        }
        out_.Raw("\"");
        Stroke(palette_.Pen(r.att.Col));
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntDim& r)
    {
        // Line and text are tested together: a bad number in either drops the whole dimension,
        // counted once.
        if (!Check({r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2, r.txt.mh}))
            return;
        out_.Raw("<g class=\"").Raw(KindName(k)).Raw("\"><line");
        // The group already carries the kind, so the line gets a class attribute only if it has a
        // line type or width class.
        Classes("", r.lin.att, true);
        LineAttrs(r.lin);
        Stroke(palette_.Pen(r.lin.att.Col));
        out_.Raw("/>");
        Text("", r.txt);
        out_.Raw("</g>\n");
    }

    void operator()(TKind k, const TJwwEntBlk& r)
    {
        if (!Check({r.px, r.py}))
            return;
        const double h = sizes_.block * u_;
        const int32_t colour = palette_.Pen(r.att.Col);
        const TJwwPoint at = Frame(r.px, r.py);
        // One path holds a square around the insertion point and a diagonal from its lower left to
        // its upper right corner; the block's name follows, up and to the right of it.
        out_.Raw("<g class=\"").Raw(KindName(k)).Raw("\"><path d=\"M");
        Point({at.x - h, at.y - h});
        for (const TJwwPoint& p : {TJwwPoint{at.x + h, at.y - h}, TJwwPoint{at.x + h, at.y + h},
                                TJwwPoint{at.x - h, at.y + h}}) {
            out_.Raw("L");
            Point(p);
        }
        // Z closes the square, and M starts the diagonal as a separate subpath.
        out_.Raw("ZM");
        Point({at.x - h, at.y - h});
        out_.Raw("L");
        Point({at.x + h, at.y + h});
        out_.Raw("\"");
        Stroke(colour);
        out_.Raw("/><text x=\"").Fix(at.x + 1.5 * h).Raw("\" y=\"").Fix(-(at.y + 1.5 * h))
            .Raw("\" font-size=\"").Fix(sizes_.label * u_).Raw("\"");
        Fill(colour);
        out_.Raw(">").Text(r.nam).Raw("</text></g>\n");
    }

    void operator()(TKind k, const TJwwEntSld2& r)
    {
        if (!Check({r.x1, r.y1, r.x2, r.y2}))
            return;
        // Two corners are what the reader keeps of a solid collapsed onto a
        // segment: a heavy stroke from one to the other.
        Open("line", k, r.att, false);
        Ends(r.x1, r.y1, r.x2, r.y2);
        Stroke(palette_.Solid(r.att.Col, r.Color));
        out_.Raw("/>\n");
    }

    void operator()(TKind k, const TJwwEntSld3& r)
    {
        if (!Check({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3}))
            return;
        Polygon(k, r.att, r.Color, {TJwwPoint{r.x1, r.y1}, TJwwPoint{r.x2, r.y2}, TJwwPoint{r.x3, r.y3}});
    }

    void operator()(TKind k, const TJwwEntSld4& r)
    {
        if (!Check({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4}))
            return;
        Polygon(k, r.att, r.Color,
                {TJwwPoint{r.x1, r.y1}, TJwwPoint{r.x2, r.y2}, TJwwPoint{r.x3, r.y3}, TJwwPoint{r.x4, r.y4}});
    }

    // "sc": a sector, or with code -1 the segment cut off by the chord; "se"
    // a segment; code 100 the whole ellipse.
    void operator()(TKind k, const TJwwEntSldC& r)
    {
        if (!Check({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da}))
            return;
        const TJwwEllipse e = Frame({r.cx, r.cy, r.cr, r.he, r.ka});
        const int32_t colour = palette_.Solid(r.att.Col, r.Color);
        // A sweep of 0 is taken as the whole ellipse, as is one of a full turn or more in either
        // direction.
        if (r.fl == 100 || std::fabs(r.da) >= 360.0 || r.da == 0.0) {
            WholeEllipse(k, r.att, e, false);
        } else {
            Open("path", k, r.att, false);
            out_.Raw(" d=\"M");
            // A sector starts at the centre and goes out to the arc, so closing the path draws the
            // second radius; without the centre the closing line is the chord.
            const bool sector = k == TKind::SolidC && r.fl != -1;
            if (sector) {
                Point({e.cx, e.cy});
                out_.Raw("L");
            }
            Point(e.At(r.sa));
            ArcTo(e, r.sa, r.da);
            out_.Raw("Z\"");
        }
        Fill(colour);
        out_.Raw("/>\n");
    }

    // "so" and "sg": the ring between the inner and the outer ellipse, over
    // the sweep or whole.
    void operator()(TKind k, const TJwwEntSldD& r)
    {
        if (!Check({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri}))
            return;
        const TJwwEllipse outer = Frame({r.cx, r.cy, r.cr, r.he, r.ka});
        // Same centre, flatness and tilt as the outer ellipse, only the radius differs.
        const TJwwEllipse inner = Frame({r.cx, r.cy, r.ri, r.he, r.ka});
        Open("path", k, r.att, false);
        out_.Raw(" d=\"M");
        if (std::fabs(r.da) >= 360.0 || r.da == 0.0) {
            Point(outer.At(0.0));
            // Two half turns, because a single arc command over 360 degrees would have equal ends
            // and draw nothing.
            ArcTo(outer, 0.0, 180.0);
            ArcTo(outer, 180.0, 180.0);
            out_.Raw("ZM");
            Point(inner.At(0.0));
            ArcTo(inner, 0.0, 180.0);
            ArcTo(inner, 180.0, 180.0);
            // Both outlines turn the same way, so the default nonzero rule would fill the hole;
            // evenodd keeps it open.
            out_.Raw("Z\" fill-rule=\"evenodd\"");
        } else {
            Point(outer.At(r.sa));
            ArcTo(outer, r.sa, r.da);
            out_.Raw("L");
            // The inner arc runs backwards so that the outline does not cross itself. From 30 over
            // 60 degrees, the outer arc goes 30 to 90, a line leads to the inner ellipse at 90,
            // and the inner arc returns to 30.
            Point(inner.At(r.sa + r.da));
            ArcTo(inner, r.sa + r.da, -r.da);
            out_.Raw("Z\"");
        }
        Fill(palette_.Solid(r.att.Col, r.Color));
        out_.Raw("/>\n");
    }

private:
    // Call it once per entity and before any output, since each failure adds one to the count that
    // DrawEntities returns.
    bool Check(std::initializer_list<double> values)
    {
        if (Finite(values))
            return true;
        ++skipped_;
        return false;
    }

    // The element's start tag up to its geometry: the kind's class, and for
    // stroked kinds the line type's and width's.
    void Open(std::string_view element, TKind k, const TJwwEntAttr& att, bool lineType)
    {
        out_.Raw("<").Raw(element);
        Classes(KindName(k), att, lineType);
    }

    // Builds the class list from the kind, "t" with the line type and "w" with the width; values
    // out of range get no class. A line of width 5 without a dashed type has the class "line w5",
    // and inside a dimension just "w5".
    void Classes(std::string_view kind, const TJwwEntAttr& att, bool lineType)
    {
        const bool dashed = lineType && att.Ltp >= kFirstDashed && att.Ltp <= kLastDashed;
        const bool wide = att.Wid >= 1 && att.Wid <= kMaxWidth;
        // Avoids writing an empty class attribute.
        if (kind.empty() && !dashed && !wide)
            return;
        out_.Raw(" class=\"").Raw(kind);
        if (dashed)
            out_.Raw(kind.empty() ? "t" : " t").Int(att.Ltp);
        if (wide)
            out_.Raw(kind.empty() && !dashed ? "w" : " w").Int(att.Wid);
        out_.Raw("\"");
    }

    void LineAttrs(const TJwwEntLine& r) { Ends(r.x1, r.y1, r.x2, r.y2); }

    // The two ends of a line element.
    void Ends(double x1, double y1, double x2, double y2)
    {
        out_.Raw(" x1=\"");
        f_.Write(out_, f_.X(x1));
        out_.Raw("\" y1=\"");
        f_.Write(out_, -f_.Y(y1));
        out_.Raw("\" x2=\"");
        f_.Write(out_, f_.X(x2));
        out_.Raw("\" y2=\"");
        f_.Write(out_, -f_.Y(y2));
        out_.Raw("\"");
    }

    // A centre of the drawing.
    void Centre(double x, double y) { FrameCentre(f_.X(x), f_.Y(y)); }

    // A centre already in the frame.
    void FrameCentre(double x, double y)
    {
        out_.Raw(" cx=\"");
        f_.Write(out_, x);
        out_.Raw("\" cy=\"");
        f_.Write(out_, -y);
        out_.Raw("\"");
    }

    // The result still has y up; Point, FrameCentre and the other writers negate it, so negating
    // here as well would flip the drawing.
    TJwwPoint Frame(double x, double y) const { return {f_.X(x), f_.Y(y)}; }

    // An ellipse of the drawing in the frame: its centre moved, its radius
    // scaled.
    TJwwEllipse Frame(const TJwwEllipse& e) const
    {
        // Flatness and tilt stay as they are because the frame scales both axes alike.
        return {f_.X(e.cx), f_.Y(e.cy), f_.Len(e.r), e.flat, e.tilt};
    }

    void Stroke(int32_t colour) { out_.Raw(" stroke=\"").Colour(colour).Raw("\""); }
    void Fill(int32_t colour) { out_.Raw(" fill=\"").Colour(colour).Raw("\""); }

    // A computed point of a path, y negated.
    void Point(const TJwwPoint& p)
    {
        // Rounded by Fix rather than passed to Write, as these numbers are computed and not taken
        // from the file.
        out_.Fix(p.x).Raw(" ").Fix(-p.y);
    }

    // The elliptic arc from the angle t0 over sweep degrees (negative:
    // clockwise) as a path command. With y negated a counter-clockwise turn
    // is SVG's negative direction; a negative flatness mirrors it.
    void ArcTo(const TJwwEllipse& e, double t0, double sweep)
    {
        // Sweep 90 with flatness 1 is counter-clockwise and gets the sweep flag 0; with flatness
        // -0.5, or with sweep -90 and a positive flatness, the flag is 1.
        const bool ccw = (sweep > 0.0) == (e.flat > 0.0);
        // The tilt changes sign along with y, and a tilt of 0 is passed as plain 0 rather than
        // negative zero. The large-arc flag is set only beyond 180 degrees; at exactly 180 both
        // choices are half turns.
        out_.Raw("A").Fix(std::fabs(e.r)).Raw(" ").Fix(std::fabs(e.r * e.flat)).Raw(" ")
            .Fix(e.tilt == 0.0 ? 0.0 : -e.tilt, 4)
            .Raw(std::fabs(sweep) > 180.0 ? " 1" : " 0")
            .Raw(ccw ? " 0 " : " 1 ");
        Point(e.At(t0 + sweep));
    }

    // A whole circle or ellipse; the caller adds the paint and closes it.
    void WholeEllipse(TKind k, const TJwwEntAttr& att, const TJwwEllipse& e, bool lineType)
    {
        const double ry = std::fabs(e.r * e.flat);
        // With a flatness of exactly 1 or -1 the tilt has no effect, so a plain circle is enough.
        if (ry == std::fabs(e.r)) {
            Open("circle", k, att, lineType);
            FrameCentre(e.cx, e.cy);
            out_.Raw(" r=\"");
            f_.Write(out_, std::fabs(e.r));
            out_.Raw("\"");
            return;
        }
        Open("ellipse", k, att, lineType);
        FrameCentre(e.cx, e.cy);
        out_.Raw(" rx=\"");
        f_.Write(out_, std::fabs(e.r));
        out_.Raw("\" ry=\"").Fix(ry).Raw("\"");
        // A half turn maps an ellipse onto itself, so only other tilts need the rotation, made
        // about the ellipse's own centre.
        if (std::fmod(e.tilt, 180.0) != 0.0) {
            out_.Raw(" transform=\"rotate(").Fix(-e.tilt, 4).Raw(" ");
            f_.Write(out_, e.cx);
            out_.Raw(" ");
            f_.Write(out_, -e.cy);
            out_.Raw(")\"");
        }
    }

    void Polygon(TKind k, const TJwwEntAttr& att, int32_t value, std::initializer_list<TJwwPoint> points)
    {
        Open("polygon", k, att, false);
        out_.Raw(" points=\"");
        bool first = true;
        for (const TJwwPoint& p : points) {
            if (!first)
                out_.Raw(" ");
            first = false;
            f_.Write(out_, f_.X(p.x));
            out_.Raw(",");
            f_.Write(out_, -f_.Y(p.y));
        }
        out_.Raw("\"");
        Fill(palette_.Solid(att.Col, value));
        out_.Raw("/>\n");
    }

    // A text at its start point, its height the character height at the
    // scale of its layer group, turned to its direction; kind empty inside a
    // dimension's group.
    void Text(std::string_view kind, const TJwwEntText& t)
    {
        out_.Raw("<text");
        if (!kind.empty())
            out_.Raw(" class=\"").Raw(kind).Raw("\"");
        const TJwwPoint at = Frame(t.x1, t.y1);
        out_.Raw(" x=\"");
        f_.Write(out_, at.x);
        out_.Raw("\" y=\"");
        f_.Write(out_, -at.y);
        // The same scale goes into the font size and the box length, so that the two stay in
        // proportion. A height of 3 in a group of scale 100 is 300 drawing units.
        const double scale = GroupScale(jg_, t.att.LGrp);
        out_.Raw("\" font-size=\"");
        f_.Write(out_, f_.Len(std::fabs(t.mh) * scale));
        out_.Raw("\"");
        // The text fills the box the host gives it, whatever the widths of
        // the picture's font: a centred text then looks centred.
        const auto box = JwwTextCorners(t, scale);
        const double length = f_.Len(std::hypot(box[1].x - box[0].x, box[1].y - box[0].y));
        // A zero or non-finite length writes no textLength, and the text then keeps the font's
        // natural width.
        if (std::isfinite(length) && length > 0.0) {
            out_.Raw(" textLength=\"");
            f_.Write(out_, length);
            out_.Raw("\" lengthAdjust=\"spacingAndGlyphs\"");
        }
        // The second pair of coordinates is used as a direction, not as an end point. The angle is
        // negated since y points down in SVG: text running straight up is rotated by -90 about its
        // start point.
        const double angle = JwwAngleDeg(t.x2, t.y2);
        if (angle != 0.0) {
            out_.Raw(" transform=\"rotate(").Fix(-angle, 4).Raw(" ");
            f_.Write(out_, at.x);
            out_.Raw(" ");
            f_.Write(out_, -at.y);
            out_.Raw(")\"");
        }
        Fill(palette_.Pen(t.att.Col));
        out_.Raw(">").Text(t.st).Raw("</text>");
        // Inside a dimension the caller closes the group and ends the line itself.
        if (!kind.empty())
            out_.Raw("\n");
    }

    TSvgOut& out_;
    const TJGdata& jg_;
    const TPalette& palette_;
    const TFrame& f_;
    // Frame units per pixel, the factor that turns the pixel sizes below into frame units.
    const double u_;
    const TMarkSizes sizes_{};
    int64_t skipped_ = 0;
};

} // namespace

int64_t DrawEntities(TSvgOut& out, const TJGdata& jg, const TPalette& palette, const TFrame& frame)
{
    TPainter painter(out, jg, palette, frame);
    // The walk takes the painter by reference, so the count read afterwards is that of this very
    // object.
    WalkEntities(jg, painter);
    return painter.Skipped();
}

} // namespace jwwpreview
