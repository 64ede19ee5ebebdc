// Reading the entity records: attributes, texts and their sizes, points and
// marks, blocks, solids and their reduction, polylines and dimensions.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileFixtures.h"
#include "Invariants.h"
#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::EntityInvariantFault;
using testutil::Utf8;

namespace {

// Fixes the peer type of the shared helper, so that a test names only the reader and its records.
// The records are views: a string built inside the call lives until the call's full expression
// ends, which is long enough for the read.
void Read(TJGdata& d, const std::vector<std::string_view>& records)
{
    testutil::Read<Peer>(d, records);
}

// Labels a failed case by its records. Every record is followed by the separator, the last one
// too, so {"pl", L} becomes "pl | 1 1 2 2 | ".
std::string Joined(const std::vector<std::string_view>& records)
{
    std::string s;
    for (auto r : records)
        s += std::string(r) + " | ";
    return s;
}

// Reduces the reader's order list to pairs that compare with ==: the kind of the entity, then its
// index in the list of that kind. Only the first EntN entries are taken.
std::vector<std::pair<int32_t, int32_t>> Order(const TJGdata& d)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < d.EntN; ++i)
        out.emplace_back(d.EntNo[static_cast<size_t>(i)].yn, d.EntNo[static_cast<size_t>(i)].no);
    return out;
}

// A line of four numbers.
constexpr std::string_view L = "1 1 2 2";

} // namespace

TEST(reader_entities, order_list_follows_the_records)
{
    TJGdata d;
    Read(d, {"ci 0 0 5", "1 2 3 4", "pt 1 2", "ci 0 0 6"});
    // The second number counts within a kind, from 0. The last circle is fourth in the file but
    // second among the circles, so it is {kJwwCircle, 1} and its radius is found in EntCirc[1].
    const std::vector<std::pair<int32_t, int32_t>> order = {
        {kJwwCircle, 0}, {kJwwLine, 0}, {kJwwPoint, 0}, {kJwwCircle, 1}};
    EXPECT_EQ(Order(d), order);
    EXPECT_EQ(d.EntCirc[1].cr, 6.0);
    // The check answers with a description of the fault; an empty one means that it found none.
    EXPECT_EQ(EntityInvariantFault(d), "");
}

TEST(reader_entities, entities_take_the_working_attributes_and_consume_marks)
{
    TJGdata d;
    // The count of values decides what "ci" is: three make a circle, seven an arc. The attribute
    // records come first because an entity copies the working values that stand when its own
    // record is read.
    Read(d, {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "z3", "hhp7", "ci 1 2 3", "ci 4 5 6 7 8 9 10"});
    // An ASSERT, since the lines below index the list and must not run when it is empty.
    ASSERT_EQ(d.EntCircN, 1);
    const TJwwEntAttr& a = d.EntCirc[0].att;
    EXPECT_EQ(a.IPNo, 7);
    EXPECT_EQ(a.LGrp, 2);
    EXPECT_EQ(a.Lay, 3);
    EXPECT_EQ(a.Col, 4);
    EXPECT_EQ(a.Ltp, 5);
    EXPECT_EQ(a.Wid, 6);
    // Each mark is one bit: z1 gives 1 and z3 gives 4, together 5.
    EXPECT_EQ(a.Attr, 5);
    EXPECT_EQ(d.EntCirc[0].cx, 1.0);
    EXPECT_EQ(d.EntCirc[0].cy, 2.0);
    EXPECT_EQ(d.EntCirc[0].cr, 3.0);

    // The marks and the point number went with the circle; the rest stays.
    ASSERT_EQ(d.EntArcN, 1);
    const TJwwEntArc& arc = d.EntArc[0];
    EXPECT_EQ(arc.att.IPNo, 0);
    EXPECT_EQ(arc.att.Attr, 0);
    EXPECT_EQ(arc.att.Col, 4);
    EXPECT_EQ(arc.att.Wid, 6);
    EXPECT_EQ(arc.cx, 4.0);
    EXPECT_EQ(arc.cy, 5.0);
    EXPECT_EQ(arc.cr, 6.0);
    EXPECT_EQ(arc.sa, 7.0);
    EXPECT_EQ(arc.ea, 8.0);
    EXPECT_EQ(arc.he, 9.0);
    EXPECT_EQ(arc.ka, 10.0);
}

