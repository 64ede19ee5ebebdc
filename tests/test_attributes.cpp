// The attribute commands: their lines, the change suppression with its reach
// across pairs, the value preparations and the colour and line-type mappings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandCase.h"
#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::CommandCase;
using testutil::ExpectCases;
using testutil::Lines;
using testutil::Output;
using Strings = std::vector<std::string>;

namespace {

// Every suppressed command: the first call after S_Init writes even though
// the value equals the remembered default, the second writes nothing, and
// S_Init forces the next one again.
struct ForcedCase {
    const char* name;
    // The attribute call under test. It must set up whatever it depends on itself, because each
    // case starts from a fresh object.
    testutil::Commands call;
    // The one line that each unsuppressed call is expected to write.
    std::string line;
};

} // namespace

TEST(attributes, first_call_after_init_writes_then_suppresses)
{
    // Each argument repeats the default, so only the force set by S_Init can make the first call
    // write. S_Wid also needs WidF, since without a width record it writes nothing at all.
    const std::vector<ForcedCase> cases = {
        {"S_LGrp", [](TJGdata& d) { d.S_LGrp(0); }, "lg0"},
        {"S_Lay", [](TJGdata& d) { d.S_Lay(0); }, "ly0"},
        {"S_Col", [](TJGdata& d) { d.S_Col(1, 0); }, "lc1"},
        {"S_Ltp", [](TJGdata& d) { d.S_Ltp(1, 0); }, "lt1"},
        {"S_Wid", [](TJGdata& d) { d.WidF = true; d.S_Wid(0); }, "lw0"},
        {"S_Mjs", [](TJGdata& d) { d.S_Mjs(1, 2.0, 2.0, 0.0, 1, 0); }, "cn1"},
        {"S_Mbs", [](TJGdata& d) { d.S_Mbs(0); }, "cc0"},
        {"S_Font", [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); }, "cn\"$<ＭＳ ゴシック>"},
        {"S_PCol", [](TJGdata& d) { d.S_PCol(1, 0); }, "pn1"},
        {"S_SCol", [](TJGdata& d) { d.S_SCol(0); }, "lc10 0"},
        {"S_SColRGB", [](TJGdata& d) { d.S_SColRGB(0, 0, 0); }, "lc10 0"},
    };
    for (const ForcedCase& c : cases) {
        // A fresh object per case, so a value remembered from one command cannot suppress or force
        // another.
        TJGdata d;
        d.S_Init();
        c.call(d);
        c.call(d);
        // The second S_Init must force the next write yet keep the lines collected so far: three
        // calls leave two equal lines, one from the first call and one from the third.
        d.S_Init();
        c.call(d);
        EXPECT_EQ(Lines(d), (Strings{c.line, c.line})) << c.name;
    }
}

TEST(attributes, layer_group_and_layer_are_hexadecimal)
{
    // Upper-case digits without padding or a limit to 0..F: 16 gives 10, and a negative value is
    // written as its 32-bit pattern, so -1 gives FFFFFFFF.
    struct Row {
        int32_t value;
        const char* hex;
    };
    const Row rows[] = {
        {0, "0"}, {9, "9"}, {10, "A"}, {15, "F"}, {16, "10"}, {255, "FF"}, {0xABC, "ABC"},
        {-1, "FFFFFFFF"}, {INT32_MIN, "80000000"}, {INT32_MAX, "7FFFFFFF"},
    };
    for (const Row& r : rows) {
        const std::string hex = r.hex;
        EXPECT_EQ(Output([&](TJGdata& d) { d.S_LGrp(r.value); }), Strings{"lg" + hex}) << r.value;
        EXPECT_EQ(Output([&](TJGdata& d) { d.S_Lay(r.value); }), Strings{"ly" + hex}) << r.value;
    }
}

