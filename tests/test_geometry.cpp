// The geometry of the entities: the visitor, the extents against hand-made
// boxes, and the transforms' properties over generated selections of every
// kind (extent of the image, whole turns and double mirrors, re-emission).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FileFixtures.h"
#include "Invariants.h"
#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "JwwGeometry.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;

namespace {

// A header giving text kind 1 width 2, height 3, spacing 0.5, and layer
// group 0 the scale 2.
const std::vector<std::string_view> kHeader = {
    "hs 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
    "hcw 2 2 2 2 2 2 2 2 2 2",
    "hch 3 3 3 3 3 3 3 3 3 3",
    "hcd 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5",
    "lg0",
    "cn1",
};

// Reads the header before the records into the same object, so the text sizes, the layer group and
// the text kind it sets are in force when the records arrive. An empty list gives data with just
// those settings.
TJGdata ReadAll(const std::vector<std::string_view>& records)
{
    TJGdata d;
    testutil::Read<Peer>(d, kHeader);
    testutil::Read<Peer>(d, records);
    return d;
}

struct TBoxCase {
    std::string_view what;
    std::vector<std::string_view> records;
    double x0, y0, x1, y1;
};

constexpr double kS45 = 7.0710678118654755; // 10 * sin 45

// Each kind of record is read from text and its extent compared with a box worked out by hand, so
// an error in reading shows up here as well as one in measuring.
TEST(Extents, EveryKindAgainstHandMadeBoxes)
{
    // Text boxes use the header's sizes. "AB" is 1 + 0.5 + 1 = 2.5 long and 3 high, doubled to 5
    // by 6. The two full-width characters are 2 + 0.5 + 2 = 4.5, so 9 upwards, with the height of
    // 6 lying to the left of x 10. The arc solids start at 45 and sweep 90, ending at 135: the
    // sector reaches down to its centre at y 0, the segment to its chord at 10 * sin 45, and the
    // ring part to its inner radius 5, half that height.
    const std::vector<TBoxCase> cases = {
        {"line", {"0 0 10 5"}, 0, 0, 10, 5},
        {"circle", {"ci 5 5 2"}, 3, 3, 7, 7},
        {"quarter arc", {"ci 0 0 10 0 90 1 0"}, 0, 0, 10, 10},
        {"arc through angle 0", {"ci 0 0 10 270 90 1 0"}, 0, -10, 10, 10},
        {"flattened arc tilted by 90", {"ci 0 0 10 0 180 0.5 90"}, -5, -10, 0, 10},
        {"half-width text at scale 2", {"ch 10 40 1 0 \"AB"}, 10, 40, 15, 46},
        {"full-width text upwards", {"ch 10 40 0 1 \"日本"}, 4, 40, 10, 49},
        {"point", {"pt 5 5"}, 5, 5, 5, 5},
        {"mark", {"pt 1 2 1 0 3"}, 1, 2, 1, 2},
        {"dimension", {"msg", "0 0 30 0", "cs 0 -5 1 0 \"30"}, 0, -5, 30, 1},
        {"block", {"BL 7 8 name"}, 7, 8, 7, 8},
        {"two-point solid", {"sl 0 0 3 4"}, 0, 0, 3, 4},
        {"three-point solid", {"sl 0 0 4 0 0 3"}, 0, 0, 4, 3},
        {"four-point solid", {"sl 0 0 4 0 4 3 0 3"}, 0, 0, 4, 3},
        {"sc sector", {"sc 0 0 10 1 0 45 90 5"}, -kS45, 0, kS45, 10},
        {"sc segment", {"sc 0 0 10 1 0 45 90 -1"}, -kS45, kS45, kS45, 10},
        {"sc whole", {"sc 0 0 10 0.5 0 45 90 100"}, -10, -5, 10, 5},
        {"se segment", {"se 0 0 10 1 0 45 90 0"}, -kS45, kS45, kS45, 10},
        {"so ring part", {"so 0 0 10 1 0 45 90 5"}, -kS45, kS45 / 2, kS45, 10},
        {"sg whole ring", {"sg 0 0 10 1 0 0 360 5"}, -10, -10, 10, 10},
    };
    for (const TBoxCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        const TJGdata d = ReadAll(c.records);
        // Every case must give exactly one entity; the dimension's three records, for example, are
        // joined into one.
        ASSERT_EQ(d.Entities().size(), 1u);
        const TJwwBox b = JwwEntityExtent(d, d.Entities()[0]);
        EXPECT_NEAR(b.x0, c.x0, 1e-9);
        EXPECT_NEAR(b.y0, c.y0, 1e-9);
        EXPECT_NEAR(b.x1, c.x1, 1e-9);
        EXPECT_NEAR(b.y1, c.y1, 1e-9);
    }
}

// The angles' contract that keeps axis-parallel shapes exact: equality, not
// nearness, at the multiples of 90 and along the axes.
// A text made from the host's current settings takes its kind's sizes and
// colour, and its box is the one the extents give the same text once read.
TEST(Texts, MadeFromTheHostsKindAndMeasuredAsRead)
{
    TJGdata d = ReadAll({"lg0", "ly3", "cn1", "lgF"});
    // Width, height, spacing and colour of kind 4, all unlike kind 1 and the free sizes below, so
    // taking them from the wrong place would show.
    d.Mojisyu[4] = {5.0, 6.0, 1.0, 7};
    d.CurMjsW = 8.0;
    d.CurMjsH = 9.0;
    d.CurMjsD = 0.25;
    d.CurMjsC = 2;
    d.CurFont = u"<明朝>";
    struct Case {
        int32_t cn;     // asked for
        int32_t kind;   // what the text gets
        double mw, mh, md;
        int32_t col;
    };
    // The colour of kind 1 is read from the table because the header sets none for it. Both -1 and
    // 11 fall back to the host's current kind, while 0 is a valid request for the free sizes.
    const Case cases[] = {
        {-1, 1, 2.0, 3.0, 0.5, d.Mojisyu[1].mc},  // the host's current kind
        {4, 4, 5.0, 6.0, 1.0, 7},
        {0, 0, 8.0, 9.0, 0.25, 2},                 // the current free sizes
        {11, 1, 2.0, 3.0, 0.5, d.Mojisyu[1].mc},  // outside the table: current
    };
    for (const Case& c : cases) {
        const TJwwEntText t = JwwMakeText(d, u"AB", 10.0, 20.0, 0.0, 1.0, c.cn);
        EXPECT_EQ(t.cn, c.kind) << c.cn;
        EXPECT_EQ(t.mw, c.mw) << c.cn;
        EXPECT_EQ(t.mh, c.mh) << c.cn;
        EXPECT_EQ(t.md, c.md) << c.cn;
        EXPECT_EQ(t.att.Col, c.col) << c.cn;
        EXPECT_EQ(t.att.LGrp, d.CurLGrp);
        EXPECT_EQ(t.att.Lay, d.CurLay);
        EXPECT_EQ(t.fo, u"<明朝>");
        EXPECT_EQ(t.st, u"AB");
    }
    // Kind 1 in layer group 0 (scale 2), upwards: two half-width characters
    // of width 1 and a spacing of 0.5, so 2.5 long and 3 high, doubled.
    d.CurLGrp = 0;
    // Leaving out the kind means the current one, kind 1. JwwTextBox finds the scale from the
    // text's layer group, while JwwTextCorners is handed the 2 directly, so equal corners show the
    // lookup is right.
    const auto box = JwwTextBox(d, JwwMakeText(d, u"AB", 10.0, 20.0, 0.0, 1.0));
    const auto corners = JwwTextCorners(JwwMakeText(d, u"AB", 10.0, 20.0, 0.0, 1.0), 2.0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(box[i].x, corners[i].x, 1e-12);
        EXPECT_NEAR(box[i].y, corners[i].y, 1e-12);
    }
    // Corners 0 to 1 run along the text and 0 to 3 across it. As the text goes upwards, its length
    // shows in y and its height in x, to the left.
    EXPECT_NEAR(box[1].y - box[0].y, 5.0, 1e-12);
    EXPECT_NEAR(box[0].x - box[3].x, 6.0, 1e-12);
}

// Right angles are compared with EXPECT_EQ because a cosine of 90 degrees taken through radians
// gives a tiny non-zero number, which would push axis-parallel shapes slightly off their line.
// Angles beyond one turn must be folded first: 450 counts as 90.
TEST(Plane, ExactAtRightAnglesAndAlongTheAxes)
{
    struct TCosSin {
        double deg, c, s;
    };
    for (const TCosSin& k : {TCosSin{0, 1, 0}, TCosSin{90, 0, 1}, TCosSin{180, -1, 0}, TCosSin{-90, 0, -1},
                             TCosSin{450, 0, 1}, TCosSin{-720, 1, 0}}) {
        SCOPED_TRACE(k.deg);
        const TJwwPoint p = JwwCosSinDeg(k.deg);
        EXPECT_EQ(p.x, k.c);
        EXPECT_EQ(p.y, k.s);
    }
    EXPECT_NEAR(JwwCosSinDeg(60).x, 0.5, 1e-15);
    // A vector of no length has no direction, and 0 is the agreed answer. The negative x axis
    // gives 180, not -180.
    EXPECT_EQ(JwwAngleDeg(0, 0), 0);
    EXPECT_EQ(JwwAngleDeg(-3, 0), 180);
    EXPECT_EQ(JwwAngleDeg(0, 2), 90);
    EXPECT_EQ(JwwAngleDeg(0, -2), -90);
    EXPECT_NEAR(JwwAngleDeg(-1, -1), -135, 1e-12);
    // The sweep runs counter-clockwise; no sweep at all is the whole turn.
    EXPECT_EQ(JwwSweepDeg(350, 10), 20);
    // Going counter-clockwise from 90 to 0 takes the long way round, 270. From 30 to 390 ends
    // where it began and so counts as the whole turn, like 30 to 30.
    EXPECT_EQ(JwwSweepDeg(90, 0), 270);
    EXPECT_EQ(JwwSweepDeg(30, 30), 360);
    EXPECT_EQ(JwwSweepDeg(30, 390), 360);
    // Flattened by 0.5, mirrored by a negative flatness, tilted by 90.
    const TJwwEllipse e{1, 2, 10, -0.5, 90};
    // At angle 0 the point lies 10 along the long axis, which the tilt turns upwards: 2 + 10 = 12.
    // At 90 it lies 10 * -0.5 = -5 across, and the tilt turns that to 5 on the right: 1 + 5 = 6.
    EXPECT_EQ(e.At(0).x, 1);
    EXPECT_EQ(e.At(0).y, 12);
    EXPECT_EQ(e.At(90).x, 6);
    EXPECT_EQ(e.At(90).y, 2);
}

// The line reaches down to y 0, the point gives the left edge -3, and the circle gives 20 + 2 = 22
// on the right and at the top. With no entities the box stays empty, not a point at the origin.
TEST(Extents, SelectionIsTheUnionAndEmptyWithoutEntities)
{
    EXPECT_TRUE(JwwSelectionExtent(TJGdata{}).Empty());
    const TJGdata d = ReadAll({"0 0 10 5", "ci 20 20 2", "pt -3 1"});
    const TJwwBox b = JwwSelectionExtent(d);
    EXPECT_EQ(b.x0, -3);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 22);
    EXPECT_EQ(b.y1, 22);
    // An entry naming no record has no box.
    EXPECT_TRUE(JwwEntityExtent(d, TJwwEntNo{kJwwCircle, 5}).Empty());
    // A kind number that matches no entity kind is treated like a missing record and gives an
    // empty box, not an error.
    EXPECT_TRUE(JwwEntityExtent(d, TJwwEntNo{99, 0}).Empty());
}

