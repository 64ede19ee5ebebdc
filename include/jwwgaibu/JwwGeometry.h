// The geometry of the entities: the box around each and around the whole
// selection, and transforms of the entities in memory (move, rotate, scale,
// mirror) before they are written back with S_EntAll.
//
// The drawing model (docs/format.md, "The drawing model"): coordinates and
// radii in drawing units as the host wrote them; angles in degrees,
// counter-clockwise from the x axis; an ellipse's point at angle t is
// centre + tilt-rotation of (r cos t, r * flatness * sin t); a text's box
// starts at its start point and runs along its direction, its length the
// sum of its characters' widths (full-width the kind's width, half-width
// half of it) and the spacing between them, its height the kind's height,
// all on paper, so drawn at the layer group's scale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "JwwEntities.h"
#include "JwwGaibu.h"

struct TJwwPoint {
    double x = 0.0;
    double y = 0.0;
};

// An axis-parallel box; empty (x0 > x1) until a point is added.
struct TJwwBox {
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = std::numeric_limits<double>::infinity();
    double x1 = -std::numeric_limits<double>::infinity();
    double y1 = -std::numeric_limits<double>::infinity();

    bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
    // Grows the box to hold (x, y); a point with a coordinate not finite is
    // left out.
    void Add(double x, double y);
    void Add(const TJwwBox& b);
};

// ---- Angles and ellipses ------------------------------------------------------

// The cosine and sine of an angle in degrees, as a point on the unit circle;
// exact at the multiples of 90, so that axis-parallel shapes stay exact.
TJwwPoint JwwCosSinDeg(double deg);

// The angle of the direction (dx, dy) in degrees, -180..180; exact along the
// axes; 0 for the zero vector.
double JwwAngleDeg(double dx, double dy);

// An arc's sweep from start to end, counter-clockwise, in degrees: 0 < sweep
// <= 360; equal angles, or a whole turn apart, give the whole ellipse (360).
double JwwSweepDeg(double start, double end);

// An ellipse of the drawing model: centre, radius along its tilted axis,
// flatness (the other semi-axis is r * flat; a negative flatness mirrors it)
// and tilt in degrees. A circle has flatness 1 and tilt 0.
struct TJwwEllipse {
    double cx = 0.0, cy = 0.0, r = 0.0, flat = 1.0, tilt = 0.0;

    // The point at angle t (degrees) of the circle before flattening and
    // tilting.
    TJwwPoint At(double t) const;
};

// ---- Extents ----------------------------------------------------------------

// The scale of layer group lgrp (LGrpScale): texts are sized on paper and
// drawn that many times larger. 1 for a group outside 0..15 or a scale that
// is not a positive finite number.
double JwwGroupScale(const TJGdata& jg, int32_t lgrp);

// The corners of a text's box at the given scale: start, end of the
// baseline, end of the top, start of the top.
std::array<TJwwPoint, 4> JwwTextCorners(const TJwwEntText& t, double scale);

// A text record as the host would draw text st from its lower left corner
// (x, y) along the direction (dx, dy), a vector: on the host's current layer
// group and layer, in the host's current font, in text kind cn, whose sizes
// (mw, mh, md) and colour it takes: 1..10 the entry of Mojisyu, 0 the host's
// current free sizes (CurMjsW, CurMjsH, CurMjsD, CurMjsC), and any other
// value, -1 the default, the host's current kind CurMjs. What S_Text or
// A_Text would write of it, and what JwwTextBox measures.
TJwwEntText JwwMakeText(const TJGdata& jg, const std::u16string& st, double x, double y,
                        double dx = 1.0, double dy = 0.0, int32_t cn = -1);

// The corners of a text's box as the host draws it, at its layer group's
// scale: JwwTextCorners(t, JwwGroupScale(jg, t.att.LGrp)).
std::array<TJwwPoint, 4> JwwTextBox(const TJGdata& jg, const TJwwEntText& t);

// The box of the entity that entry e of the order list names: lines and
// corner solids by their points; circles, arcs and round solids exactly by
// the part drawn (an arc by its sweep, a sector with its centre); texts by
// their box at their layer group's scale; dimensions by their line and their
// text's box; points, marks and blocks by their point (a mark's size is the
// host's, on screen, a block's contents are not in the file). Points that
// are not finite are left out; empty when e names no record.
TJwwBox JwwEntityExtent(const TJGdata& jg, const TJwwEntNo& e);

// The box around every entity of the order list; empty without entities.
TJwwBox JwwSelectionExtent(const TJGdata& jg);

// ---- Transforms ---------------------------------------------------------------

// An affine map of the plane, made by one of the named constructors. A
// transform made of numbers that are not finite, a scale of 0 or a mirror
// line of two coinciding points is not valid and changes nothing.
class TJwwTransform {
public:
    static TJwwTransform Move(double dx, double dy);
    // Counter-clockwise by deg degrees about (cx, cy).
    static TJwwTransform Rotate(double cx, double cy, double deg);
    // By s about (cx, cy); a negative s also turns by 180 degrees.
    static TJwwTransform Scale(double cx, double cy, double s);
    // In the line through (x1, y1) and (x2, y2).
    static TJwwTransform Mirror(double x1, double y1, double x2, double y2);
    // By sx along x and sy along y about (cx, cy).
    static TJwwTransform ScaleXY(double cx, double cy, double sx, double sy);

    bool Valid() const { return valid_; }
    // The image of a point, and of a direction (the linear part alone).
    TJwwPoint Apply(double x, double y) const;
    TJwwPoint ApplyDirection(double dx, double dy) const;

    // A turn, a uniform scale and possibly a mirror: then Turn() is the
    // angle in degrees that the x axis turns by (for a mirror, twice the
    // line's angle), Factor() the scale (positive) and Mirrored() tells.
    bool Similar() const { return similar_; }
    double Turn() const { return turn_; }
    double Factor() const { return factor_; }
    bool Mirrored() const { return mirrored_; }
    // The 2 x 2 linear part, row by row, and the translation.
    const std::array<double, 4>& Linear() const { return m_; }
    TJwwPoint Offset() const { return {e_, f_}; }

private:
    std::array<double, 4> m_{1.0, 0.0, 0.0, 1.0};
    double e_ = 0.0, f_ = 0.0;
    bool valid_ = true;
    bool similar_ = true;
    bool mirrored_ = false;
    double turn_ = 0.0;
    double factor_ = 1.0;
};

// How an entity came through a transform.
enum class TJwwFit {
    Exact,     // its image, exactly as the format holds it
    MovedOnly, // only its anchor point (a text's start, a mark's or block's
               // point) went where the transform takes it; its size, shape
               // or direction cannot follow (a text stretched, a mark
               // scaled or mirrored, a block turned)
    None,      // nothing changed: no such entity, or the transform is not valid
};

// Transforms the entity at position pos of the order list in place, each of
// its attributes and its polyline number kept. A circle scaled by different
// factors becomes the elliptic arc it is (the order list then names an arc,
// the circle leaves its list). A text scaled uniformly takes the free kind 0
// with its sizes scaled; a text mirrored stays readable, its box the mirror
// image of its box.
TJwwFit JwwTransformEntity(TJGdata& jg, size_t pos, const TJwwTransform& t);

// What a transform of the whole selection did.
struct TJwwTransformReport {
    bool applied = false;            // false: the transform is not valid, nothing changed
    std::vector<size_t> movedOnly;   // positions in the order list of the entities only moved
};

// Transforms every entity of the order list as JwwTransformEntity does, in
// one pass.
TJwwTransformReport JwwTransformAll(TJGdata& jg, const TJwwTransform& t);