TEST(attributes, layer_group_forces_the_next_layer)
{
    ExpectCases({
        {"the application's calls, then the same again",
         [](TJGdata& d) {
             d.CurCol = 2;
             // The second pass repeats the same values and must add nothing, so eight calls leave
             // four lines.
             for (int k = 0; k < 2; ++k) {
                 d.S_LGrp(d.CurLGrp);
                 d.S_Lay(d.CurLay);
                 d.S_Col(d.CurCol, 0);
                 d.S_Ltp(d.CurLtp, 0);
             }
         },
         {"lg0", "ly0", "lc2", "lt1"}},
        {"a new group writes the unchanged layer again",
         [](TJGdata& d) {
             d.S_LGrp(0);
             d.S_Lay(0);
             // Moving from group 0 to 3 makes the next S_Lay write although layer 0 was written
             // last. The repeated S_LGrp(3) below is itself suppressed and so must not force the
             // last S_Lay: six calls, four lines.
             d.S_LGrp(3);
             d.S_Lay(0);
             d.S_LGrp(3);
             d.S_Lay(0);
         },
         {"lg0", "ly0", "lg3", "ly0"}},
        {"an unchanged group does not",
         [](TJGdata& d) {
             d.S_LGrp(0);
             d.S_Lay(5);
             // A suppressed group call leaves the layer's memory alone, so the second S_Lay(5)
             // stays silent and only the change to 6 writes.
             d.S_LGrp(0);
             d.S_Lay(5);
             d.S_Lay(6);
         },
         {"lg0", "ly5", "ly6"}},
    });
}

TEST(attributes, colour_and_line_type_mapping)
{
    TJGdata d;
    // Current values that differ from 1 show whether a result came from the host's attribute or
    // from the mapping.
    d.CurCol = 2;
    d.CurLtp = 3;
    struct Row {
        int32_t in, out;
    };
    // Zero and below give CurCol, 1 to 9 stay as they are, and from 10 on 91 is added: 10 becomes
    // 101 and 25 becomes 116.
    const Row colours[] = {
        {-5, 2}, {0, 2}, {1, 1}, {9, 9}, {10, 101}, {11, 102}, {25, 116}, {1000, 1091},
        {INT32_MAX, INT32_MIN + 90}, // no bound: wraps rather than overflows
    };
    for (const Row& r : colours)
        EXPECT_EQ(Peer::ConvCol(d, r.in), r.out) << r.in;
    // Zero and below give CurLtp and 1 to 9 stay. The rest shifts in two steps: 10 to 18 gain 1
    // (18 becomes 19), and from 19 on 12 is added (19 becomes 31).
    const Row lineTypes[] = {
        {-1, 3}, {0, 3}, {1, 1}, {9, 9}, {10, 11}, {18, 19}, {19, 31}, {20, 32},
        {INT32_MAX, INT32_MIN + 11},
    };
    for (const Row& r : lineTypes)
        EXPECT_EQ(Peer::ConvLtp(d, r.in), r.out) << r.in;
}

TEST(attributes, colour_line_type_and_point_colour_modes)
{
    ExpectCases({
        {"colours in sequence, current colour 2",
         [](TJGdata& d) {
             d.CurCol = 2;
             // Mode 1 maps 12 to 103, and the mapped value is the one remembered, so a plain 103
             // in mode 0 right after it writes nothing.
             d.S_Col(12, 1);
             d.S_Col(103, 0);
             d.S_Col(0, 1);
             // Only mode 1 replaces 0 by the current colour. Modes 0 and 2 pass values through
             // unchecked, hence lc0, lc12 and even lc-3.
             d.S_Col(0, 0);
             d.S_Col(12, 2);
             d.S_Col(-3, 0);
         },
         {"lc103", "lc2", "lc0", "lc12", "lc-3"}},
        {"line types mapped, current line type 1",
         [](TJGdata& d) {
             for (int32_t ltp : {9, 10, 18, 19, 0})
                 d.S_Ltp(ltp, 1);
             // The 0 before this was mapped to the current line type 1 and written as lt1, so the
             // plain 1 is suppressed.
             d.S_Ltp(1, 0);
         },
         {"lt9", "lt11", "lt19", "lt31", "lt1"}},
        {"point colours",
         [](TJGdata& d) {
             d.CurCol = 2;
             // Point colours map as pen colours do: 10 becomes 101, which suppresses the plain 101
             // after it, and 0 becomes the current colour 2.
             d.S_PCol(10, 1);
             d.S_PCol(101, 0);
             d.S_PCol(0, 1);
             d.S_PCol(7, 0);
         },
         {"pn101", "pn2", "pn7"}},
    });
}