TEST(Visitor, WalksInOrderWithKindsAndPassesOverBadEntries)
{
    TJGdata d = ReadAll({"ci 0 0 1", "0 0 1 1", "sc 0 0 1 1 0 0 90 5", "se 0 0 1 1 0 0 90 0"});
    // Put second, between valid entries, to show that the walk passes over it and goes on. The
    // count has to be raised along with the list, as the next line does, to keep the two in step.
    d.EntNo.insert(d.EntNo.begin() + 1, TJwwEntNo{kJwwArc, 0}); // names no arc
    ++d.EntN;
    std::vector<int32_t> kinds;
    JwwVisitEntities(d, [&](TJwwKind k, const auto&) { kinds.push_back(k); });
    EXPECT_EQ(kinds, (std::vector<int32_t>{kJwwCircle, kJwwLine, kJwwSolidC, kJwwSolidE}));
    // A one-argument callable gets the records alone, changeable.
    JwwVisitEntities(d, [](auto& rec) { rec.att.Lay = 7; });
    // The visitor hands out the records themselves, not copies, so the new layer is seen in the
    // lists afterwards.
    for (const TJwwEntCircle& c : d.Circles())
        EXPECT_EQ(c.att.Lay, 7);
    EXPECT_EQ(d.Lines()[0].att.Lay, 7);
}

