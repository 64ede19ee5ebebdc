// Point, mark, circle, arc, text, dimension and solid commands: their keys,
// value order, tolerances, refusals and the reduction of four-point solids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandCase.h"
#include "JwwGaibu.h"

using testutil::CommandCase;
using testutil::ExpectCases;
using testutil::Output;
using Strings = std::vector<std::string>;

// Each case is a name, a lambda that calls S_ methods on a TJGdata, and the exact lines those
// calls must leave, in order. ExpectCases works through such tables, and an empty list means that
// the calls must leave nothing. Output returns the lines directly where a case is built in a loop
// or mixes many commands. One threshold runs through the tests: a size of 1e-10 still counts as
// zero, while 2e-10 counts as a value.
TEST(shapes, points_and_marks)
{
    // A mark with an odd value is corrected rather than refused. Codes outside -7 to 11 come out
    // as -3 whichever side they miss, so 12 and -8 give the same result.
    ExpectCases({
        {"point", [](TJGdata& d) { d.S_Ten(10, 20); }, {"pt 10 20"}},
        {"mark, zero scale becomes 1", [](TJGdata& d) { d.S_Mark(10, 20, 0, 45, 3); }, {"pt 10 20 1 45 3"}},
        {"mark, code above 11", [](TJGdata& d) { d.S_Mark(10, 20, 2, 0, 12); }, {"pt 10 20 2 0 -3"}},
        {"mark, code below -7", [](TJGdata& d) { d.S_Mark(1, 2, 2, 0, -8); }, {"pt 1 2 2 0 -3"}},
        {"mark, codes at the bounds",
         [](TJGdata& d) {
             // Both ends belong to the accepted range, so -7 and 11 must come through unchanged.
             d.S_Mark(1, 2, 3, 4, -7);
             d.S_Mark(1, 2, 3, 4, 11);
         },
         {"pt 1 2 3 4 -7", "pt 1 2 3 4 11"}},
        {"mark, scales at the tolerance",
         [](TJGdata& d) {
             // The scale is tested by its size: 1e-10 and -1e-10 both count as zero and become 1,
             // 2e-10 is kept, and -2 keeps its sign.
             d.S_Mark(0, 0, 1e-10, 0, 0);
             d.S_Mark(0, 0, -1e-10, 0, 0);
             d.S_Mark(0, 0, 2e-10, 0, 0);
             d.S_Mark(0, 0, -2, 0, 0);
         },
         {"pt 0 0 1 0 0", "pt 0 0 1 0 0", "pt 0 0 2E-10 0 0", "pt 0 0 -2 0 0"}},
    });
}

TEST(shapes, circles_and_arcs)
{
    ExpectCases({
        {"circle", [](TJGdata& d) { d.S_Circle(0, 0, 5); }, {"ci 0 0 5"}},
        {"circle, missing radii",
         [](TJGdata& d) {
             // Unlike the scale of a mark, a radius that is too small drops the whole command. The
             // sign matters here, because -5 is refused although its size is well above the
             // tolerance.
             for (double r : {0.0, -5.0, 1e-11, 1e-10})
                 d.S_Circle(0, 0, r);
         },
         {}},
        {"circle, smallest radius", [](TJGdata& d) { d.S_Circle(0, 0, 2e-10); }, {"ci 0 0 2E-10"}},
        {"arc", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 1, 0); }, {"ci 0 0 5 0 90 1 0"}},
        {"arc, value order", [](TJGdata& d) { d.S_Arc(1, 2, 3, 4, 5, 6, 7); }, {"ci 1 2 3 4 5 6 7"}},
        {"arc, negative flatness", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, -1, 0); }, {"ci 0 0 5 0 90 -1 0"}},
        {"arc, refused",
         [](TJGdata& d) {
             // Flatness is tested by size, so -1 passes in the case above while -1e-10 counts as
             // zero. The third call has a good flatness and fails on its radius alone.
             d.S_Arc(0, 0, 5, 0, 90, 0, 0);
             d.S_Arc(0, 0, 5, 0, 90, -1e-10, 0);
             d.S_Arc(0, 0, 0, 0, 90, 1, 0);
         },
         {}},
    });
}

