// The commands and builders under a careless or hostile caller: line breaks
// inside command texts, counts set by hand, numbers that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CommandCase.h"
#include "Invariants.h"
#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::ExpectCases;
using testutil::Output;

namespace {

// A NaN is unequal even to itself, so the checks below look at what was written or stored, never
// at the NaN itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(careless_callers, a_line_break_in_a_command_text_is_a_blank)
{
    // Each line break character becomes one blank, so CR LF gives two: "A\r\nB" is written as "A
    // B". A text of breaks only is then blank and writes no line at all.
    ExpectCases({
        {"S_Text", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"A\r\nB"); }, {"ch 0 0 1 0 \"", "A  B"}},
        {"S_Text of line breaks only is blank", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"\r\n\n"); }, {}},
        {"S_Comment", [](TJGdata& d) { d.S_Comment(u"x\ny\rz"); }, {"h#x y z"}},
        {"S_Font, remembered as written",
         [](TJGdata& d) {
             // The font is remembered with the blank already in place. The second call therefore
             // finds the same name and is suppressed, leaving one line.
             d.S_Font(u"MS\nGothic");
             d.S_Font(u"MS Gothic");
         },
         {"cn\"$MS Gothic"}},
        {"S_Dim", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"5\n0"); },
         {"msg", "0 0 3 4", "cs 0 0 1 0 \"", "5 0"}},
    });
    // A built text keeps what the caller gave; its re-emission is one line.
    TJGdata d;
    d.A_Text(0, 0, 0, 1, 0, u"a\nb");
    // The replacement happens when the command is written, not when the entity is built.
    EXPECT_EQ(d.EntText[0].st, u"a\nb");
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    // A break inside any command line would split it in two in the exchange file, so each line is
    // searched, not only the text.
    for (int32_t i = 0; i < d.t_MemN; ++i)
        EXPECT_EQ(std::u16string(d.CommandLine(i)).find_first_of(u"\r\n"), std::u16string::npos) << i;
}

TEST(careless_callers, counts_set_by_hand_are_clamped_to_their_lists)
{
    // Nothing is held at the start, so even 3 lies beyond the lists. The two extremes would
    // overflow if they were increased or decreased before being clamped.
    const std::vector<int32_t> counts = {-5, 3, 5000, std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min()};
    for (int32_t n : counts) {
        SCOPED_TRACE(n);
        TJGdata d;
        d.t_MemN = n;
        d.SendMem(u"a");
        // The buffer is empty, so each of the counts ends up at slot 0, and the line sent makes
        // the count 1.
        EXPECT_EQ(d.t_MemN, 1);
        EXPECT_EQ(d.t_Mem[0], u"a");

        d.EntN = n;
        d.EntLineN = n;
        d.A_Line(0, 0, 1, 1);
        EXPECT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntLineN, 1);
        EXPECT_EQ(d.EntNo[0].no, 0);
        EXPECT_EQ(testutil::EntityInvariantFault(d), "");

        d.t_PLineN = n;
        d.S_PLineSet(0, 0, 2, 2);
        EXPECT_EQ(d.t_PLineN, 1);
        d.S_PLine();

        // Re-emission and the reader over counts beyond their lists.
        d.EntCircN = n;
        d.EntN = n;
        d.t_MemN = n;
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        // The counts are set again so that the reader meets the wrong values itself, whatever the
        // two calls above left in them.
        d.EntCircN = n;
        d.EntN = n;
        Peer::ParseTempFile(d, u"ci 0 0 5");
        // The cast turns a negative count into a huge number, so this one check rejects counts
        // below zero as well as those past the list.
        EXPECT_LE(static_cast<size_t>(d.EntN), d.EntNo.size());
        EXPECT_LE(static_cast<size_t>(d.EntCircN), d.EntCirc.size());
        // The circle that was read must have been stored despite the wrong count.
        EXPECT_GE(d.EntCircN, 1);
    }
}