// ---- Transforms over generated selections -------------------------------------

// A selection of every kind built from random numbers, texts in layer
// group 0 (scale 2); a polyline and a block read last.
TJGdata Generated(uint32_t seed)
{
    // The seed fixes the generator, but the order in which a call's arguments are evaluated is up
    // to the compiler. Tests should rely on relations between before and after, not on particular
    // numbers.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    // Used for radii, so they are at least 1 and no circle shrinks to a point. The flatness range
    // below likewise stays clear of 0, where an ellipse would collapse to a line.
    std::uniform_real_distribution<double> pos(1.0, 20.0);
    std::uniform_real_distribution<double> ang(-180.0, 180.0);
    std::uniform_real_distribution<double> flat(0.2, 1.5);
    TJGdata d = ReadAll({});
    d.A_Lay(3);
    d.A_Col(4, 0);
    for (int i = 0; i < 3; ++i) {
        d.A_Line(u(gen), u(gen), u(gen), u(gen));
        d.A_Circle(u(gen), u(gen), pos(gen));
        d.A_Arc(u(gen), u(gen), pos(gen), ang(gen), ang(gen), flat(gen), ang(gen));
        // Drawn once so that cosine and sine belong to the same angle and the text's direction has
        // length 1. The unit here is radians, so the range of 180 merely spreads the directions.
        const double a = ang(gen);
        d.A_Text(0, u(gen), u(gen), std::cos(a), std::sin(a), u"Ab日本");
        d.A_Ten(u(gen), u(gen));
        d.A_Mark(u(gen), u(gen), 1.0, ang(gen), 3);
        d.A_Dim(u(gen), u(gen), u(gen), u(gen), u(gen), u(gen), 1.0, 0.0, u"12");
        d.A_Solid2(u(gen), u(gen), u(gen), u(gen));
        d.A_Solid3(u(gen), u(gen), u(gen), u(gen), u(gen), u(gen));
        // One corner at the origin, one on each positive axis and one between them, so the edges
        // never cross.
        d.A_Solid4(0, 0, pos(gen), 0, pos(gen), pos(gen), 0, pos(gen));
        d.A_SolidC(u(gen), u(gen), pos(gen), flat(gen), ang(gen), ang(gen), pos(gen) * 10, i == 0 ? 5 : -1);
        d.A_SolidD(u(gen), u(gen), pos(gen), flat(gen), ang(gen), ang(gen), pos(gen) * 10, 0);
        // Kept in a variable because the inner radius is derived from it: r / 2 and r / 3 stay
        // below the outer radius, whatever is drawn.
        const double r = pos(gen);
        d.A_SolidO(u(gen), u(gen), r, flat(gen), ang(gen), ang(gen), pos(gen) * 10, r / 2);
        d.A_SolidG(u(gen), u(gen), r, flat(gen), ang(gen), ang(gen), 360.0, r / 3);
    }
    // The tests count from the end of the order list: the block is the last entry, and the
    // polyline's two lines are the two before it. Something added after this line would break
    // them.
    testutil::Read<Peer>(d, {"pl", "0 0 10 5", "10 5 20 0", "#", "BL 7 8 name"});
    return d;
}