TEST(reader_entities, point_number_applies_to_the_next_line_only)
{
    TJGdata d;
    // The "ln" after the number is a suffix and does not disturb it. The point number goes to the
    // first line, z2 to the second, and the third line finds both used up.
    Read(d, {"hhp3ln", L, "z2", L, L});
    ASSERT_EQ(d.EntLineN, 3);
    EXPECT_EQ(d.EntLine[0].att.IPNo, 3);
    EXPECT_EQ(d.EntLine[1].att.IPNo, 0);
    EXPECT_EQ(d.EntLine[1].att.Attr, 2);
    EXPECT_EQ(d.EntLine[2].att.Attr, 0);
}

// ---- Texts -------------------------------------------------------------------

TEST(reader_entities, each_text_key_gives_its_kind)
{
    // The place of a key in this array is the kind number expected in the text: "ch" is 0, "cs" is
    // 2, "c2" is 9. Reordering the keys would break the test.
    const std::string_view keys[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    for (int32_t no = 0; no < 10; ++no) {
        // A new reader for each key, so the text is always the first entity and its order entry is
        // {kJwwText, 0}.
        TJGdata d;
        Read(d, {std::string(keys[no]) + " 1 2 3 4 x"});
        ASSERT_EQ(d.EntTextN, 1) << keys[no];
        EXPECT_EQ(d.EntText[0].no, no) << keys[no];
        EXPECT_EQ(Order(d), (std::vector<std::pair<int32_t, int32_t>>{{kJwwText, 0}})) << keys[no];
    }
}

TEST(reader_entities, text_fields)
{
    TJGdata d;
    // A quote before the text takes the rest of the record as it stands: the double blank, the
    // inner quotes and the trailing blank all survive. The same quote in the "cn" record lets the
    // font name hold a blank.
    Read(d, {"lc7", "cc4", "cn\"$Font A", "z4", "ch 10 20 1 0.5 \"Hello  \"World\" ", "ch 1 2 3 4", "cv 1 2 3 4 \""});
    ASSERT_EQ(d.EntTextN, 2);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.x1, 10.0);
    EXPECT_EQ(t.y1, 20.0);
    EXPECT_EQ(t.x2, 1.0);
    EXPECT_EQ(t.y2, 0.5);
    EXPECT_EQ(Utf8(t.st), "Hello  \"World\" ");
    EXPECT_EQ(t.fo, u"Font A");
    EXPECT_EQ(t.cc, 4);
    // The "cn" record with a "$" sets the font only, so the text kind keeps its default of 1.
    EXPECT_EQ(t.cn, 1);
    // z4 is bit value 8. The first text uses it up, which is why the later text below has 0.
    EXPECT_EQ(t.att.Attr, 8);
    EXPECT_EQ(t.att.Ltp, 1);
    // A text without a text token is nothing; an empty quoted text is a text.
    EXPECT_EQ(d.EntText[1].no, 1);
    EXPECT_EQ(d.EntText[1].st, u"");
    EXPECT_EQ(d.EntText[1].att.Attr, 0);
}