TEST(shapes, texts)
{
    // The position in this list is the kind passed as the first argument, so kind 2 must give cs.
    // A text takes two lines: the key with its numbers and an opening double quote, then the text
    // by itself.
    const char* keys[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
    for (int32_t no = 0; no <= 9; ++no)
        EXPECT_EQ(Output([&](TJGdata& d) { d.S_Text(no, 1, 2, 3, 4, u"A"); }),
                  (Strings{std::string(keys[no]) + " 1 2 3 4 \"", "A"}))
            << no;

    ExpectCases({
        {"the example", [](TJGdata& d) { d.S_Text(0, 10, 20, 1, 0, u"ABC"); }, {"ch 10 20 1 0 \"", "ABC"}},
        {"other kinds are ch",
         [](TJGdata& d) {
             // Kinds on both sides of 0 to 9 fall back to the key of kind 0 and keep their text.
             d.S_Text(12, 0, 0, 1, 0, u"a");
             d.S_Text(-1, 0, 0, 1, 0, u"b");
         },
         {"ch 0 0 1 0 \"", "a", "ch 0 0 1 0 \"", "b"}},
        {"no direction",
         [](TJGdata& d) {
             // The direction is missing when both of its parts are within the tolerance, whatever
             // their signs; the text is then dropped with it.
             d.S_Text(0, 10, 20, 0, 0, u"ABC");
             d.S_Text(0, 10, 20, 1e-10, -1e-10, u"ABC");
         },
         {}},
        {"the direction is tested as it is, not against the start",
         [](TJGdata& d) {
             // Taking the start from the direction would leave 5-5 and 5-5, a zero vector, and
             // lose the first text. The second call shows that one part other than zero is enough.
             d.S_Text(0, 5, 5, 5, 5, u"x");
             d.S_Text(0, 0, 0, 0, -1, u"y");
         },
         {"ch 5 5 5 5 \"", "x", "ch 0 0 0 -1 \"", "y"}},
        {"blank texts",
         [](TJGdata& d) {
             // Blank covers the ideographic space U+3000 and the tab as well as the ASCII space,
             // so a check for ASCII spaces alone would let the second text through.
             d.S_Text(0, 0, 0, 1, 0, u"");
             d.S_Text(0, 0, 0, 1, 0, u" \u3000\t ");
         },
         {}},
        {"the text is written unstripped, a double quote at its end included",
         [](TJGdata& d) {
             // Stripping serves to decide whether a text is blank and must not change what is
             // written. The point after the quoted text shows that a quote at its end does not
             // disturb the next command.
             d.S_Text(2, 0, 0, 1, 0, u"  長さ ");
             d.S_Text(0, 0, 0, 1, 0, u"say \"");
             d.S_Ten(1, 1);
         },
         {"cs 0 0 1 0 \"", "  長さ ", "ch 0 0 1 0 \"", "say \"", "pt 1 1"}},
    });
}

TEST(shapes, dimensions)
{
    // An accepted dimension leaves four lines: msg, the two measured points, a cs line with the
    // text's place and direction, and the text. For 0,0 to 30,40 the length is the root of 900 +
    // 1600, which is 50. The case with 1e300 also needs a length found without squaring, since
    // that square is beyond the range of a double.
    ExpectCases({
        {"blank text: the measured length",
         [](TJGdata& d) { d.S_Dim(0, 0, 30, 40, 50, 50, 1, 0, u""); },
         {"msg", "0 0 30 40", "cs 50 50 1 0 \"", "50"}},
        {"a text of blanks is blank too",
         [](TJGdata& d) { d.S_Dim(0, 0, 30, 40, 50, 50, 1, 0, u" \u3000"); },
         {"msg", "0 0 30 40", "cs 50 50 1 0 \"", "50"}},
        {"the length is rounded to 1E-10",
         [](TJGdata& d) {
             // The two lengths round in different directions. The root of 2 is 1.41421356237...,
             // which goes up to 1.4142135624, where cutting off would end in 3; the root of 0.05
             // is 0.22360679774..., which goes down.
             d.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u"");
             d.S_Dim(0, 0, 0.1, 0.2, 0, 0, 1, 0, u"");
         },
         {"msg", "0 0 1 1", "cs 0 0 1 0 \"", "1.4142135624",
          "msg", "0 0 0.1 0.2", "cs 0 0 1 0 \"", "0.2236067977"}},
        {"a length too large to round is written as it is",
         [](TJGdata& d) { d.S_Dim(0, 0, 1e300, 0, 0, 0, 1, 0, u""); },
         {"msg", "0 0 1E300 0", "cs 0 0 1 0 \"", "1E300"}},
        {"a given text, unstripped",
         [](TJGdata& d) { d.S_Dim(0, 0, 30, 40, 50, 50, 0, 1, u" 12 "); },
         {"msg", "0 0 30 40", "cs 50 50 0 1 \"", " 12 "}},
        {"refused",
         [](TJGdata& d) {
             // The first two calls measure between points that coincide, exactly or within the
             // tolerance. The last two have no direction for the text. A given text does not
             // rescue either kind.
             d.S_Dim(3, 4, 3, 4, 50, 50, 1, 0, u"x");
             d.S_Dim(3, 4, 3 + 1e-11, 4, 50, 50, 1, 0, u"x");
             d.S_Dim(0, 0, 30, 40, 50, 50, 0, 0, u"x");
             d.S_Dim(0, 0, 30, 40, 50, 50, 1e-10, 0, u"x");
         },
         {}},
    });
}