// Boxes come in the order of the order list, so the same index before and after a transform names
// the same entity.
std::vector<TJwwBox> Boxes(const TJGdata& d)
{
    std::vector<TJwwBox> out;
    for (const TJwwEntNo& e : d.Entities())
        out.push_back(JwwEntityExtent(d, e));
    return out;
}

// The box around the images of a box's corners.
TJwwBox Image(const TJwwTransform& t, const TJwwBox& b)
{
    TJwwBox out;
    // All four corners are needed. After a rotation, two opposite corners alone no longer span the
    // image.
    for (const TJwwPoint& p : {TJwwPoint{b.x0, b.y0}, TJwwPoint{b.x1, b.y0}, TJwwPoint{b.x0, b.y1}, TJwwPoint{b.x1, b.y1}}) {
        const TJwwPoint q = t.Apply(p.x, p.y);
        out.Add(q.x, q.y);
    }
    return out;
}

void ExpectSameBox(const TJwwBox& a, const TJwwBox& b)
{
    EXPECT_NEAR(a.x0, b.x0, 1e-7);
    EXPECT_NEAR(a.y0, b.y0, 1e-7);
    EXPECT_NEAR(a.x1, b.x1, 1e-7);
    EXPECT_NEAR(a.y1, b.y1, 1e-7);
}