// Kinds 1 to 10 take size and colour from the header table, and kind 0 takes them from the four
// values of its own record. In the other cases here the working size applies, at its defaults 2,
// 2, 0 and colour 1, while the text still keeps the kind number it was given.
TEST(reader_entities, text_size_and_colour_come_from_the_text_kind)
{
    struct Case {
        std::string_view kind;
        int32_t cn;
        double mw, mh, md;
        int32_t col;
    };
    const Case cases[] = {
        {"cn1", 1, 1, 11, 0.5, 21},
        {"cn3", 3, 3, 13, 0.5, 23},
        {"cn10", 10, 10, 20, 0.5, 30},
        {"cn0 4 5 0.25 6", 0, 4, 5, 0.25, 6},
        {"cn0", 0, 2, 2, 0, 1},
        {"cn11", 11, 2, 2, 0, 1},
        {"cn-1", -1, 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        TJGdata d;
        // Each column has its own range of values, so a mix-up shows: row n holds width n, height
        // 10 + n and colour 20 + n. For "cn3" that is 3, 13, 0.5 and 23. The "lc5" below must not
        // show up in any text colour.
        Read(d, {"hcw 1 2 3 4 5 6 7 8 9 10", "hch 11 12 13 14 15 16 17 18 19 20",
                 "hcd 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5", "hcc 21 22 23 24 25 26 27 28 29 30",
                 "lc5", c.kind, "ch 0 0 1 0 t"});
        ASSERT_EQ(d.EntTextN, 1) << c.kind;
        const TJwwEntText& t = d.EntText[0];
        EXPECT_EQ(t.cn, c.cn) << c.kind;
        EXPECT_EQ(t.mw, c.mw) << c.kind;
        EXPECT_EQ(t.mh, c.mh) << c.kind;
        EXPECT_EQ(t.md, c.md) << c.kind;
        EXPECT_EQ(t.att.Col, c.col) << c.kind;
    }
}

// ---- Points, marks, blocks ------------------------------------------------------

TEST(reader_entities, points_and_marks_take_the_point_colour)
{
    TJGdata d;
    // Here too the token count decides. Two values make a point, and five make a mark, whose
    // further tokens are ignored. The last record, with four values, makes no entity at all.
    Read(d, {"lc3", "pn6", "pt 1 2", "pt 1 2 3", "pt 1 2 1.5 45 7 extra", "pt 1 2 3 4"});
    ASSERT_EQ(d.EntPntN, 1);
    EXPECT_EQ(d.EntPnt[0].px, 1.0);
    EXPECT_EQ(d.EntPnt[0].py, 2.0);
    EXPECT_EQ(d.EntPnt[0].att.Col, 6);
    // Three values make four tokens: a line from (0, 1) to (2, 3).
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine[0].y1, 1.0);
    // The line follows "lc3", not the point colour of "pn6" that the point and the mark take.
    EXPECT_EQ(d.EntLine[0].att.Col, 3);
    ASSERT_EQ(d.EntMarkN, 1);
    const TJwwEntMark& m = d.EntMark[0];
    EXPECT_EQ(m.att.Col, 6);
    EXPECT_EQ(m.px, 1.0);
    EXPECT_EQ(m.py, 2.0);
    EXPECT_EQ(m.bai, 1.5);
    EXPECT_EQ(m.ang, 45.0);
    EXPECT_EQ(m.cod, 7);
    EXPECT_EQ(d.EntN, 3);
}

TEST(reader_entities, blocks)
{
    TJGdata d;
    // Without a quote the name is a single token, so the "2" after it is not part of it. A record
    // without a name makes no block. With a quote the name runs to the end of the record, blank
    // included.
    Read(d, {"lc4", "BL 10 20 扉Ａ 2", "BL 1 2", "BL 1 2 \"a b"});
    ASSERT_EQ(d.EntBlkN, 2);
    EXPECT_EQ(d.EntBlk[0].px, 10.0);
    EXPECT_EQ(d.EntBlk[0].py, 20.0);
    EXPECT_EQ(Utf8(d.EntBlk[0].nam), "扉Ａ");
    EXPECT_EQ(d.EntBlk[0].att.Col, 4);
    EXPECT_EQ(d.EntBlk[1].nam, u"a b");
}

// ---- Solids ------------------------------------------------------------------