TEST(attributes, width_range_and_host_width)
{
    ExpectCases({
        {"no width record: nothing at all",
         [](TJGdata& d) {
             d.S_Wid(5);
             d.S_Wid(-1);
         },
         {}},
        {"with a width record",
         [](TJGdata& d) {
             d.WidF = true;
             d.CurWid = 7;
             // -1 stands for the host's CurWid, here 7. 30000 is still written as it is, while
             // 30001 falls to 0.
             for (int32_t wid : {-1, 30000, 30001, -2, 7, -1, 0})
                 d.S_Wid(wid);
         },
         {"lw7", "lw30000", "lw0", "lw7", "lw0"}},
    });

    TJGdata d;
    d.S_Init();
    d.S_Wid(5);
    // A width ignored for want of a width record must not count as written: the flag stays set and
    // the remembered width stays 0, not 5.
    EXPECT_TRUE(Peer::FlgWid(d));
    EXPECT_EQ(Peer::Wid(d), 0);
}

// The host's current attributes in one call, as a tool draws with them: the
// same lines as the five calls one by one, the width only with a width
// record, and each suppressed when it was written last.
TEST(attributes, current_attributes_in_one_call)
{
    const auto host = [](TJGdata& d, bool width) {
        d.CurLGrp = 2;
        d.CurLay = 0xA;
        d.CurCol = 5;
        d.CurLtp = 3;
        d.CurWid = 4;
        d.WidF = width;
    };
    ExpectCases({
        {"with a width", [&](TJGdata& d) { host(d, true); d.S_CurAttr(); },
         {"lg2", "lyA", "lc5", "lt3", "lw4"}},
        {"without a width", [&](TJGdata& d) { host(d, false); d.S_CurAttr(); },
         {"lg2", "lyA", "lc5", "lt3"}},
        {"twice: the second writes nothing", [&](TJGdata& d) { host(d, true); d.S_CurAttr(); d.S_CurAttr(); },
         {"lg2", "lyA", "lc5", "lt3", "lw4"}},
        {"after a colour of its own, the host's again", [&](TJGdata& d) {
             host(d, true);
             d.S_CurAttr();
             // Only the colour now differs from what the host has, so the second S_CurAttr writes
             // lc5 and leaves the other four suppressed.
             d.S_Col(7, 0);
             d.S_CurAttr();
         },
         {"lg2", "lyA", "lc5", "lt3", "lw4", "lc7", "lc5"}},
    });
    for (bool width : {false, true}) {
        TJGdata one;
        TJGdata each;
        for (TJGdata* d : {&one, &each}) {
            host(*d, width);
            d->S_Init();
        }
        one.S_CurAttr();
        each.S_LGrp(each.CurLGrp);
        each.S_Lay(each.CurLay);
        each.S_Col(each.CurCol, 0);
        each.S_Ltp(each.CurLtp, 0);
        // Called even when width is false: S_Wid itself then writes nothing, so both objects still
        // have to agree.
        each.S_Wid(each.CurWid);
        EXPECT_EQ(Lines(one), Lines(each));
    }
}