void ExpectInside(const TJwwBox& inner, const TJwwBox& outer)
{
    EXPECT_GE(inner.x0, outer.x0 - 1e-7);
    EXPECT_GE(inner.y0, outer.y0 - 1e-7);
    EXPECT_LE(inner.x1, outer.x1 + 1e-7);
    EXPECT_LE(inner.y1, outer.y1 + 1e-7);
}

// The report names positions in the order list, not record numbers, so the position has to be
// passed.
bool Moved(const TJwwTransformReport& r, size_t p)
{
    return std::find(r.movedOnly.begin(), r.movedOnly.end(), p) != r.movedOnly.end();
}

// Transforming an entity and then boxing it is compared with boxing it and then transforming the
// box. Where axes map onto axes the two agree. A turn by 33 degrees makes the box of the turned
// box larger than needed, so there the entity's box must merely lie inside it.
TEST(Transforms, ExtentOfTheImageIsTheImageOfTheExtent)
{
    struct TCase {
        std::string_view what;
        TJwwTransform t;
        bool axisParallel; // boxes map onto boxes
    };
    const std::vector<TCase> cases = {
        {"move", TJwwTransform::Move(12.5, -7), true},
        {"scale", TJwwTransform::Scale(3, 4, 2.5), true},
        {"negative scale", TJwwTransform::Scale(-3, 1, -0.5), true},
        {"x/y scale", TJwwTransform::ScaleXY(1, 2, 3, 0.5), true},
        {"x/y scale with a mirror", TJwwTransform::ScaleXY(1, 2, -2, 0.75), true},
        {"rotate", TJwwTransform::Rotate(5, 5, 33), false},
        {"rotate 90", TJwwTransform::Rotate(0, 0, 90), true},
        {"mirror", TJwwTransform::Mirror(0, 0, 3, 1), false},
        {"mirror in y", TJwwTransform::Mirror(2, 0, 2, 1), true},
    };
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            // Built anew for each case because the transform changes the data in place.
            TJGdata d = Generated(seed);
            const std::vector<TJwwBox> before = Boxes(d);
            const TJwwTransformReport r = JwwTransformAll(d, c.t);
            ASSERT_TRUE(r.applied);
            const std::vector<TJwwBox> after = Boxes(d);
            ASSERT_EQ(after.size(), before.size());
            for (size_t p = 0; p < before.size(); ++p) {
                SCOPED_TRACE(p);
                // These entities kept their shape and had just their position transformed, so
                // their boxes do not follow the rule.
                if (Moved(r, p))
                    continue;
                if (c.axisParallel)
                    ExpectSameBox(after[p], Image(c.t, before[p]));
                else
                    ExpectInside(after[p], Image(c.t, before[p]));
            }
        }
    }
}