TEST(reader_entities, solids_reduce_coinciding_corners)
{
    struct Case {
        std::string_view record;
        int32_t kind;               // kJwwSolid2 .. kJwwSolid4, or 0 for nothing
        std::vector<double> points; // x1, y1, x2, y2 ...
    };
    // With three corners only neighbours are compared, so "0 0 5 5 0 0" stays a three-corner solid
    // although its first and last corners are equal. With four corners other pairs count as well:
    // in "0 0 5 0 0 0 0 5" the third corner equals the first and is dropped, which leaves the
    // first, second and fourth.
    const Case cases[] = {
        {"sl 1 2 3 4", kJwwSolid2, {1, 2, 3, 4}},
        {"sl 1 1 1 1", kJwwSolid2, {1, 1, 1, 1}},
        // Three corners.
        {"sl 0 0 0 0 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 5 5 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 5 5 0 0", kJwwSolid3, {0, 0, 5, 5, 0, 0}},
        {"sl 0 0 1e-13 -1e-13 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 1e-11 0 5 5", kJwwSolid3, {0, 0, 1e-11, 0, 5, 5}},
        {"sl 0 0 5 0 5 5", kJwwSolid3, {0, 0, 5, 0, 5, 5}},
        // Four corners, by the first rule that holds.
        {"sl 1 1 1 1 1 1 1 1", kJwwSolid2, {1, 1, 1, 1}},
        {"sl 0 0 0 0 0 0 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 5 5 5 5 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 0 0 5 5 5 5", kJwwSolid2, {0, 0, 5, 5}},
        {"sl 0 0 5 0 5 5 5 0", kJwwSolid3, {0, 0, 5, 0, 5, 5}},
        {"sl 0 0 5 0 5 5 0 0", kJwwSolid3, {0, 0, 5, 0, 5, 5}},
        {"sl 0 0 5 0 5 5 5 5", kJwwSolid3, {0, 0, 5, 0, 5, 5}},
        {"sl 0 0 5 0 0 0 0 5", kJwwSolid3, {0, 0, 5, 0, 0, 5}},
        {"sl 0 0 5 0 5 0 0 5", kJwwSolid3, {0, 0, 5, 0, 0, 5}},
        {"sl 0 0 1e-13 1e-13 5 0 5 5", kJwwSolid3, {0, 0, 5, 0, 5, 5}},
        {"sl 0 0 5 0 5 5 0 5", kJwwSolid4, {0, 0, 5, 0, 5, 5, 0, 5}},
        {"sl 0 0 5 0 5 5 0 5 99 99", kJwwSolid4, {0, 0, 5, 0, 5, 5, 0, 5}},
        // Counts that fit no solid row.
        {"sl 1 2 3 4 5", 0, {}},
        {"sl 1 2 3 4 5 6 7", 0, {}},
    };
    for (const Case& c : cases) {
        TJGdata d;
        // Sets a colour, a solid colour value and a mark before the solid, so each case also shows
        // that they reach the kind the solid was reduced to.
        Read(d, {"lc10 255", "z2", c.record});
        EXPECT_EQ(EntityInvariantFault(d), "") << c.record;
        if (c.kind == 0) {
            EXPECT_EQ(d.EntN, 0) << c.record;
            // Nothing was stored, so there is no solid to look at below.
            continue;
        }
        ASSERT_EQ(d.EntN, 1) << c.record;
        EXPECT_EQ(d.EntNo[0].yn, c.kind) << c.record;
        std::vector<double> got;
        // Each kind of solid has its own list and type. The values are copied out here so that the
        // checks after the branches are shared by all three.
        TJwwEntAttr att;
        int32_t color = 0;
        if (c.kind == kJwwSolid2) {
            const auto& s = d.EntSld2[0];
            got = {s.x1, s.y1, s.x2, s.y2};
            att = s.att;
            color = s.Color;
        } else if (c.kind == kJwwSolid3) {
            const auto& s = d.EntSld3[0];
            got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
            att = s.att;
            color = s.Color;
        } else {
            const auto& s = d.EntSld4[0];
            got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
            att = s.att;
            color = s.Color;
        }
        // An exact comparison on purpose: a corner that is kept is stored as read, not averaged
        // with the one it replaced. "0 0 1e-13 -1e-13 5 5" gives 0 0 as its first corner.
        EXPECT_EQ(got, c.points) << c.record;
        EXPECT_EQ(color, 255) << c.record;
        EXPECT_EQ(att.Col, 10) << c.record;
        EXPECT_EQ(att.Attr, 2) << c.record;
        // The mark z2 went into the solid, so the working marks are empty again, whichever kind
        // was made.
        EXPECT_EQ(Peer::Attr(d), 0) << c.record;
    }
}

