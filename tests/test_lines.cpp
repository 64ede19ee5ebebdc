// Segment lines and polyline blocks.
#include <gtest/gtest.h>

#include <vector>

#include "CommandCase.h"
#include "JwwGaibu.h"

using testutil::ExpectCases;

// A case holds a label, the calls to make and the lines they must write. S_Line writes its four
// coordinates on one line with up to 15 significant digits, but drops a segment whose ends agree
// within a small tolerance in both x and y. Ends 1e-11 apart write nothing, while 1e-9 apart in
// one direction is enough to be written.
TEST(lines, segment_line_and_its_tolerance)
{
    ExpectCases({
        {"plain", [](TJGdata& d) { d.S_Line(0, 0, 100, 50); }, {"0 0 100 50"}},
        {"fractions and signs", [](TJGdata& d) { d.S_Line(12.5, -3, 7, 0.25); }, {"12.5 -3 7 0.25"}},
        {"large and small", [](TJGdata& d) { d.S_Line(1e20, 0.0001, -1e-5, 1.0 / 3); },
         {"1E20 0.0001 -1E-5 0.333333333333333"}},
        {"equal end points", [](TJGdata& d) { d.S_Line(5, 5, 5, 5); }, {}},
        {"within the tolerance", [](TJGdata& d) { d.S_Line(1, 1, 1 + 1e-11, 1 - 1e-11); }, {}},
        {"beyond it in x only", [](TJGdata& d) { d.S_Line(0, 0, 1e-9, 0); }, {"0 0 1E-9 0"}},
        {"beyond it in y only", [](TJGdata& d) { d.S_Line(0, 0, 0, -1e-9); }, {"0 0 0 -1E-9"}},
    });
}

TEST(lines, polyline_blocks)
{
    ExpectCases({
        {"brackets written by the caller",
         [](TJGdata& d) {
             // S_PLineStart and S_PLineEnd write the brackets whatever lies between them, so even
             // a single segment gets them here, unlike with S_PLine.
             d.S_PLineStart();
             d.S_Line(0, 0, 5, 5);
             d.S_PLineEnd();
         },
         {"pl", "0 0 5 5", "#"}},
        {"empty buffer", [](TJGdata& d) { d.S_PLine(); }, {}},
        {"emptied buffer",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 10, 0);
             d.S_PLineSet(10, 0, 10, 10);
             // Without the reset the two buffered segments would come out as a bracketed block.
             d.S_PLineReset();
             d.S_PLine();
         },
         {}},
        {"one segment goes without brackets",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 10, 0);
             d.S_PLine();
         },
         {"0 0 10 0"}},
        {"one degenerate segment writes nothing",
         [](TJGdata& d) {
             // The lone segment still passes the tolerance of S_Line, so neither a line nor
             // brackets appear.
             d.S_PLineSet(3, 3, 3, 3);
             d.S_PLine();
         },
         {}},
        {"two segments",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 10, 0);
             d.S_PLineSet(10, 0, 10, 10);
             d.S_PLine();
         },
         {"pl", "0 0 10 0", "10 0 10 10", "#"}},
        {"a degenerate segment inside is dropped, the block kept",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 10, 0);
             // The brackets depend on the segments buffered, not on those written: three are
             // buffered here and two come out.
             d.S_PLineSet(10, 0, 10, 0);
             d.S_PLineSet(10, 0, 10, 10);
             d.S_PLine();
         },
         {"pl", "0 0 10 0", "10 0 10 10", "#"}},
        {"all degenerate",
         [](TJGdata& d) {
             d.S_PLineSet(1, 1, 1, 1);
             d.S_PLineSet(2, 2, 2, 2);
             d.S_PLine();
         },
         {"pl", "#"}},
        {"the buffer is read, not consumed",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             d.S_PLine();
             // The second call repeats the whole block, so a caller starting a new polyline must
             // call S_PLineReset first.
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
    });
}

TEST(lines, polyline_buffer_holds_exactly_its_segments)
{
    TJGdata d;
    d.S_PLineSet(1, 2, 3, 4);
    // This segment would write nothing, yet it must count, because S_PLine chooses the brackets by
    // the buffered count.
    d.S_PLineSet(5, 5, 5, 5);
    ASSERT_EQ(d.t_PLineN, 2);
    ASSERT_EQ(d.t_PLine.size(), 2u);
    EXPECT_EQ(d.t_PLine[0].x1, 1.0);
    EXPECT_EQ(d.t_PLine[0].y1, 2.0);
    EXPECT_EQ(d.t_PLine[0].x2, 3.0);
    EXPECT_EQ(d.t_PLine[0].y2, 4.0);
    EXPECT_EQ(d.t_PLine[1].x2, 5.0); // degenerate segments are kept

    d.S_PLine();
    EXPECT_EQ(d.t_PLineN, 2);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_TRUE(d.t_PLine.empty());
    d.S_PLineSet(7, 8, 9, 10);
    ASSERT_EQ(d.t_PLine.size(), 1u);
    EXPECT_EQ(d.t_PLine[0].x1, 7.0);
}