TEST(Transforms, WhatIsOnlyMovedIsReported)
{
    TJGdata d = Generated(1);
    // Holds the data by reference, so it gives the kinds after the transform. The reported
    // positions still fit because each entity keeps its place in the order list.
    const auto kindAt = [&](size_t p) { return d.Entities()[p].yn; };
    const TJwwTransformReport stretch = JwwTransformAll(d, TJwwTransform::ScaleXY(0, 0, 2, 1));
    std::vector<int32_t> kinds;
    for (size_t p : stretch.movedOnly)
        kinds.push_back(kindAt(p));
    for (int32_t k : kinds)
        EXPECT_TRUE(k == kJwwText || k == kJwwDim || k == kJwwMark || k == kJwwBlock) << k;
    // All three generated texts and the one block must be reported, since stretching x alone would
    // distort them. Lines, circles and solids have records that can hold the stretched shape.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kJwwText), 3);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kJwwBlock), 1);
    // The circles became arcs, in their places of the order list.
    EXPECT_EQ(d.EntCircN, 0);
    EXPECT_TRUE(d.Circles().empty());
    size_t arcs = 0;
    JwwVisitEntities(d, [&](TJwwKind k, const auto&) { arcs += k == kJwwArc; });
    // Three generated arcs and three circles that a stretch by 2 in x turned into arcs.
    EXPECT_EQ(arcs, 6u);
    // Each list in the order the order list names it, as after reading.
    EXPECT_EQ(testutil::EntityInvariantFault(d), "");

    EXPECT_TRUE(JwwTransformAll(d, TJwwTransform::Move(1, 2)).movedOnly.empty());
    // Scaling by 0 would fold everything onto a point, and a mirror line through two equal points
    // has no direction. Both are refused, with applied false.
    EXPECT_FALSE(JwwTransformAll(d, TJwwTransform::Scale(0, 0, 0)).applied);
    EXPECT_FALSE(JwwTransformAll(d, TJwwTransform::Mirror(1, 1, 1, 1)).applied);
    // A position beyond the order list is answered with None and not treated as an error.
    EXPECT_EQ(JwwTransformEntity(d, 999, TJwwTransform::Move(1, 2)), TJwwFit::None);
}

