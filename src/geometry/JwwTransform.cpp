// Transforms of the entities in memory: every kind, its attributes and its
// polyline number kept, exact where the format can hold the image.
#include "JwwGeometry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>
#include <utility>

#include "exchange/EntityKinds.h"
#include "exchange/ListGrowth.h"

namespace {

bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// An angle reduced into 0 .. 360, so that a whole turn is no turn at all.
double Reduced(double deg)
{
    double r = std::fmod(deg, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

} // namespace

// ---- TJwwTransform -----------------------------------------------------------

// A transform whose own numbers overflowed maps nothing anywhere: not valid.
TJwwTransform TJwwTransform::Checked(TJwwTransform t)
{
    t.valid_ = t.valid_ && Finite({t.m_[0], t.m_[1], t.m_[2], t.m_[3], t.e_, t.f_});
    return t;
}

TJwwTransform TJwwTransform::Move(double dx, double dy)
{
    TJwwTransform t;
    t.e_ = dx;
    t.f_ = dy;
    t.valid_ = Finite({dx, dy});
    return t;
}

TJwwTransform TJwwTransform::Rotate(double cx, double cy, double deg)
{
    TJwwTransform t;
    t.valid_ = Finite({cx, cy, deg});
    if (!t.valid_)
        return t;
    t.turn_ = Reduced(deg);
    const TJwwPoint k = JwwCosSinDeg(t.turn_);
    t.m_ = {k.x, -k.y, k.y, k.x};
    t.e_ = cx - (k.x * cx - k.y * cy);
    t.f_ = cy - (k.y * cx + k.x * cy);
    return Checked(t);
}

TJwwTransform TJwwTransform::Scale(double cx, double cy, double s)
{
    return ScaleXY(cx, cy, s, s);
}

TJwwTransform TJwwTransform::Mirror(double x1, double y1, double x2, double y2)
{
    TJwwTransform t;
    t.valid_ = Finite({x1, y1, x2, y2}) && (x1 != x2 || y1 != y2);
    if (!t.valid_)
        return t;
    t.mirrored_ = true;
    // Halves first: the difference and the midpoint of two points near the
    // ends of the range would overflow, and the line's angle with them.
    t.turn_ = Reduced(2.0 * JwwAngleDeg(x2 * 0.5 - x1 * 0.5, y2 * 0.5 - y1 * 0.5));
    // A turn by twice the line's angle after the mirror in the x axis, about
    // the midpoint, which lies near the origin when the points lie about it.
    const TJwwPoint k = JwwCosSinDeg(t.turn_);
    t.m_ = {k.x, k.y, k.y, -k.x};
    const double mx = x1 * 0.5 + x2 * 0.5, my = y1 * 0.5 + y2 * 0.5;
    t.e_ = mx - (t.m_[0] * mx + t.m_[1] * my);
    t.f_ = my - (t.m_[2] * mx + t.m_[3] * my);
    return Checked(t);
}

TJwwTransform TJwwTransform::ScaleXY(double cx, double cy, double sx, double sy)
{
    TJwwTransform t;
    t.valid_ = Finite({cx, cy, sx, sy}) && sx != 0.0 && sy != 0.0;
    if (!t.valid_)
        return t;
    t.m_ = {sx, 0.0, 0.0, sy};
    t.e_ = cx - sx * cx;
    t.f_ = cy - sy * cy;
    t.similar_ = std::fabs(sx) == std::fabs(sy);
    if (t.similar_) {
        // sx = sy: a scale, turned by 180 when negative; sx = -sy: a mirror in
        // the x axis, turned by 180 when sx is negative.
        t.factor_ = std::fabs(sx);
        t.mirrored_ = (sx < 0.0) != (sy < 0.0);
        t.turn_ = sx < 0.0 ? 180.0 : 0.0;
    }
    return Checked(t);
}

TJwwPoint TJwwTransform::Apply(double x, double y) const
{
    return {m_[0] * x + m_[1] * y + e_, m_[2] * x + m_[3] * y + f_};
}

TJwwPoint TJwwTransform::ApplyDirection(double dx, double dy) const
{
    return {m_[0] * dx + m_[1] * dy, m_[2] * dx + m_[3] * dy};
}

namespace {

bool IsMove(const TJwwTransform& t)
{
    return t.Linear() == std::array<double, 4>{1.0, 0.0, 0.0, 1.0};
}

void Map(const TJwwTransform& t, double& x, double& y)
{
    const TJwwPoint p = t.Apply(x, y);
    x = p.x;
    y = p.y;
}

// An ellipse's image under a transform that is no similarity: its new
// radius, flatness and tilt, and how its angles map (t' = t - shift, or
// shift - t when the map turns the ellipse over).
struct TEllipseImage {
    double r, flat, tilt, shift;
    bool reversed;
};

TEllipseImage EllipseImage(const TJwwTransform& t, double r, double flat, double tilt)
{
    // The conjugate semi-diameters A and B of the image: p(u) = A cos u + B sin u.
    const TJwwPoint k = JwwCosSinDeg(tilt);
    const TJwwPoint a = t.ApplyDirection(r * k.x, r * k.y);
    const TJwwPoint b = t.ApplyDirection(-r * flat * k.y, r * flat * k.x);
    // |p(u)| is largest at u0: there lies the major axis, a quarter on the minor.
    const double u0 = 0.5 * std::atan2(2.0 * (a.x * b.x + a.y * b.y),
                                       a.x * a.x + a.y * a.y - b.x * b.x - b.y * b.y);
    const double c = std::cos(u0), s = std::sin(u0);
    const TJwwPoint major{a.x * c + b.x * s, a.y * c + b.y * s};
    const TJwwPoint minor{-a.x * s + b.x * c, -a.y * s + b.y * c};
    const double rMajor = std::hypot(major.x, major.y);
    const double rMinor = std::hypot(minor.x, minor.y);
    const double cross = a.x * b.y - a.y * b.x;
    return {rMajor, rMajor > 0.0 ? rMinor / rMajor : 1.0, JwwAngleDeg(major.x, major.y),
            u0 * (180.0 / std::numbers::pi), cross < 0.0};
}

// The transform of one record in place: the points of the record, by its
// row, and then what else the kind holds (radii, angles, a text's run) by
// its own rule. A circle under a map that is no similarity never comes here:
// the pass makes it an arc.
struct TTransformer {
    const TJGdata& jg;
    const TJwwTransform& t;
    TJwwFit fit = TJwwFit::Exact;

    void MovedOnly() { fit = TJwwFit::MovedOnly; }

    template <const auto& K, typename Rec>
    void MapPoints(Rec& r)
    {
        jwwgaibu::ForEachPoint<K>(r, [this](double& x, double& y) { Map(t, x, y); });
    }

    // The kinds that are their points (lines, points, solids by corners).
    template <TJwwKind K, typename Rec>
    void operator()(TJwwKindTag<K>, Rec& r)
    {
        MapPoints<jwwgaibu::kKind<K>>(r);
    }
    // Only in a similarity; otherwise the caller makes it an arc.
    void operator()(TJwwKindTag<kJwwCircle>, TJwwEntCircle& r)
    {
        MapPoints<jwwgaibu::kCircle>(r);
        r.cr *= t.Factor();
    }
    void operator()(TJwwKindTag<kJwwArc>, TJwwEntArc& r)
    {
        MapPoints<jwwgaibu::kArc>(r);
        if (t.Similar()) {
            r.cr *= t.Factor();
            if (t.Mirrored()) {
                r.ka = t.Turn() - r.ka;
                r.sa = -std::exchange(r.ea, -r.sa);
            } else {
                r.ka += t.Turn();
            }
            return;
        }
        const TEllipseImage im = EllipseImage(t, r.cr, r.he, r.ka);
        r.cr = im.r;
        r.he = im.flat;
        r.ka = im.tilt;
        if (im.reversed)
            r.sa = im.shift - std::exchange(r.ea, im.shift - r.sa);
        else {
            r.sa -= im.shift;
            r.ea -= im.shift;
        }
    }
    template <TJwwKind K, typename Round>
    void RoundSolid(Round& r, double& inner)
    {
        MapPoints<jwwgaibu::kKind<K>>(r);
        if (t.Similar()) {
            r.cr *= t.Factor();
            inner *= t.Factor();
            if (t.Mirrored()) {
                r.ka = t.Turn() - r.ka;
                r.sa = -(r.sa + r.da);
            } else {
                r.ka += t.Turn();
            }
            return;
        }
        // The inner ellipse is the outer one shrunk about the centre, and
        // stays so in the image.
        const TEllipseImage im = EllipseImage(t, r.cr, r.he, r.ka);
        if (r.cr != 0.0)
            inner *= im.r / std::fabs(r.cr);
        r.cr = im.r;
        r.he = im.flat;
        r.ka = im.tilt;
        r.sa = im.reversed ? im.shift - r.sa - r.da : r.sa - im.shift;
    }
    template <TJwwKind K>
    void operator()(TJwwKindTag<K>, TJwwEntSldC& r)
    {
        double none = 0.0;
        RoundSolid<K>(r, none);
    }
    template <TJwwKind K>
    void operator()(TJwwKindTag<K>, TJwwEntSldD& r)
    {
        RoundSolid<K>(r, r.ri);
    }

    void operator()(TJwwKindTag<kJwwText>, TJwwEntText& r) { Text(r); }
    void operator()(TJwwKindTag<kJwwDim>, TJwwEntDim& r)
    {
        MapPoints<jwwgaibu::kLine>(r.lin);
        Text(r.txt);
    }
    void operator()(TJwwKindTag<kJwwMark>, TJwwEntMark& r)
    {
        MapPoints<jwwgaibu::kMark>(r);
        if (!t.Similar() || t.Factor() != 1.0 || t.Mirrored()) {
            // A mark's shape and size are the host's: they cannot be
            // scaled or mirrored. Its angle still follows its x axis.
            if (t.Similar())
                r.ang = t.Mirrored() ? t.Turn() - r.ang : r.ang + t.Turn();
            MovedOnly();
            return;
        }
        r.ang += t.Turn();
    }
    void operator()(TJwwKindTag<kJwwBlock>, TJwwEntBlk& r)
    {
        MapPoints<jwwgaibu::kBlock>(r);
        // The file holds no turn or scale of a block's contents.
        if (!IsMove(t))
            MovedOnly();
    }

    void Text(TJwwEntText& r)
    {
        if (!t.Similar()) {
            // Characters cannot be stretched: the text keeps its size and
            // direction, its start goes where the transform takes it.
            MapPoints<jwwgaibu::kText>(r);
            MovedOnly();
            return;
        }
        const double scale = JwwGroupScale(jg, r.att.LGrp);
        const auto box = JwwTextCorners(r, scale);
        MapPoints<jwwgaibu::kText>(r);
        const TJwwPoint k = JwwCosSinDeg(t.Turn());
        if (!t.Mirrored()) {
            const double x2 = k.x * r.x2 - k.y * r.y2;
            r.y2 = k.y * r.x2 + k.x * r.y2;
            r.x2 = x2;
        } else {
            // A mirrored text stays readable: it runs along the mirrored
            // baseline from the mirrored top corner, or back along it from
            // the mirrored end, whichever turns it less; either way its box
            // is the mirror image of its box.
            const double mx = k.x * r.x2 + k.y * r.y2;
            const double my = k.y * r.x2 - k.x * r.y2;
            const bool along = mx * r.x2 + my * r.y2 >= 0.0;
            const TJwwPoint from = t.Apply(along ? box[3].x : box[1].x, along ? box[3].y : box[1].y);
            r.x1 = from.x;
            r.y1 = from.y;
            r.x2 = along ? mx : -mx;
            r.y2 = along ? my : -my;
        }
        if (t.Factor() != 1.0) {
            // Sizes of its own: the free text kind.
            r.cn = 0;
            r.mw *= t.Factor();
            r.mh *= t.Factor();
            r.md *= t.Factor();
        }
    }
};

// Every number of a record's image is finite: an image beyond the range of
// a double cannot be written, and is not taken.
template <TJwwKind K, typename Rec>
bool ImageFinite(TJwwKindTag<K>, const Rec& r)
{
    return jwwgaibu::NumbersFinite<jwwgaibu::kKind<K>>(r);
}

bool ImageFinite(TJwwKindTag<kJwwDim>, const TJwwEntDim& r)
{
    return jwwgaibu::NumbersFinite<jwwgaibu::kLine>(r.lin) && jwwgaibu::NumbersFinite<jwwgaibu::kText>(r.txt);
}

// A circle under a map that is no similarity: the whole elliptic arc it
// becomes, with the circle's attributes.
TJwwEntArc CircleImage(const TJGdata& jg, const TJwwTransform& t, const TJwwEntCircle& c)
{
    TJwwEntArc a{c.att, c.cx, c.cy, c.cr, 0.0, 360.0, 1.0, 0.0};
    TTransformer{jg, t}(TJwwKindTag<kJwwArc>{}, a);
    return a;
}

// One transform over entries of the order list. Each record is transformed
// once, however many entries name it (a caller may have edited the lists).
class TTransformPass {
public:
    TTransformPass(TJGdata& jg, const TJwwTransform& t) : jg_(jg), t_(t) {}

    // Makes room for everything the pass may allocate, for the entries at
    // first .. last - 1 (several: records named twice are noted); throws
    // (out of memory) with the object unchanged.
    void Prepare(size_t first, size_t last)
    {
        if (last - first > 1) {
            JwwForEachList([&](auto l) {
                if constexpr (l.kind != 0)
                    done_[l.kind].assign(jwwgaibu::ValidCount(jg_.*l.list, jg_.*l.count), false);
            });
        }
        if (t_.Similar())
            return;
        size_t circles = 0;
        for (size_t p = first; p < last; ++p)
            circles += jg_.EntNo[p].yn == kJwwCircle;
        if (circles == 0)
            return;
        arcOf_.assign(jg_.Circles().size(), -1);
        newIndex_.resize(arcOf_.size());
        // The arcs' list grows as appending would grow it, before anything
        // changes.
        const size_t arcs = jwwgaibu::ValidCount(jg_.EntArc, jg_.EntArcN) + circles;
        if (jg_.EntArc.size() < arcs)
            jg_.EntArc.resize((arcs + 999) / 1000 * 1000);
        arcPlace_.resize(arcs);
        arcScratch_.resize(arcs);
    }

    TJwwFit At(size_t pos)
    {
        const TJwwEntNo e = jg_.EntNo[pos];
        if (e.yn == kJwwCircle && !t_.Similar())
            return Circle(pos, e.no);
        TTransformer tr{jg_, t_};
        bool named = false;
        bool again = false;
        bool finite = true;
        JwwVisitEntity(jg_, e, [&](auto kind, auto& rec) {
            named = true;
            std::vector<bool>& done = done_[static_cast<size_t>(kind.kind)];
            if (!done.empty()) {
                again = done[static_cast<size_t>(e.no)];
                if (again)
                    return;
            }
            // The image into a copy: one that overflowed leaves the record
            // as it was, and is tried again, to the same end, when named again.
            auto image = rec;
            tr(kind, image);
            finite = ImageFinite(kind, image);
            if (!finite)
                return;
            rec = std::move(image);
            if (!done.empty())
                done[static_cast<size_t>(e.no)] = true;
        });
        if (!named)
            return TJwwFit::None;
        if (!finite)
            return TJwwFit::NotFinite;
        return again ? TJwwFit::Exact : tr.fit;
    }

    // Drops the circles that became arcs from their list and numbers the
    // remaining ones anew in the order list.
    void Finish()
    {
        if (arcOf_.empty())
            return;
        std::vector<int32_t>& newIndex = newIndex_;
        size_t kept = 0;
        for (size_t i = 0; i < arcOf_.size(); ++i) {
            newIndex[i] = -1;
            if (arcOf_[i] >= 0)
                continue;
            newIndex[i] = static_cast<int32_t>(kept);
            if (kept != i)
                jg_.EntCirc[kept] = std::move(jg_.EntCirc[i]);
            ++kept;
        }
        for (size_t i = kept; i < arcOf_.size(); ++i)
            jg_.EntCirc[i] = TJwwEntCircle{};
        jg_.EntCircN = static_cast<int32_t>(kept);
        for (TJwwEntNo& e : std::span(jg_.EntNo.data(), jg_.Entities().size())) {
            if (e.yn != kJwwCircle || e.no < 0 || static_cast<size_t>(e.no) >= arcOf_.size())
                continue;
            const auto i = static_cast<size_t>(e.no);
            e = arcOf_[i] >= 0 ? TJwwEntNo{kJwwArc, arcOf_[i]} : TJwwEntNo{kJwwCircle, newIndex[i]};
        }
        ArcsInOrder();
    }

private:
    // The arcs' list in the order the order list names them, as reading
    // would have left it; arcs it does not name follow.
    void ArcsInOrder()
    {
        const size_t arcs = jg_.Arcs().size();
        const auto entries = std::span(jg_.EntNo.data(), jg_.Entities().size());
        std::fill_n(arcPlace_.begin(), arcs, -1);
        int32_t next = 0;
        for (const TJwwEntNo& e : entries)
            if (e.yn == kJwwArc && e.no >= 0 && static_cast<size_t>(e.no) < arcs && arcPlace_[static_cast<size_t>(e.no)] < 0)
                arcPlace_[static_cast<size_t>(e.no)] = next++;
        for (size_t i = 0; i < arcs; ++i)
            if (arcPlace_[i] < 0)
                arcPlace_[i] = next++;
        for (size_t i = 0; i < arcs; ++i)
            arcScratch_[static_cast<size_t>(arcPlace_[i])] = jg_.EntArc[i];
        std::copy_n(arcScratch_.begin(), arcs, jg_.EntArc.begin());
        for (TJwwEntNo& e : entries)
            if (e.yn == kJwwArc && e.no >= 0 && static_cast<size_t>(e.no) < arcs)
                e.no = arcPlace_[static_cast<size_t>(e.no)];
    }

    TJwwFit Circle(size_t pos, int32_t no)
    {
        if (no < 0 || static_cast<size_t>(no) >= arcOf_.size())
            return TJwwFit::None;
        const auto i = static_cast<size_t>(no);
        if (arcOf_[i] < 0) {
            const TJwwEntArc arc = CircleImage(jg_, t_, jg_.EntCirc[i]);
            if (!ImageFinite(TJwwKindTag<kJwwArc>{}, arc))
                return TJwwFit::NotFinite;
            jwwgaibu::AppendSlot(jg_.EntArc, jg_.EntArcN) = arc;
            arcOf_[i] = jg_.EntArcN - 1;
        }
        jg_.EntNo[pos] = TJwwEntNo{kJwwArc, arcOf_[i]};
        return TJwwFit::Exact;
    }

    TJGdata& jg_;
    const TJwwTransform& t_;
    std::array<std::vector<bool>, kJwwEntityListCount> done_;
    // The arc each circle became, -1 for none; empty when none becomes one.
    std::vector<int32_t> arcOf_;
    // Room for numbering the circles anew and putting the arcs in order,
    // made before anything changes.
    std::vector<int32_t> newIndex_;
    std::vector<int32_t> arcPlace_;
    std::vector<TJwwEntArc> arcScratch_;
};

} // namespace

TJwwFit JwwTransformEntity(TJGdata& jg, size_t pos, const TJwwTransform& t)
{
    if (!t.Valid() || pos >= jg.Entities().size())
        return TJwwFit::None;
    try {
        TTransformPass pass(jg, t);
        pass.Prepare(pos, pos + 1);
        const TJwwFit fit = pass.At(pos);
        pass.Finish();
        return fit;
    } catch (const std::exception&) {
        return TJwwFit::None;
    }
}

TJwwTransformReport JwwTransformAll(TJGdata& jg, const TJwwTransform& t)
{
    TJwwTransformReport report;
    if (!t.Valid())
        return report;
    const size_t n = jg.Entities().size();
    try {
        TTransformPass pass(jg, t);
        pass.Prepare(0, n);
        report.movedOnly.reserve(IsMove(t) ? 0 : n);
        for (size_t p = 0; p < n; ++p) {
            const TJwwFit fit = pass.At(p);
            if (fit == TJwwFit::MovedOnly)
                report.movedOnly.push_back(p);
            else if (fit == TJwwFit::NotFinite)
                report.notFinite.push_back(p);
        }
        pass.Finish();
        report.applied = true;
    } catch (const std::exception&) {
        // Out of memory before anything changed.
        report.movedOnly.clear();
        report.notFinite.clear();
    }
    return report;
}