TEST(reader_entities, circular_solids)
{
    TJGdata d;
    // Seven values are common to the four keys, and the eighth is fl for "sc" and "se" but ri for
    // "so" and "sg". A ninth token is ignored, and the last "sc", with only seven values, makes
    // nothing.
    Read(d, {"lc10 123", "sc 1 2 3 4 5 6 7 8", "se 1 2 3 4 5 6 7 9 x", "lc2",
             "so 1 2 3 4 5 6 7 8.5", "sg 1 2 3 4 5 6 7 0.25", "sc 1 2 3 4 5 6 7"});
    const std::vector<std::pair<int32_t, int32_t>> order = {
        {kJwwSolidC, 0}, {kJwwSolidE, 0}, {kJwwSolidO, 0}, {kJwwSolidG, 0}};
    EXPECT_EQ(Order(d), order);
    const TJwwEntSldC& c = d.EntSldC[0];
    EXPECT_EQ(c.Color, 123);
    EXPECT_EQ(c.att.Col, 10);
    EXPECT_EQ((std::vector<double>{c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(c.fl, 8);
    EXPECT_EQ(d.EntSldE[0].fl, 9);
    const TJwwEntSldD& o = d.EntSldO[0];
    EXPECT_EQ((std::vector<double>{o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da, o.ri}),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8.5}));
    // The solid colour value stays when the colour changes.
    EXPECT_EQ(o.Color, 123);
    EXPECT_EQ(o.att.Col, 2);
    EXPECT_EQ(d.EntSldG[0].ri, 0.25);
}

// ---- Polylines -----------------------------------------------------------------

TEST(reader_entities, polyline_numbers)
{
    struct Case {
        std::vector<std::string_view> records;
        std::vector<int32_t> crvNo; // of the lines read, in order
    };
    // Marks, point numbers, indicated points, names and "hk" leave a polyline open, while an
    // entity other than a line closes it. In the "msg" case the middle line goes to the dimension
    // and is missing from the list, so three lines read give only {1, 0}.
    const Case cases[] = {
        {{L}, {0}},
        {{"pl", L, L, L, "#", L}, {1, 1, 1, 0}},
        {{"pl", L, "#", "pl", L}, {1, 2}},
        {{"pl", L, "pl", L}, {1, 2}},
        {{"pl", "#", "pl", L}, {2}},
        {{"pl", L, "z1", L}, {1, 1}},
        {{"pl", L, "hhp3", L}, {1, 1}},
        {{"pl", L, "hp1 1 2", L}, {1, 1}},
        {{"pl", L, "lgnA", "lynB", L}, {1, 1}},
        {{"pl", L, "hk 5", L}, {1, 1}},
        {{"pl", L, "msg", L, "#", L}, {1, 0}},
        {{"pl", L, "ci 0 0 1", L}, {1, 0}},
        {{"pl", L, "sl 1 2 3 4", L}, {1, 0}},
        {{"pl", L, "ch 1 2 3 4 x", L}, {1, 0}},
        {{"pl", L, "ch 1 2 3 4", L}, {1, 1}}, // no text: nothing ends
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, c.records);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < d.EntLineN; ++i)
            got.push_back(d.EntLine[static_cast<size_t>(i)].CrvNo);
        EXPECT_EQ(got, c.crvNo) << Joined(c.records);
    }
}

TEST(reader_entities, attribute_records_end_a_polyline)
{
    const std::string_view enders[] = {"lg1", "ly1", "lc1", "lt1", "lw1", "cn$F", "cn1", "cc1", "pn1"};
    for (auto e : enders) {
        TJGdata d;
        // The second line has no "#" before it, so only the attribute record can have ended the
        // polyline. This holds for both forms of "cn", font and text kind.
        Read(d, {"pl", L, e, L});
        ASSERT_EQ(d.EntLineN, 2) << e;
        EXPECT_EQ(d.EntLine[0].CrvNo, 1) << e;
        EXPECT_EQ(d.EntLine[1].CrvNo, 0) << e;
    }
}

TEST(reader_entities, marks_inside_a_polyline_go_to_the_next_line)
{
    TJGdata d;
    Read(d, {"pl", L, "z1", L});
    ASSERT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[0].att.Attr, 0);
    EXPECT_EQ(d.EntLine[1].att.Attr, 1);
    // No record here ends the polyline, so it is still open when the records run out.
    EXPECT_TRUE(Peer::CrvFl(d));
}

// ---- Dimensions ------------------------------------------------------------------