// Every number of every record within tol of the other's, angles modulo 360.
void ExpectNear(const TJGdata& a, const TJGdata& b, double tol)
{
    // A failed assertion leaves this function, not the calling test, and keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(a.Entities().size(), b.Entities().size());
    const auto angle = [&](double x, double y) {
        // The remainder brings the difference to between -180 and 180, so 359.9999999999 and 0
        // count as near.
        EXPECT_NEAR(std::remainder(x - y, 360.0), 0.0, tol);
    };
    const auto num = [&](double x, double y) { EXPECT_NEAR(x, y, tol); };
    for (size_t p = 0; p < a.Entities().size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(a.Entities()[p].yn, b.Entities()[p].yn);
        const TJwwEntNo eb = b.Entities()[p];
        JwwVisitEntity(a, a.Entities()[p], [&](const auto& ra) {
            JwwVisitEntity(b, eb, [&](const auto& rb) {
                using A = std::remove_cvref_t<decltype(ra)>;
                using B = std::remove_cvref_t<decltype(rb)>;
                // The nested visits are compiled for every pair of record types, and fields such
                // as cr do not exist in all of them. The check at compile time keeps unlike pairs
                // from being built; if one turns up at run time, the else branch fails the test.
                if constexpr (std::is_same_v<A, B>) {
                    EXPECT_EQ(ra.att.Lay, rb.att.Lay);
                    EXPECT_EQ(ra.att.Col, rb.att.Col);
                    // The box covers position and size for every kind. The branches below add what
                    // a box cannot tell apart, such as start angles, text contents or the polyline
                    // number.
                    const TJwwBox ba = JwwEntityExtent(a, a.Entities()[p]);
                    const TJwwBox bb = JwwEntityExtent(b, eb);
                    num(ba.x0, bb.x0);
                    num(ba.y0, bb.y0);
                    num(ba.x1, bb.x1);
                    num(ba.y1, bb.y1);
                    if constexpr (std::is_same_v<A, TJwwEntLine>) {
                        EXPECT_EQ(ra.CrvNo, rb.CrvNo);
                    } else if constexpr (std::is_same_v<A, TJwwEntArc>) {
                        num(ra.cr, rb.cr);
                        num(ra.he, rb.he);
                        angle(ra.ka, rb.ka);
                        angle(ra.sa, rb.sa);
                        angle(ra.ea, rb.ea);
                    } else if constexpr (std::is_same_v<A, TJwwEntText>) {
                        num(ra.x2, rb.x2);
                        num(ra.y2, rb.y2);
                        num(ra.mh, rb.mh);
                        EXPECT_EQ(ra.st, rb.st);
                    } else if constexpr (std::is_same_v<A, TJwwEntMark>) {
                        angle(ra.ang, rb.ang);
                    } else if constexpr (std::is_same_v<A, TJwwEntSldC> || std::is_same_v<A, TJwwEntSldD>) {
                        num(ra.cr, rb.cr);
                        angle(ra.ka, rb.ka);
                        angle(ra.sa, rb.sa);
                        num(ra.da, rb.da);
                    }
                } else {
                    ADD_FAILURE() << "record types differ";
                }
            });
        });
    }
}

TEST(Transforms, WholeTurnsAndDoubleMirrorsGiveTheEntitiesBack)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const TJGdata original = Generated(seed);
        TJGdata turned = original;
        // One full turn is checked first, then four quarter turns are applied to the same copy, so
        // rounding from five transforms adds up and must still stay within the tolerance.
        JwwTransformAll(turned, TJwwTransform::Rotate(3, -4, 360));
        ExpectNear(turned, original, 1e-9);
        for (int i = 0; i < 4; ++i)
            JwwTransformAll(turned, TJwwTransform::Rotate(3, -4, 90));
        ExpectNear(turned, original, 1e-9);
        TJGdata mirrored = original;
        for (int i = 0; i < 2; ++i)
            JwwTransformAll(mirrored, TJwwTransform::Mirror(1, 2, 4, 7));
        ExpectNear(mirrored, original, 1e-9);
        TJGdata scaled = original;
        // Both steps share the centre 5, 5 and 4 * 0.25 = 1, so together they leave everything in
        // place.
        JwwTransformAll(scaled, TJwwTransform::Scale(5, 5, 4));
        JwwTransformAll(scaled, TJwwTransform::Scale(5, 5, 0.25));
        // Texts took kind 0 on the way; their geometry is back.
        ExpectNear(scaled, original, 1e-9);
    }
}