TEST(attributes, text_kind_and_free_sizes)
{
    ExpectCases({
        {"free kind: sizes and colour travel with the line",
         [](TJGdata& d) {
             // For kind 0 the sizes, the spacing and the colour all take part in the comparison.
             // After the exact repeat, each call changes one of them and so writes a full line.
             d.S_Mjs(0, 2.5, 2.5, 0.0, 1, 0);
             d.S_Mjs(0, 2.5, 2.5, 0.0, 1, 0);
             d.S_Mjs(0, 2.5, 2.5, 0.5, 1, 0);
             d.S_Mjs(0, 2.5, 2.5, 0.5, 3, 0);
             d.S_Mjs(0, 3.0, 2.5, 0.5, 3, 0);
             d.S_Mjs(0, 3.0, 4.0, 0.5, 3, 0);
         },
         {"cn0 2.5 2.5 0 1", "cn0 2.5 2.5 0.5 1", "cn0 2.5 2.5 0.5 3", "cn0 3 2.5 0.5 3",
          "cn0 3 4 0.5 3"}},
        {"a numbered kind ignores sizes and keeps the remembered ones",
         [](TJGdata& d) {
             d.S_Mjs(3, 1.0, 1.0, 0.0, 1, 0);
             // The 9s must be neither written nor remembered, as kind 3 alone decides. The later
             // returns to kind 0 write again with unchanged sizes because the kind has changed in
             // between.
             d.S_Mjs(3, 9.0, 9.0, 9.0, 9, 0);
             d.S_Mjs(0, 2.0, 2.0, 0.0, 1, 0);
             d.S_Mjs(3, 1.0, 1.0, 0.0, 1, 0);
             d.S_Mjs(0, 2.0, 2.0, 0.0, 1, 0);
         },
         {"cn3", "cn0 2 2 0 1", "cn3", "cn0 2 2 0 1"}},
        {"mode 1 maps the colour",
         [](TJGdata& d) { d.S_Mjs(0, 1.0, 1.0, 0.0, 12, 1); },
         {"cn0 1 1 0 103"}},
        {"out of range: the host's kind",
         [](TJGdata& d) {
             d.CurMjs = 4;
             // Both 11 and -1 fall back to CurMjs, so the second call repeats kind 4 and is
             // suppressed.
             d.S_Mjs(11, 1.0, 1.0, 0.0, 1, 0);
             d.S_Mjs(-1, 1.0, 1.0, 0.0, 1, 0);
         },
         {"cn4"}},
        {"out of range with the host's free kind: the host's sizes, colour unmapped",
         [](TJGdata& d) {
             d.CurMjs = 0;
             d.CurMjsW = 4.0;
             d.CurMjsH = 5.0;
             d.CurMjsD = 0.5;
             d.CurMjsC = 12;
             // Falling back to kind 0 replaces every argument, the mode too: colour 12 is written
             // as 12, not mapped to 103. The explicit call below then finds the same values
             // remembered.
             d.S_Mjs(11, 9.0, 9.0, 9.0, 9, 1);
             d.S_Mjs(0, 4.0, 5.0, 0.5, 12, 0);
         },
         {"cn0 4 5 0.5 12"}},
        {"a host kind outside the range is written as it is",
         [](TJGdata& d) {
             d.CurMjs = 12;
             // The fallback value is not range-checked a second time, so 12 goes out although 11
             // as an argument would be refused.
             d.S_Mjs(-4, 1.0, 1.0, 0.0, 1, 0);
         },
         {"cn12"}},
    });
}

TEST(attributes, text_code_and_font)
{
    ExpectCases({
        {"text codes outside 0..8 become 0",
         [](TJGdata& d) {
             // The range is applied before the comparison: 9 writes cc0, and the -1 after it also
             // becomes 0 and is suppressed.
             for (int32_t mbs : {9, -1, 8, -1, 0})
                 d.S_Mbs(mbs);
         },
         {"cc0", "cc8", "cc0"}},
        {"empty and <> stand for the host's font; comparison is exact",
         [](TJGdata& d) {
             d.CurFont = u"Arial";
             // The first three calls all come to Arial and write one line. A change of case counts
             // as another font, and the blanks around a name are kept.
             d.S_Font(u"");
             d.S_Font(u"Arial");
             d.S_Font(u"<>");
             d.S_Font(u"arial");
             d.S_Font(u" ＭＳ 明朝 ");
         },
         {"cn\"$Arial", "cn\"$arial", "cn\"$ ＭＳ 明朝 "}},
    });
}