TEST(shapes, straight_solids)
{
    // Corners are compared with the tolerance, and of two that coincide the earlier one is
    // written: P1 = P2 at 0 and 1e-11 gives 0. In a four-point solid, neighbours that coincide
    // leave a triangle, while opposite corners that coincide leave nothing.
    ExpectCases({
        {"two points", [](TJGdata& d) { d.S_Solid2(0, 0, 1, 1); }, {"sl 0 0 1 1"}},
        {"two points, coinciding", [](TJGdata& d) { d.S_Solid2(1, 1, 1 + 1e-11, 1); }, {}},
        {"triangle", [](TJGdata& d) { d.S_Solid3(0, 0, 4, 0, 0, 3); }, {"sl 0 0 4 0 0 3"}},
        {"triangle, any two corners coinciding",
         [](TJGdata& d) {
             // Each call joins a different pair: P1 with P2, P2 with P3, then P1 with P3.
             d.S_Solid3(0, 0, 0, 0, 0, 3);
             d.S_Solid3(0, 0, 4, 0, 4, 0);
             d.S_Solid3(0, 0, 4, 0, 0, 0);
         },
         {}},
        {"quadrilateral", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 0, 3); }, {"sl 0 0 4 0 4 3 0 3"}},
        {"P1 = P2: P1 P3 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 1e-11, 0, 4, 3, 0, 3); }, {"sl 0 0 4 3 0 3"}},
        {"P1 = P3: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 0, 0, 0, 3); }, {}},
        {"P1 = P4: P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 0, 1e-11); }, {"sl 0 0 4 0 4 3"}},
        {"P2 = P3: P1 P2 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4 + 1e-11, 0, 0, 3); }, {"sl 0 0 4 0 0 3"}},
        {"P2 = P4: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 4, 0); }, {}},
        {"P3 = P4: P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 4, 0, 4, 3, 4, 3 + 1e-11); }, {"sl 0 0 4 0 4 3"}},
        {"three corners coinciding: nothing",
         [](TJGdata& d) {
             // Removing one corner is not enough here. After P1 = P2 is reduced, the first call
             // still has 0,0 twice, so the remaining triangle must be checked again.
             d.S_Solid4(0, 0, 0, 0, 0, 0, 0, 3);
             d.S_Solid4(0, 0, 4, 0, 4, 0, 4, 0);
         },
         {}},
    });
}

TEST(shapes, circular_solids)
{
    ExpectCases({
        {"sc, value order and accepted codes",
         [](TJGdata& d) {
             // The values 1 to 7 all differ, so two that changed places would show in the line.
             for (int32_t cod : {5, 100, 0, -1})
                 d.S_SolidC(1, 2, 3, 4, 5, 6, 7, cod);
         },
         {"sc 1 2 3 4 5 6 7 5", "sc 1 2 3 4 5 6 7 100", "sc 1 2 3 4 5 6 7 0", "sc 1 2 3 4 5 6 7 -1"}},
        {"sc, refused",
         [](TJGdata& d) {
             // Each call spoils one value of an otherwise accepted one: the code, then the radius,
             // then the flatness.
             d.S_SolidC(1, 2, 3, 4, 5, 6, 7, 1);
             d.S_SolidC(1, 2, 0, 4, 5, 6, 7, 5);
             d.S_SolidC(1, 2, 3, 0, 5, 6, 7, 5);
         },
         {}},
        {"se, accepted codes",
         [](TJGdata& d) {
             // A negative flatness is accepted here as it is for arcs.
             d.S_SolidD(1, 2, 3, -4, 5, 6, 7, 100);
             d.S_SolidD(1, 2, 3, 4, 5, 6, 7, 0);
         },
         {"se 1 2 3 -4 5 6 7 100", "se 1 2 3 4 5 6 7 0"}},
        {"se, refused",
         [](TJGdata& d) {
             // Codes 5 and -1 are good for S_SolidC but not for S_SolidD, so the two need separate
             // checks. The other two calls have an accepted code and fail on radius and flatness.
             d.S_SolidD(1, 2, 3, 4, 5, 6, 7, 5);
             d.S_SolidD(1, 2, 3, 4, 5, 6, 7, -1);
             d.S_SolidD(1, 2, 1e-10, 4, 5, 6, 7, 0);
             d.S_SolidD(1, 2, 3, 1e-11, 5, 6, 7, 0);
         },
         {}},
        {"so and sg, value order",
         [](TJGdata& d) {
             // An inner radius of 5 - 2e-10 differs from the outer one by more than the tolerance,
             // so it is still inside.
             d.S_SolidO(0, 0, 5, 1, 2, 3, 360, 2);
             d.S_SolidG(0, 0, 5, -1, 2, 3, 360, 5 - 2e-10);
         },
         {"so 0 0 5 1 2 3 360 2", "sg 0 0 5 -1 2 3 360 4.9999999998"}},
        {"so and sg, inner radius not strictly inside, or no flatness",
         [](TJGdata& d) {
             // The inner radius must be above zero and clearly below the outer one: 5 - 1e-11 is
             // smaller than 5 but counts as equal to it.
             for (double ri : {5.0, 6.0, 5 - 1e-11, 0.0, -1.0}) {
                 d.S_SolidO(0, 0, 5, 1, 0, 0, 360, ri);
                 d.S_SolidG(0, 0, 5, 1, 0, 0, 360, ri);
             }
             // In the second call the inner radius -1 is below the outer radius 0, so a comparison
             // of the two alone would accept it.
             d.S_SolidO(0, 0, 5, 0, 0, 0, 360, 2);
             d.S_SolidG(0, 0, 0, 1, 0, 0, 360, -1);
         },
         {}},
    });
}

TEST(shapes, leave_the_attribute_state_alone)
{
    // S_Col and S_Ltp write nothing when the value is already the current one.
    EXPECT_EQ(Output([](TJGdata& d) {
                  d.S_Col(3, 0);
                  d.S_Ltp(2, 0);
                  d.S_Ten(0, 0);
                  d.S_Text(0, 0, 0, 1, 0, u"t");
                  d.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"");
                  d.S_Solid3(0, 0, 1, 0, 0, 1);
                  d.S_SolidC(0, 0, 1, 1, 0, 0, 360, 100);
                  // These repeat the first two calls and must add nothing, so the expected lines
                  // end with sc. A shape command that changed or forgot the remembered colour or
                  // line type would bring out a second lc3 or lt2.
                  d.S_Col(3, 0);
                  d.S_Ltp(2, 0);
              }),
              (Strings{"lc3", "lt2", "pt 0 0", "ch 0 0 1 0 \"", "t", "msg", "0 0 1 0", "cs 0 0 1 0 \"", "1",
                       "sl 0 0 1 0 0 1", "sc 0 0 1 1 0 0 360 100"}));
}