TEST(Transforms, SingleEntityAndPolylinesKept)
{
    TJGdata d = Generated(2);
    const TJGdata before = d;
    const size_t last = d.Entities().size() - 1;
    // Two before the last entry, the block, is the first of the polyline's two lines; the
    // assertion below guards this against changes in Generated.
    const size_t polyline = last - 2;
    ASSERT_EQ(d.Entities()[polyline].yn, kJwwLine);
    const size_t line = static_cast<size_t>(d.Entities()[polyline].no);
    // Moving one line of a polyline must not drag its neighbour along, and the line keeps its
    // polyline number although it no longer meets the other one.
    EXPECT_EQ(JwwTransformEntity(d, polyline, TJwwTransform::Move(1, 0)), TJwwFit::Exact);
    EXPECT_EQ(d.Lines()[line].x1, before.Lines()[line].x1 + 1);
    EXPECT_GT(d.Lines()[line].CrvNo, 0);
    EXPECT_EQ(d.Lines()[line].CrvNo, before.Lines()[line].CrvNo);
    EXPECT_EQ(d.Lines()[line + 1].x1, before.Lines()[line + 1].x1);
    // A single circle stretched becomes an arc; the other circles keep
    // their places.
    size_t circle = 0;
    while (d.Entities()[circle].yn != kJwwCircle)
        ++circle;
    EXPECT_EQ(JwwTransformEntity(d, circle, TJwwTransform::ScaleXY(0, 0, 1, 2)), TJwwFit::Exact);
    EXPECT_EQ(d.Entities()[circle].yn, kJwwArc);
    EXPECT_EQ(d.EntCircN, before.EntCircN - 1);
    // The new arc is found through the order list: its place there is unchanged, but its record
    // now stands in another list under another number.
    const TJwwEntArc& a = d.Arcs()[static_cast<size_t>(d.Entities()[circle].no)];
    // The circle list has closed the gap, so the former second circle is now first. Circle numbers
    // in the order list must have been lowered to match.
    ASSERT_EQ(d.Circles()[0].cx, before.Circles()[1].cx);
    const TJwwEntCircle& c = before.Circles()[0];
    EXPECT_NEAR(a.cx, c.cx, 1e-12);
    EXPECT_NEAR(a.cy, 2 * c.cy, 1e-12);
    const TJwwBox b = JwwEntityExtent(d, d.Entities()[circle]);
    // Twice the radius in y, doubled by the stretch, gives 4 * cr; the width stays at 2 * cr.
    EXPECT_NEAR(b.y1 - b.y0, 4 * c.cr, 1e-9);
    EXPECT_NEAR(b.x1 - b.x0, 2 * c.cr, 1e-9);
    EXPECT_EQ(testutil::EntityInvariantFault(d), "");
    for (size_t p = 0; p < d.Entities().size(); ++p) {
        if (before.Entities()[p].yn == kJwwCircle && p != circle) {
            EXPECT_EQ(d.Entities()[p].yn, kJwwCircle);
            // Compared through each side's own order list, since the remaining circles' numbers
            // have changed and equal numbers no longer mean the same circle.
            EXPECT_EQ(JwwEntityExtent(d, d.Entities()[p]).x0, JwwEntityExtent(before, before.Entities()[p]).x0);
        }
    }
}

TEST(Transforms, ReemittedAndReadBackGiveTheTransformedRecords)
{
    const std::vector<TJwwTransform> transforms = {
        TJwwTransform::Move(10, 20), TJwwTransform::Rotate(1, 1, 30), TJwwTransform::Mirror(0, 0, 1, 2),
        TJwwTransform::Scale(0, 0, 1.5), TJwwTransform::ScaleXY(0, 0, 2, 0.5)};
    testutil::TempDir dir;
    for (const TJwwTransform& t : transforms) {
        TJGdata d = Generated(3);
        // Blocks are read, never written back: the last entry goes.
        ASSERT_EQ(d.Entities().back().yn, kJwwBlock);
        // Lowering the count is enough to take the block out of what is transformed, written and
        // compared.
        --d.EntN;
        ASSERT_TRUE(JwwTransformAll(d, t).applied);
        // The order matters: S_Init starts the output, S_EntAllp adds the entities to it, and
        // SaveTempFile then writes it to the exchange file.
        d.S_Init();
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        ASSERT_TRUE(d.SaveTempFile(dir.Exchange()));
        TJGdata back;
        // The file is read for its commands alone, so the text sizes and the layer group scale
        // must be in place first. Without them the texts would be measured differently and their
        // boxes would not match.
        testutil::Read<Peer>(back, kHeader);
        ASSERT_TRUE(back.OpenTempFile(dir.Exchange(), TJwwReadParts::Commands));
        ExpectNear(back, d, 1e-9);
    }
}

} // namespace