TEST(attributes, solid_colour_reaches_the_colour_pair)
{
    ExpectCases({
        {"S_SCol range, then colour 10 is already written",
         [](TJGdata& d) {
             d.S_SCol(-1);
             d.S_SCol(16777216);
             d.S_SCol(16777215);
             // S_SCol also records colour 10 as the current pen colour, so this plain S_Col(10, 0)
             // has nothing to write.
             d.S_Col(10, 0);
         },
         {"lc10 0", "lc10 16777215"}},
        {"a plain colour in between makes S_SCol write the same value again",
         [](TJGdata& d) {
             d.S_SCol(5);
             d.S_Col(5, 0);
             d.S_SCol(5);
             d.S_SCol(5);
         },
         {"lc10 5", "lc5", "lc10 5"}},
        {"S_SColRGB packs and ranges its parts",
         [](TJGdata& d) {
             // Red is the lowest byte and blue the highest: 0 + 128 * 256 + 255 * 65536 =
             // 16744448. A part outside 0..255 turns the whole colour into 0, which is why the
             // third call repeats the second and is suppressed.
             d.S_SColRGB(0, 128, 255);
             d.S_SColRGB(256, 0, 0);
             d.S_SColRGB(-1, 300, 0);
             d.S_SColRGB(255, 255, 255);
         },
         {"lc10 16744448", "lc10 0", "lc10 16777215"}},
        {"S_SColRGB is S_SCol of the packed value: the colour line after it is written again",
         [](TJGdata& d) {
             d.S_Col(4, 0);
             d.S_SColRGB(255, 255, 255);
             d.S_Col(4, 0);
             d.S_SColRGB(255, 255, 255);
             d.S_SCol(16777215);
             d.S_Col(10, 0);
         },
         {"lc4", "lc10 16777215", "lc4", "lc10 16777215"}},
        {"after S_Init and a colour line, black is written",
         [](TJGdata& d) {
             d.S_Init();
             d.S_Col(5, 0);
             // Black equals the default 0, so the colour line before it must not make it look
             // already written.
             d.S_SColRGB(0, 0, 0);
             d.S_SColRGB(0, 0, 0);
         },
         {"lc5", "lc10 0"}},
    });
}

TEST(attributes, marks)
{
    // Bits 1, 2, 4, 8 and 16 stand for z1 to z5, and z5 displaces z4: 24 is 8 + 16 but writes only
    // z5. In the Integer form any value other than 0 sets its mark, even -1.
    ExpectCases({
        {"bits", [](TJGdata& d) { d.S_Attr(24); }, {"z5"}},
        {"all bits", [](TJGdata& d) { d.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},
        {"none", [](TJGdata& d) { d.S_Attr(0); }, {}},
        {"z4 alone", [](TJGdata& d) { d.S_Attr(8); }, {"z4"}},
        {"bits above 16 ignored", [](TJGdata& d) { d.S_Attr(32 | 64 | 2); }, {"z2"}},
        {"negative", [](TJGdata& d) { d.S_Attr(-1); }, {"z1", "z2", "z3", "z5"}},
        {"Booleans", [](TJGdata& d) { d.S_Attr(true, false, false, true, true); }, {"z1", "z5"}},
        {"Booleans z4", [](TJGdata& d) { d.S_Attr(false, false, true, true, false); }, {"z3", "z4"}},
        {"Integers", [](TJGdata& d) { d.S_Attr(0, 2, 0, -1, 0); }, {"z2", "z4"}},
        {"Integers z5", [](TJGdata& d) { d.S_Attr(1, 1, 1, 1, 1); }, {"z1", "z2", "z3", "z5"}},
        {"no suppression",
         [](TJGdata& d) {
             // Marks are not remembered, so an equal call writes its line again.
             d.S_Attr(1);
             d.S_Attr(1);
         },
         {"z1", "z1"}},
    });
}