TEST(reader_entities, a_dimension_is_its_line_and_its_text)
{
    TJGdata d;
    // The line after "msg" and the "cs" text are taken into the dimension. Neither enters its own
    // list or the order list, which gets one entry for the whole.
    Read(d, {"msg", "0 0 10 0", "cs 5 1 1 0 10"});
    EXPECT_EQ(Order(d), (std::vector<std::pair<int32_t, int32_t>>{{kJwwDim, 0}}));
    EXPECT_EQ(d.EntLineN, 0);
    EXPECT_EQ(d.EntTextN, 0);
    const TJwwEntDim& m = d.EntDim[0];
    EXPECT_EQ((std::vector<double>{m.lin.x1, m.lin.y1, m.lin.x2, m.lin.y2}),
              (std::vector<double>{0, 0, 10, 0}));
    EXPECT_EQ(m.lin.CrvNo, 0);
    // "cs" has kind number 2, the same as in a text that stands alone.
    EXPECT_EQ(m.txt.no, 2);
    EXPECT_EQ(m.txt.st, u"10");
    EXPECT_EQ((std::vector<double>{m.txt.x1, m.txt.y1, m.txt.x2, m.txt.y2}),
              (std::vector<double>{5, 1, 1, 0}));
    EXPECT_EQ(m.txt.fo, Peer::Font(d));
    // The text completes the dimension, so a line or text that follows is an ordinary one again.
    EXPECT_FALSE(Peer::DimFl(d));
}

TEST(reader_entities, dimension_state)
{
    struct Case {
        std::vector<std::string_view> records;
        std::vector<std::pair<int32_t, int32_t>> order;
        // Compared only when a dimension was made; the cases without one carry 0 as a filler.
        double dimX2; // of the first dimension's line
    };
    // The line is held until the "cs" arrives. A second line replaces the first, hence 20 in the
    // second case. "pl", "#" or a circle drops the dimension, and its line with it, so the "cs"
    // after them is a plain text. "lc3" and "hk" do not. In the last case the line is still
    // waiting for a text at the end, and nothing is stored.
    const Case cases[] = {
        // The line after "msg" is no line; a text other than "cs" ends the dimension.
        {{"msg", "0 0 10 0", "ch 5 1 1 0 x"}, {{kJwwText, 0}}, 0},
        {{"msg", "0 0 10 0", "0 0 20 0", "cs 5 1 1 0 x"}, {{kJwwDim, 0}}, 20},
        // Without a line the dimension takes the pending line as it stands.
        {{"msg", "cs 5 1 1 0 x"}, {{kJwwDim, 0}}, 1},
        {{"msg", "0 0 10 0", "cs 5 1 1 0 x", "msg", "cs 5 1 1 0 y"}, {{kJwwDim, 0}, {kJwwDim, 1}}, 10},
        {{"msg", "0 0 10 0", "pl", "cs 5 1 1 0 x"}, {{kJwwText, 0}}, 0},
        {{"msg", "0 0 10 0", "#", "cs 5 1 1 0 x"}, {{kJwwText, 0}}, 0},
        {{"msg", "0 0 10 0", "ci 0 0 1", "cs 5 1 1 0 x"}, {{kJwwCircle, 0}, {kJwwText, 0}}, 0},
        {{"msg", "0 0 10 0", "lc3", "hk 1", "cs 5 1 1 0 x"}, {{kJwwDim, 0}}, 10},
        {{"msg", "0 0 10 0", "cs 5 1 1 0 x", L}, {{kJwwDim, 0}, {kJwwLine, 0}}, 10},
        {{"cs 5 1 1 0 x"}, {{kJwwText, 0}}, 0},
        {{"pl", "msg", L}, {}, 0},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, c.records);
        EXPECT_EQ(Order(d), c.order) << Joined(c.records);
        if (d.EntDimN > 0) {
            EXPECT_EQ(d.EntDim[0].lin.x2, c.dimX2) << Joined(c.records);
        }
        EXPECT_EQ(EntityInvariantFault(d), "") << Joined(c.records);
    }
}