TEST(careless_callers, the_readers_counters_saturate)
{
    TJGdata d;
    // Both counters start at the largest int32_t, where adding one would be signed overflow. The
    // "pl" and "hp1" lines are the ones that would advance them.
    Peer::CrvNo(d) = std::numeric_limits<int32_t>::max();
    d.IPointN = std::numeric_limits<int32_t>::max();
    Peer::ParseTempFile(d, u"pl");
    Peer::ParseTempFile(d, u"hp1 0 0");
    EXPECT_EQ(Peer::CrvNo(d), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(d.IPointN, std::numeric_limits<int32_t>::max());
}

TEST(careless_callers, no_command_writes_a_number_that_is_not_one)
{
    // Each entity command with one value that is no number writes nothing.
    ExpectCases({
        {"S_Line", [](TJGdata& d) { d.S_Line(-kInf, 0, 0, 0); }, {}},
        {"S_PLine", [](TJGdata& d) { d.S_PLineSet(0, 0, kNaN, 1); d.S_PLine(); }, {}},
        {"S_Ten", [](TJGdata& d) { d.S_Ten(kNaN, 0); }, {}},
        {"S_Mark scale", [](TJGdata& d) { d.S_Mark(0, 0, kInf, 0, 1); }, {}},
        {"S_Mark angle", [](TJGdata& d) { d.S_Mark(0, 0, 1, kNaN, 1); }, {}},
        {"S_Circle", [](TJGdata& d) { d.S_Circle(0, 0, kInf); }, {}},
        {"S_Arc", [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, kNaN, 1, 0); }, {}},
        {"S_Text", [](TJGdata& d) { d.S_Text(0, kInf, 0, 1, 0, u"A"); }, {}},
        {"S_Dim", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, kNaN, 1, 0, u""); }, {}},
        {"S_Solid2", [](TJGdata& d) { d.S_Solid2(0, 0, kNaN, 0); }, {}},
        {"S_Solid3", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, -kInf); }, {}},
        {"S_Solid4", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, kNaN, 1); }, {}},
        {"S_SolidC", [](TJGdata& d) { d.S_SolidC(0, 0, 5, 1, 0, kInf, 90, 5); }, {}},
        {"S_SolidD", [](TJGdata& d) { d.S_SolidD(0, 0, 5, 1, kNaN, 0, 90, 0); }, {}},
        {"S_SolidO", [](TJGdata& d) { d.S_SolidO(0, 0, 5, 1, 0, 0, 90, kNaN); }, {}},
        {"S_SolidG", [](TJGdata& d) { d.S_SolidG(kInf, 0, 5, 1, 0, 0, 90, 2); }, {}},
        {"S_Area", [](TJGdata& d) { d.AreaX1 = kNaN; d.S_Area(); }, {}},
        // An attribute command keeps the value it remembers.
        {"S_Mjs",
         [](TJGdata& d) {
             // The middle call must not store its infinity, or the third would look like a change
             // and be written. One line in the output shows that the first values stayed
             // remembered.
             d.S_Mjs(0, 1, 2, 0, 3, 0);
             d.S_Mjs(0, kInf, 2, 0, 3, 0);
             d.S_Mjs(0, 1, 2, 0, 3, 0);
         },
         {"cn0 1 2 0 3"}},
        // Finite end points farther apart than the largest double: the
        // measured text says so, the numbers are all numbers.
        {"S_Dim measured INF",
         [](TJGdata& d) { d.S_Dim(-1.5e308, 0, 1.5e308, 0, 0, 0, 1, 0, u""); },
         {"msg", "-1.5E308 0 1.5E308 0", "cs 0 0 1 0 \"", "INF"}},
    });

    // The builders store nothing, and A_Mjs keeps what was set.
    const std::vector<testutil::Commands> builders = {
        [](TJGdata& d) { d.A_Line(0, 0, kNaN, 1); },
        [](TJGdata& d) { d.A_Ten(0, kInf); },
        [](TJGdata& d) { d.A_Mark(0, 0, kNaN, 0, 1); },
        [](TJGdata& d) { d.A_Circle(kNaN, 0, 5); },
        [](TJGdata& d) { d.A_Arc(0, 0, 5, kInf, 90, 1, 0); },
        [](TJGdata& d) { d.A_Text(0, 0, 0, kNaN, 0, u"A"); },
        [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, kInf, 0, 1, 0, u""); },
        [](TJGdata& d) { d.A_Solid2(0, 0, 1, -kInf); },
        [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, kNaN, 1); },
        [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, kInf); },
        [](TJGdata& d) { d.A_SolidC(0, 0, 5, kNaN, 0, 0, 90, 5); },
        [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, kInf, 0); },
        [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, kNaN, 0, 90, 2); },
        [](TJGdata& d) { d.A_SolidG(0, 0, kInf, 1, 0, 0, 90, 2); },
    };
    // Each builder gets a fresh object, so a count other than 0 can only come from that call. The
    // invariant check also finds a partly stored entity that the count does not show.
    for (size_t k = 0; k < builders.size(); ++k) {
        TJGdata d;
        builders[k](d);
        EXPECT_EQ(d.EntN, 0) << k;
        EXPECT_EQ(testutil::EntityInvariantFault(d), "") << k;
    }
    TJGdata d;
    d.A_Mjs(0, 1, 2, 0, 3, 0);
    d.A_Mjs(0, 1, kNaN, 0, 3, 0);
    // The second call gave NaN for this value, so 2 can only be the one from the first call.
    EXPECT_EQ(Peer::MjsH(d), 2);
}