TEST(reader_entities, dimension_attributes_come_from_before_the_line_and_before_the_text)
{
    TJGdata d;
    // The records fall into two groups. Those before the line go to lin.att, those between the
    // line and the text go to the dimension and its text. The line uses up z1 and the point
    // number, so the dimension has Attr 2, not 3, and IPNo 0.
    Read(d, {"lc3", "msg", "z1", "hhp4", "0 0 10 0", "lc5", "z2", "cn0 2 3 0 6", "cs 5 1 1 0 t"});
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& m = d.EntDim[0];
    EXPECT_EQ(m.lin.att.Col, 3);
    EXPECT_EQ(m.lin.att.Attr, 1);
    EXPECT_EQ(m.lin.att.IPNo, 4);
    EXPECT_EQ(m.att.Col, 5);
    EXPECT_EQ(m.att.Attr, 2);
    EXPECT_EQ(m.att.IPNo, 0);
    EXPECT_EQ(m.txt.att.Attr, 2);
    // The text's colour is the fourth value of "cn0 2 3 0 6", not the 5 that "lc5" gives the
    // dimension itself.
    EXPECT_EQ(m.txt.att.Col, 6);
    EXPECT_EQ(m.txt.mw, 2.0);
    EXPECT_EQ(m.txt.mh, 3.0);
    EXPECT_EQ(m.txt.cn, 0);
    EXPECT_EQ(Peer::Attr(d), 0);
    // The pending line keeps its values for a later dimension.
    EXPECT_EQ(d.EntSunLine.x2, 10.0);
}

// ---- Command files -------------------------------------------------------------

// What a tool wrote back reads as the entities it drew: a text command's
// text stands on the line after its record.
TEST(reader_entities, a_command_file_reads_its_texts_from_the_next_line)
{
    testutil::TempDir dir;
    const std::filesystem::path file = dir.path() / "JWC_TEMP.TXT";
    // One object writes the file and another reads it, so whatever the second one holds must have
    // come through the file.
    TJGdata tool;
    tool.S_Init();
    tool.S_Text(0, 10, 20, 1, 0, u"A \"quoted\" text");
    tool.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"");
    tool.S_Text(1, 1, 2, 0, 1, u"B");
    // A line after the last text shows that reading goes on with the right record once a text line
    // has been consumed.
    tool.S_Line(0, 0, 1, 1);
    ASSERT_TRUE(tool.SaveTempFile(file));

    TJGdata d;
    // The Commands mode joins a text head with the line below it. The inner quotes come back
    // unchanged, as the text line is taken whole.
    ASSERT_TRUE(d.OpenTempFile(file, TJwwReadParts::Commands));
    ASSERT_EQ(d.EntTextN, 2);
    EXPECT_EQ(d.EntText[0].st, u"A \"quoted\" text");
    EXPECT_EQ((std::vector<double>{d.EntText[0].x1, d.EntText[0].y1, d.EntText[0].x2, d.EntText[0].y2}),
              (std::vector<double>{10, 20, 1, 0}));
    EXPECT_EQ(d.EntText[1].no, 1);
    EXPECT_EQ(d.EntText[1].st, u"B");
    ASSERT_EQ(d.EntDimN, 1);
    // The line of the dimension runs from (0, 0) to (10, 0), and its text reads back as that
    // length, 10.
    EXPECT_EQ(d.EntDim[0].txt.st, u"10");
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine[0].x2, 1.0);

    // Read as the host's own file, each text is empty and its text line a
    // record of its own.
    TJGdata whole;
    ASSERT_TRUE(whole.OpenTempFile(file));
    ASSERT_EQ(whole.EntTextN, 2);
    EXPECT_EQ(whole.EntText[0].st, u"");
}

// A text command cut off at the end of the file is still its record.
TEST(reader_entities, a_command_file_ending_in_a_text_head)
{
    testutil::TempDir dir;
    const std::filesystem::path file = dir.path() / "JWC_TEMP.TXT";
    TJGdata tool;
    // Writes the bare head with its opening quote and no text line after it. The reader has to
    // finish the text at the end of the file instead of waiting for a line that does not come.
    tool.SendMem(u"ch 1 2 1 0 \"");
    ASSERT_TRUE(tool.SaveTempFile(file));
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(file, TJwwReadParts::Commands));
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st, u"");
}
