// Building entities in memory: the attribute setters, the appenders with their
// refusals and adjustments, and what S_EntAll makes of the built entities.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Invariants.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::Lines;
using testutil::Split;
using testutil::U;

namespace {

// Re-emits the built entities of d with one fixed argument list, so that the tests comparing
// written lines differ in the entities alone. The callers run S_Init between building and this
// call; the entities must survive it.
void EntAll(TJGdata& d)
{
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
}

// ---- Setters ----------------------------------------------------------------

struct SetterCase {
    const char* name;
    // Runs on a fresh object, so a row whose setter falls back on a current value, such as CurCol
    // or CurWid, has to set that value itself first.
    void (*act)(TJGdata&);
    // Reads back the one stored value the row is about. A plain function pointer lets state
    // reached through Peer and members read directly, such as aCol, share one table.
    int32_t (*field)(TJGdata&);
    int32_t expected;
};

// Adapters with the signature SetterCase::field needs, so a table row can name the field it
// checks.
int32_t Col(TJGdata& d) { return Peer::Col(d); }
int32_t Ltp(TJGdata& d) { return Peer::Ltp(d); }
int32_t Wid(TJGdata& d) { return Peer::Wid(d); }
int32_t Mbs(TJGdata& d) { return Peer::Mbs(d); }
int32_t PtCol(TJGdata& d) { return Peer::PtCol(d); }
int32_t SlCol(TJGdata& d) { return Peer::SlCol(d); }
int32_t Attr(TJGdata& d) { return Peer::Attr(d); }
int32_t LGrp(TJGdata& d) { return Peer::LGrp(d); }
int32_t Lay(TJGdata& d) { return Peer::Lay(d); }
int32_t ACol(TJGdata& d) { return d.aCol; }
int32_t ASCol(TJGdata& d) { return d.aSCol; }

// Calls a setter and reads the working state that later appenders copy into their entities. Range
// limits and colour mapping happen here, at setting time, not when an entity is stored.
TEST(build, setters_store_the_prepared_value)
{
    // Mode 1 maps a number before storing it: colour 10 becomes 101 and 12 becomes 103, while mode
    // 0 stores 10 as it is. Packed colours hold red in the lowest byte, so parts 0, 128, 255 give
    // 128 * 256 + 255 * 65536 = 16744448. A_Wid replaces -1 by CurWid before the range test, which
    // is why a CurWid of 40000 still ends as 0. A_Attr keeps the bits 1, 2, 4 and 16, and 8 when
    // 16 is absent: 255 gives 16 + 4 + 2 + 1 = 23.
    const SetterCase cases[] = {
        {"A_LGrp has no range test", [](TJGdata& d) { d.A_LGrp(20); }, LGrp, 20},
        {"A_Lay has no range test", [](TJGdata& d) { d.A_Lay(-3); }, Lay, -3},
        {"A_Col mode 1 maps 10 to 101", [](TJGdata& d) { d.A_Col(10, 1); }, Col, 101},
        {"A_Col mode 1 maps 0 to CurCol", [](TJGdata& d) { d.CurCol = 4; d.A_Col(0, 1); }, Col, 4},
        {"A_Col mode 0 keeps 10", [](TJGdata& d) { d.A_Col(10, 0); }, Col, 10},
        {"A_Col keeps the RGB of colour 1", [](TJGdata& d) { d.A_Col(1, 0); }, ACol, 192 * 256 + 192 * 65536},
        {"A_Col of 101 is black", [](TJGdata& d) { d.aCol = 5; d.A_Col(10, 1); }, ACol, 0},
        {"A_Ltp mode 1 maps 10 to 11", [](TJGdata& d) { d.A_Ltp(10, 1); }, Ltp, 11},
        {"A_Ltp mode 1 maps 19 to 31", [](TJGdata& d) { d.A_Ltp(19, 1); }, Ltp, 31},
        {"A_Wid(-1) takes CurWid", [](TJGdata& d) { d.CurWid = 7; d.A_Wid(-1); }, Wid, 7},
        {"A_Wid(-1) limits CurWid too", [](TJGdata& d) { d.CurWid = 40000; d.A_Wid(-1); }, Wid, 0},
        {"A_Wid(30000) is kept", [](TJGdata& d) { d.A_Wid(30000); }, Wid, 30000},
        {"A_Wid(30001) becomes 0", [](TJGdata& d) { d.A_Wid(30001); }, Wid, 0},
        {"A_Wid(-2) becomes 0", [](TJGdata& d) { d.A_Wid(-2); }, Wid, 0},
        {"A_Wid does not ask WidF", [](TJGdata& d) { d.WidF = false; d.A_Wid(5); }, Wid, 5},
        {"A_Mbs(8) is kept", [](TJGdata& d) { d.A_Mbs(8); }, Mbs, 8},
        {"A_Mbs(9) becomes 0", [](TJGdata& d) { d.A_Mbs(9); }, Mbs, 0},
        {"A_Mbs(-1) becomes 0", [](TJGdata& d) { d.A_Mbs(-1); }, Mbs, 0},
        {"A_PCol mode 1 maps 12 to 103", [](TJGdata& d) { d.A_PCol(12, 1); }, PtCol, 103},
        {"A_PCol keeps the RGB of 103", [](TJGdata& d) { d.A_PCol(12, 1); }, ACol, 255 * 256},
        {"A_SCol keeps the largest 24-bit value", [](TJGdata& d) { d.A_SCol(16777215); }, SlCol, 16777215},
        {"A_SCol sets aSCol alike", [](TJGdata& d) { d.A_SCol(16777215); }, ASCol, 16777215},
        {"A_SCol above 24 bits becomes 0", [](TJGdata& d) { d.A_SCol(16777216); }, SlCol, 0},
        {"A_SCol(-1) becomes 0", [](TJGdata& d) { d.A_SCol(-1); }, SlCol, 0},
        {"A_SCol leaves the colour", [](TJGdata& d) { d.A_Col(5, 0); d.A_SCol(9); }, Col, 5},
        {"A_SColRGB packs red lowest", [](TJGdata& d) { d.A_SColRGB(0, 128, 255); }, SlCol, 16744448},
        {"A_SColRGB sets aSCol alike", [](TJGdata& d) { d.A_SColRGB(0, 128, 255); }, ASCol, 16744448},
        {"A_SColRGB drops parts outside 0..255", [](TJGdata& d) { d.A_SColRGB(1, 256, 2); }, SlCol, 1 + 2 * 65536},
        {"A_SColRGB drops negative parts", [](TJGdata& d) { d.A_SColRGB(-1, 3, 0); }, SlCol, 3 * 256},
        {"A_SColRGB leaves the colour", [](TJGdata& d) { d.A_Col(5, 0); d.A_SColRGB(1, 2, 3); }, Col, 5},
        {"A_Attr(24): 16 wins over 8", [](TJGdata& d) { d.A_Attr(24); }, Attr, 16},
        {"A_Attr(255) drops the high bits", [](TJGdata& d) { d.A_Attr(255); }, Attr, 23},
        {"A_Attr(8) keeps 8", [](TJGdata& d) { d.A_Attr(8); }, Attr, 8},
        {"A_Attr(32) is nothing", [](TJGdata& d) { d.A_Attr(32); }, Attr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for every row keeps a value set by one row from satisfying the next.
        TJGdata d;
        c.act(d);
        EXPECT_EQ(c.field(d), c.expected);
    }
}

// A kind within 0..10 is stored with the given sizes and colour. Any other kind is replaced by
// CurMjs, and the given sizes and colour give way to the current ones when CurMjs is 0; with a
// current kind of 2 they stay.
TEST(build, a_mjs_stores_kind_sizes_and_colour)
{
    // The inputs of one call beside the five values it must leave. The sizes passed are the same
    // in all rows, so wantW, wantH and wantD show whether the given or the current set was taken.
    struct Case {
        const char* name;
        int32_t curMjs;
        int32_t mjs;
        int32_t col;
        int32_t mode;
        int32_t wantMjs;
        double wantW, wantH, wantD;
        int32_t wantCol;
    };
    // The current settings: free kind sizes 4, 5, 0.5 and colour 6.
    const Case cases[] = {
        {"a kind 1..10 stores the sizes too", 2, 3, 5, 0, 3, 1.5, 2.5, 0.25, 5},
        {"mode 1 maps the colour", 2, 0, 12, 1, 0, 1.5, 2.5, 0.25, 103},
        {"outside 0..10: the current free kind and its values", 0, 11, 5, 0, 0, 4, 5, 0.5, 6},
        {"the current colour is not mapped again", 0, -1, 12, 1, 0, 4, 5, 0.5, 6},
        {"outside 0..10: a current kind 2 keeps the given values", 2, -1, 5, 0, 2, 1.5, 2.5, 0.25, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.CurMjs = c.curMjs;
        // These differ from the sizes 1.5, 2.5, 0.25 passed below, so a mix of the two sources
        // cannot pass unnoticed.
        d.CurMjsW = 4;
        d.CurMjsH = 5;
        d.CurMjsD = 0.5;
        d.CurMjsC = 6;
        // The mode applies to the passed colour alone: 12 becomes 103 in mode 1, but when the
        // current free kind steps in, its colour 6 is stored unmapped.
        d.A_Mjs(c.mjs, 1.5, 2.5, 0.25, c.col, c.mode);
        EXPECT_EQ(Peer::Mjs(d), c.wantMjs);
        EXPECT_EQ(Peer::MjsW(d), c.wantW);
        EXPECT_EQ(Peer::MjsH(d), c.wantH);
        EXPECT_EQ(Peer::MjsD(d), c.wantD);
        EXPECT_EQ(Peer::MjsC(d), c.wantCol);
        // aCol must follow the colour that was finally stored, not the one passed in.
        EXPECT_EQ(d.aCol, Peer::ColToRGB(d, c.wantCol));
    }
}

// Both an empty name and an empty pair of brackets mean the current font. The setter stores the
// resolved name at once, so a later change of CurFont would not be what this test sees.
TEST(build, a_font_takes_the_current_font_for_empty_and_angle_brackets)
{
    TJGdata d;
    d.CurFont = u"ＭＳ 明朝";
    for (std::u16string f : {u"", u"<>"}) {
        // Puts a different name in place before each call; otherwise the second pass would succeed
        // on what the first one left behind.
        Peer::Font(d) = u"x";
        d.A_Font(f);
        EXPECT_EQ(Peer::Font(d), u"ＭＳ 明朝");
    }
    // Brackets with a name between them are an ordinary font name and are stored unstripped.
    d.A_Font(u"<ＭＳ ゴシック>");
    EXPECT_EQ(Peer::Font(d), u"<ＭＳ ゴシック>");
}

// The setters change remembered values but must not decide whether the next attribute command is
// forced out. If one cleared a flag, a command after S_Init could be suppressed although its value
// had never been written.
TEST(build, setters_leave_the_force_flags_alone)
{
    // Both states are needed: with one alone, a setter that assigned exactly that state would go
    // unnoticed.
    for (bool flag : {true, false}) {
        TJGdata d;
        // The Peer accessors return references, so these pointers reach the object's own flags,
        // first to preset them and later to read them again.
        bool* flags[] = {&Peer::FlgLGrp(d), &Peer::FlgLay(d), &Peer::FlgCol(d), &Peer::FlgLtp(d),
                         &Peer::FlgWid(d), &Peer::FlgMjs(d), &Peer::FlgMbs(d), &Peer::FlgFont(d),
                         &Peer::FlgPCol(d), &Peer::FlgSCol(d)};
        for (bool* f : flags)
            *f = flag;
        d.A_LGrp(1);
        d.A_Lay(2);
        d.A_Col(3, 1);
        d.A_Ltp(4, 1);
        d.A_Wid(5);
        d.A_Mjs(0, 1, 1, 1, 2, 1);
        d.A_Mbs(3);
        d.A_Font(u"f");
        d.A_PCol(4, 0);
        d.A_SCol(6);
        d.A_SColRGB(1, 2, 3);
        d.A_Attr(1);
        for (bool* f : flags)
            EXPECT_EQ(*f, flag);
    }
}

// The rows cover both ends of the numbers that have a colour, 1..9 and 101..116, and the
// neighbours 0, 10, 100 and 117 just outside. A result of 0 does not prove an unknown number,
// since 2 and 101 are black and give 0 as well.
TEST(build, col_to_rgb_gives_the_host_colours_and_0_elsewhere)
{
    struct Case {
        int32_t col;
        int32_t r, g, b;
    };
    const Case cases[] = {
        {1, 0, 192, 192}, {2, 0, 0, 0}, {8, 255, 0, 128}, {9, 255, 128, 255},
        {101, 0, 0, 0}, {102, 255, 0, 0}, {110, 192, 128, 64}, {116, 128, 128, 128},
        {0, 0, 0, 0}, {10, 0, 0, 0}, {100, 0, 0, 0}, {117, 0, 0, 0}, {-1, 0, 0, 0},
    };
    TJGdata d;
    for (const auto& c : cases)
        EXPECT_EQ(Peer::ColToRGB(d, c.col), MakeRGB(c.r, c.g, c.b)) << "colour " << c.col;
}

// ---- Appenders ----------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Makes one call that the appender has to turn down; an empty object is passed in, so any
    // entity found afterwards came from this call.
    void (*act)(TJGdata&);
};

// An appender has to test its arguments before it registers anything, because a refusal leaves no
// entity and no half-made entry. There is no return value to check here, so the counts tell the
// outcome.
TEST(build, refused_entities_store_nothing)
{
    // The tolerance of 1e-10 is inclusive: a radius of exactly 1e-10 is refused, and so is an
    // inner radius of 5 - 5e-11 against 5. For four corners, equal opposite points are refused, as
    // are two equal neighbouring pairs, because (0,0), (0,0), (1,1), (1,1) leave two places and no
    // triangle. The fill codes differ by shape: 5 is refused by A_SolidD, while A_SolidC rejects
    // it neither in its flat nor its radius rule but for those measures themselves.
    const RefusalCase cases[] = {
        {"A_Line with equal points", [](TJGdata& d) { d.A_Line(1, 2, 1, 2); }},
        {"A_Line within 1e-10", [](TJGdata& d) { d.A_Line(0, 0, 1e-11, -1e-11); }},
        {"A_Circle radius 0", [](TJGdata& d) { d.A_Circle(0, 0, 0); }},
        {"A_Circle radius 1e-10", [](TJGdata& d) { d.A_Circle(0, 0, 1e-10); }},
        {"A_Circle negative radius", [](TJGdata& d) { d.A_Circle(0, 0, -5); }},
        {"A_Arc radius 1e-10", [](TJGdata& d) { d.A_Arc(0, 0, 1e-10, 0, 90, 1, 0); }},
        {"A_Text without direction", [](TJGdata& d) { d.A_Text(0, 5, 5, 1e-10, -1e-10, u"A"); }},
        {"A_Text of half-width blanks", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"  "); }},
        {"A_Text of full-width blanks and a tab", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u"　\t　"); }},
        {"A_Dim with equal line points", [](TJGdata& d) { d.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"5"); }},
        {"A_Dim without text direction", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 0, 0, 0, 1e-10, u"5"); }},
        {"A_Solid2 with coinciding points", [](TJGdata& d) { d.A_Solid2(0, 0, 5e-11, 0); }},
        {"A_Solid3 with P1 = P2", [](TJGdata& d) { d.A_Solid3(0, 0, 0, 0, 1, 1); }},
        {"A_Solid3 with P2 = P3", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 1, 1); }},
        {"A_Solid3 with P3 = P1", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 0, 0); }},
        {"A_Solid4 with P1 = P3", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }},
        {"A_Solid4 with P2 = P4", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }},
        {"A_Solid4 with three corners in one place", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }},
        {"A_SolidC with code 1", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 90, 1); }},
        {"A_SolidC flat", [](TJGdata& d) { d.A_SolidC(0, 0, 5, -1e-10, 0, 0, 90, 5); }},
        {"A_SolidC radius 0", [](TJGdata& d) { d.A_SolidC(0, 0, 0, 1, 0, 0, 90, 5); }},
        {"A_SolidD with code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 90, 5); }},
        {"A_SolidD with code -1", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 90, -1); }},
        {"A_SolidO with ri = r", [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 90, 5); }},
        {"A_SolidO with ri > r", [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 90, 6); }},
        {"A_SolidO with ri just below r", [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 90, 5 - 5e-11); }},
        {"A_SolidO with ri 0", [](TJGdata& d) { d.A_SolidO(0, 0, 5, 1, 0, 0, 90, 0); }},
        {"A_SolidO flat", [](TJGdata& d) { d.A_SolidO(0, 0, 5, 0, 0, 0, 90, 2); }},
        {"A_SolidG with ri = r", [](TJGdata& d) { d.A_SolidG(0, 0, 5, 1, 0, 0, 90, 5); }},
        {"A_SolidG radius 0", [](TJGdata& d) { d.A_SolidG(0, 0, 0, 1, 0, 0, 90, -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        c.act(d);
        EXPECT_EQ(d.EntN, 0);
        // An empty string means that the checker found nothing wrong; the string otherwise shows
        // up in the failure output.
        EXPECT_EQ(testutil::EntityInvariantFault(d), "");
    }
}

// A code outside -7..11 becomes -3 instead of the nearest limit, so 12 and -8 both end as -3. A
// scale whose size is at most 1e-10 becomes 1, while 2e-10 is just large enough to be kept.
TEST(build, a_mark_limits_its_code_and_scale)
{
    struct Case {
        double bai;
        int32_t cod;
        double wantBai;
        int32_t wantCod;
    };
    const Case cases[] = {
        {2, 12, 2, -3}, {2, -8, 2, -3}, {2, -7, 2, -7}, {2, 11, 2, 11},
        {0, 3, 1, 3}, {1e-10, 3, 1, 3}, {-1e-10, 3, 1, 3}, {2e-10, 3, 2e-10, 3},
    };
    for (const auto& c : cases) {
        TJGdata d;
        d.A_PCol(6, 0);
        // The line colour is set last and differs from the point colour, so a mark that took the
        // most recent colour would store 3 and fail.
        d.A_Col(3, 0);
        d.A_Mark(10, 20, c.bai, 45, c.cod);
        ASSERT_EQ(d.EntMarkN, 1);
        const TJwwEntMark& m = d.EntMark[0];
        EXPECT_EQ(m.bai, c.wantBai);
        EXPECT_EQ(m.cod, c.wantCod);
        EXPECT_EQ(m.ang, 45);
        EXPECT_EQ(m.att.Col, 6); // the point colour, not the line colour
    }
}

// A flat arc is adjusted where the flat solids are refused: a ratio within 1e-10 of zero is stored
// as 1, a full circle's ratio. A negative ratio beyond that, such as -2, keeps its sign and size.
TEST(build, a_arc_stores_a_flat_ratio_as_1)
{
    for (double h : {0.0, 1e-10, -1e-10}) {
        TJGdata d;
        d.A_Arc(1, 2, 3, 10, 20, h, 30);
        ASSERT_EQ(d.EntArcN, 1);
        EXPECT_EQ(d.EntArc[0].he, 1.0);
    }
    TJGdata d;
    d.A_Arc(1, 2, 3, 10, 20, -2, 30);
    const TJwwEntArc& a = d.EntArc[0];
    // Each argument has its own value, so two swapped fields would show. The stored order follows
    // the arguments: centre, radius, start, end, ratio, tilt.
    EXPECT_EQ(std::vector<double>({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
              std::vector<double>({1, 2, 3, 10, 20, -2, 30}));
}

// A_Text receives a position, a direction and a string; the rest comes from the working state.
// Kinds 1..10 look up sizes and colour in Mojisyu, other kinds use those last given to A_Mjs.
TEST(build, a_text_takes_kind_code_sizes_and_font_from_the_working_state)
{
    TJGdata d;
    // Width, height, spacing and colour for kind 3. They must win over the 1, 1, 1 and colour 9
    // that A_Mjs receives below.
    d.Mojisyu[3] = {4.0, 5.0, 0.5, 7};
    d.A_Col(2, 0);
    d.A_Mbs(4);
    d.A_Font(u"ＭＳ 明朝");
    d.A_Mjs(3, 1, 1, 1, 9, 0);
    // The first argument 10 is stored as 0 and so is -1, while 9 is kept. The blanks around the
    // title stay, because blanks matter only when the text holds nothing else.
    d.A_Text(10, 1, 2, 1, 0, u"  見出し ");
    d.A_Mjs(0, 2.5, 3.5, 0.25, 8, 0);
    d.A_Text(9, 1, 2, 0, 1, u"B");
    // Written past the setter, since A_Mjs would replace 11 by the current kind. The text keeps 11
    // as its kind and takes the free sizes.
    Peer::Mjs(d) = 11;
    d.A_Text(-1, 1, 2, 0, 1, u"C");
    ASSERT_EQ(d.EntTextN, 3);
    // References into the list are taken after the last append, because a list that grows may move
    // its elements.
    const TJwwEntText& kind3 = d.EntText[0];
    EXPECT_EQ(kind3.no, 0);
    EXPECT_EQ(kind3.cc, 4);
    EXPECT_EQ(kind3.cn, 3);
    EXPECT_EQ(std::vector<double>({kind3.mw, kind3.mh, kind3.md}), std::vector<double>({4.0, 5.0, 0.5}));
    EXPECT_EQ(kind3.att.Col, 7);
    EXPECT_EQ(kind3.fo, u"ＭＳ 明朝");
    EXPECT_EQ(kind3.st, u"  見出し ");
    for (const TJwwEntText& free : {d.EntText[1], d.EntText[2]}) {
        EXPECT_EQ(std::vector<double>({free.mw, free.mh, free.md}), std::vector<double>({2.5, 3.5, 0.25}));
        EXPECT_EQ(free.att.Col, 8);
    }
    EXPECT_EQ(d.EntText[1].no, 9);
    EXPECT_EQ(d.EntText[2].no, 0);
    EXPECT_EQ(d.EntText[2].cn, 11);
}

// One dimension carries three sets of attributes: its own, its line's and its text's. The line
// takes the line colour 6, the text the colour 7 of its kind, and the layer group 3 must reach the
// text too.
TEST(build, a_dim_stamps_line_and_text_and_measures_a_blank_text)
{
    struct Case {
        std::u16string m;
        std::u16string stored;
    };
    // Empty text and text of half-width and full-width blanks are replaced by the length of the
    // line, here 5 for sides 3 and 4. A text with anything else in it is stored with its blanks.
    for (const Case& c : {Case{u"", u"5"}, Case{u" 　", u"5"}, Case{u" 5m ", u" 5m "}}) {
        TJGdata d;
        d.Mojisyu[2] = {4.0, 5.0, 0.5, 7};
        d.A_LGrp(3);
        d.A_Col(6, 0);
        d.A_Ltp(2, 0);
        d.A_Mjs(2, 1, 1, 1, 9, 0);
        d.A_Mbs(1);
        d.A_Attr(4);
        d.A_Dim(0, 0, 3, 4, 10, 11, 1, 0, c.m);
        ASSERT_EQ(d.EntDimN, 1);
        const TJwwEntDim& dim = d.EntDim[0];
        EXPECT_EQ(dim.att.LGrp, 3);
        EXPECT_EQ(dim.att.Attr, 4);
        EXPECT_EQ(dim.lin.att.Col, 6);
        EXPECT_EQ(dim.lin.att.Ltp, 2);
        EXPECT_EQ(dim.lin.CrvNo, 0);
        EXPECT_EQ(std::vector<double>({dim.lin.x1, dim.lin.y1, dim.lin.x2, dim.lin.y2}),
                  std::vector<double>({0, 0, 3, 4}));
        EXPECT_EQ(dim.txt.no, 2);
        EXPECT_EQ(dim.txt.cc, 1);
        EXPECT_EQ(dim.txt.cn, 2);
        EXPECT_EQ(dim.txt.att.Col, 7);
        EXPECT_EQ(dim.txt.att.LGrp, 3);
        // For the text, x2 and y2 hold the direction 1, 0 as passed, not a second end point.
        EXPECT_EQ(std::vector<double>({dim.txt.mw, dim.txt.x1, dim.txt.y1, dim.txt.x2, dim.txt.y2}),
                  std::vector<double>({4.0, 10, 11, 1, 0}));
        EXPECT_EQ(dim.txt.st, c.stored);
    }
}

TEST(build, a_dim_rounds_the_measured_length_to_the_tolerance)
{
    // The text S_Dim writes for the same line: a length too large to round
    // stays as it is.
    struct Case {
        double x2, y2;
        std::u16string stored;
    };
    // The first length is the root of 0.05, 0.22360679775 to eleven places, and is stored with ten
    // as 0.2236067977. The second also guards the measuring: 1e300 squared exceeds the largest
    // double, so a plain root of squares would give infinity instead of 1E300.
    for (const Case& c : {Case{0.1, 0.2, u"0.2236067977"}, Case{1e300, 0, u"1E300"}}) {
        TJGdata d;
        d.A_Dim(0, 0, c.x2, c.y2, 0, 0, 1, 0, u"");
        ASSERT_EQ(d.EntDimN, 1);
        EXPECT_EQ(d.EntDim[0].txt.st, c.stored);
    }
}

// Two equal neighbours, P4 and P1 included, cost one corner; the remaining three keep their order
// and are stored as a three-point solid. Equal opposite corners are refused instead, as the
// refusal test shows.
TEST(build, a_solid4_reduces_neighbouring_corners_to_a_triangle)
{
    struct Case {
        const char* name;
        double p[8];
        int32_t code;
        // The coordinates expected in the list that code selects: six for a triangle, eight for
        // four corners.
        std::vector<double> stored;
    };
    // With P2 = P3 at (2,0) the stored corners are P1, P2 and P4. The fifth row moves P4 to (0,2),
    // a place no other row uses for a triangle, so the last corner is seen to come from the input.
    const Case cases[] = {
        {"P1 = P2", {0, 0, 0, 0, 2, 0, 2, 2}, kJwwSolid3, {0, 0, 2, 0, 2, 2}},
        {"P1 = P4", {0, 0, 2, 0, 2, 2, 0, 0}, kJwwSolid3, {0, 0, 2, 0, 2, 2}},
        {"P2 = P3", {0, 0, 2, 0, 2, 0, 2, 2}, kJwwSolid3, {0, 0, 2, 0, 2, 2}},
        {"P3 = P4", {0, 0, 2, 0, 2, 2, 2, 2}, kJwwSolid3, {0, 0, 2, 0, 2, 2}},
        {"P2 = P3 keeps P4", {0, 0, 2, 0, 2, 0, 0, 2}, kJwwSolid3, {0, 0, 2, 0, 0, 2}},
        {"four corners", {0, 0, 2, 0, 2, 2, 0, 2}, kJwwSolid4, {0, 0, 2, 0, 2, 2, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.A_SCol(255);
        d.A_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        ASSERT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntNo[0].yn, c.code);
        EXPECT_EQ(testutil::EntityInvariantFault(d), "");
        // The kind decides which list received the entity, so element 0 may be read from that list
        // and not from the other.
        if (c.code == kJwwSolid3) {
            const TJwwEntSld3& s = d.EntSld3[0];
            EXPECT_EQ(std::vector<double>({s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}), c.stored);
            EXPECT_EQ(s.Color, 255);
        } else {
            const TJwwEntSld4& s = d.EntSld4[0];
            EXPECT_EQ(std::vector<double>({s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}), c.stored);
            EXPECT_EQ(s.Color, 255);
        }
    }
}

// A solid stores two colours side by side: Color from the solid colour setters and att.Col from
// A_Col. Neither replaces the other, whichever was set last.
TEST(build, solids_keep_the_solid_colour_and_the_line_colour)
{
    TJGdata d;
    d.A_Col(10, 0);
    d.A_SColRGB(0, 0, 255);
    d.A_SolidC(1, 2, 3, 0.5, 10, 20, 30, 100);
    // A_SolidD stores into EntSldE, so the checks below look for it there.
    d.A_SolidD(1, 2, 3, 0.5, 10, 20, 30, 0);
    d.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1);
    d.A_SolidG(1, 2, 3, 0.5, 10, 20, 30, 2);
    ASSERT_EQ(d.EntN, 4);
    EXPECT_EQ(testutil::EntityInvariantFault(d), "");
    // For the solids the ratio and tilt come before the angles, unlike A_Arc, where they follow.
    // The distinct values 0.5, 10, 20, 30 pin that order.
    const TJwwEntSldC& c = d.EntSldC[0];
    EXPECT_EQ(std::vector<double>({c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
              std::vector<double>({1, 2, 3, 0.5, 10, 20, 30}));
    EXPECT_EQ(c.fl, 100);
    EXPECT_EQ(d.EntSldE[0].fl, 0);
    EXPECT_EQ(d.EntSldO[0].ri, 1);
    EXPECT_EQ(d.EntSldG[0].ri, 2);
    for (const TJwwEntAttr& a : {c.att, d.EntSldE[0].att, d.EntSldO[0].att, d.EntSldG[0].att})
        EXPECT_EQ(a.Col, 10);
    // Parts 0, 0, 255 pack to 255 * 65536 = 16711680, blue being the highest byte.
    for (int32_t color : {c.Color, d.EntSldE[0].Color, d.EntSldO[0].Color, d.EntSldG[0].Color})
        EXPECT_EQ(color, 16711680);
}

// EntNo records the drawing order over all kinds: yn tells the kind and no the index within that
// kind's own list. The second circle is third in the drawing but has index 1 among the circles.
TEST(build, appenders_register_in_order_and_grow_in_blocks_of_1000)
{
    TJGdata d;
    d.A_Circle(0, 0, 1);
    d.A_Line(0, 0, 1, 0);
    d.A_Circle(0, 0, 2);
    ASSERT_EQ(d.EntN, 3);
    EXPECT_EQ(d.EntNo[0].yn, kJwwCircle);
    EXPECT_EQ(d.EntNo[1].yn, kJwwLine);
    EXPECT_EQ(d.EntNo[2].yn, kJwwCircle);
    EXPECT_EQ(d.EntNo[2].no, 1);
    // Ends because every call stores a line: y runs from 0 to 1, so even the call with x2 = 0 has
    // two distinct points. A refused line would leave the count unchanged and the loop would not
    // finish.
    while (d.EntLineN < 1000)
        d.A_Line(0, 0, d.EntLineN, 1);
    EXPECT_EQ(d.EntLine.size(), 1000u);
    d.A_Line(0, 0, 1, 1);
    EXPECT_EQ(d.EntLineN, 1001);
    // The size of a list is the room made, not the number of entities: one line beyond 1000 adds a
    // whole block. Code that walks a list has to stop at EntLineN, not at size().
    EXPECT_EQ(d.EntLine.size(), 2000u);
    // 1001 lines and the two circles share the one drawing order.
    EXPECT_EQ(d.EntN, 1003);
    EXPECT_EQ(testutil::EntityInvariantFault(d), "");
}

// The mark and the point number are working state like the colours: storing an entity copies them
// and does not reset them, so they last until the caller changes them.
TEST(build, marks_and_point_number_go_into_every_following_entity)
{
    TJGdata d;
    d.A_Attr(5);
    Peer::IPNo(d) = 3;
    d.A_Line(0, 0, 1, 0);
    d.A_Ten(1, 1);
    ASSERT_EQ(d.EntN, 2);
    EXPECT_EQ(d.EntLine[0].att.Attr, 5);
    EXPECT_EQ(d.EntPnt[0].att.Attr, 5);
    EXPECT_EQ(d.EntPnt[0].att.IPNo, 3);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(Peer::Attr(d), 5);
}

// ---- Built entities written back -----------------------------------------------

// True for the lines the attribute commands write.
bool IsAttributeLine(const std::string& s)
{
    // Compares beginnings, because the values follow the key directly, as in lc5 or cn0. The shape
    // lines expected here begin with other letters, such as ci, ch or sl, and do not match.
    for (std::string_view key : {"lg", "ly", "lc", "lt", "lw", "cn", "cc", "pn", "z"})
        if (s.starts_with(key))
            return true;
    return false;
}

struct ShapeCase {
    const char* name;
    // Appends exactly one entity to an empty object; draw must issue the command for the same
    // shape. Where the appender adjusts a value that the command does not, draw is given the
    // adjusted one.
    void (*build)(TJGdata&);
    void (*draw)(TJGdata&);
};

// Sends each shape down two paths, built and re-emitted or written directly by its S_ command, and
// compares the lines. This ties the stored form to the command form, including limits, measured
// lengths and reduced corners.
TEST(build, built_entities_are_written_as_the_shape_commands_write_them)
{
    const ShapeCase cases[] = {
        {"line", [](TJGdata& d) { d.A_Line(0, 0, 100, 50); }, [](TJGdata& d) { d.S_Line(0, 0, 100, 50); }},
        {"point", [](TJGdata& d) { d.A_Ten(10, 20); }, [](TJGdata& d) { d.S_Ten(10, 20); }},
        {"mark with its code limited", [](TJGdata& d) { d.A_Mark(10, 20, 0, 45, 12); },
         [](TJGdata& d) { d.S_Mark(10, 20, 0, 45, 12); }},
        {"circle", [](TJGdata& d) { d.A_Circle(0, 0, 5); }, [](TJGdata& d) { d.S_Circle(0, 0, 5); }},
        {"arc", [](TJGdata& d) { d.A_Arc(0, 0, 5, 0, 90, -1, 0); }, [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, -1, 0); }},
        {"an arc stored flat as 1", [](TJGdata& d) { d.A_Arc(0, 0, 5, 0, 90, 0, 0); },
         [](TJGdata& d) { d.S_Arc(0, 0, 5, 0, 90, 1, 0); }},
        {"text keeps its blanks", [](TJGdata& d) { d.A_Text(3, 10, 20, 1, 0, u" ABC"); },
         [](TJGdata& d) { d.S_Text(3, 10, 20, 1, 0, u" ABC"); }},
        {"text kind 10 as ch", [](TJGdata& d) { d.A_Text(10, 10, 20, 1, 0, u"A"); },
         [](TJGdata& d) { d.S_Text(10, 10, 20, 1, 0, u"A"); }},
        {"dimension with its measured length", [](TJGdata& d) { d.A_Dim(0, 0, 30, 40, 50, 50, 1, 0, u" "); },
         [](TJGdata& d) { d.S_Dim(0, 0, 30, 40, 50, 50, 1, 0, u" "); }},
        {"dimension with its own text", [](TJGdata& d) { d.A_Dim(0, 0, 30, 40, 50, 50, 1, 0, u"50mm"); },
         [](TJGdata& d) { d.S_Dim(0, 0, 30, 40, 50, 50, 1, 0, u"50mm"); }},
        {"two-point solid", [](TJGdata& d) { d.A_Solid2(0, 0, 5, 5); }, [](TJGdata& d) { d.S_Solid2(0, 0, 5, 5); }},
        {"three-point solid", [](TJGdata& d) { d.A_Solid3(0, 0, 10, 0, 5, 5); },
         [](TJGdata& d) { d.S_Solid3(0, 0, 10, 0, 5, 5); }},
        {"four-point solid", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10); },
         [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 10, 0, 10); }},
        {"four-point solid reduced (P1 = P2)", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 10, 0, 10, 10); },
         [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 10, 0, 10, 10); }},
        {"four-point solid reduced (P2 = P3)", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 10, 0, 0, 10); },
         [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 0, 0, 10); }},
        {"four-point solid reduced (P3 = P4)", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 5, 5, 5, 5); },
         [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 5, 5, 5, 5); }},
        {"sc solid", [](TJGdata& d) { d.A_SolidC(0, 0, 10, 1, 0, 0, 180, -1); },
         [](TJGdata& d) { d.S_SolidC(0, 0, 10, 1, 0, 0, 180, -1); }},
        {"se solid", [](TJGdata& d) { d.A_SolidD(0, 0, 10, 1, 0, 0, 180, 100); },
         [](TJGdata& d) { d.S_SolidD(0, 0, 10, 1, 0, 0, 180, 100); }},
        {"so solid", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 360, 5); },
         [](TJGdata& d) { d.S_SolidO(0, 0, 10, 1, 0, 0, 360, 5); }},
        {"sg solid", [](TJGdata& d) { d.A_SolidG(0, 0, 10, 2, 30, 0, 360, 5); },
         [](TJGdata& d) { d.S_SolidG(0, 0, 10, 2, 30, 0, 360, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata built;
        c.build(built);
        // A refused entity would otherwise surface later as a confusing difference in the lines.
        ASSERT_EQ(built.EntN, 1);
        built.S_Init();
        EntAll(built);
        TJGdata drawn;
        drawn.S_Init();
        c.draw(drawn);
        const auto got = Lines(built);
        const auto want = Lines(drawn);
        // Without any wanted lines the tail comparison below would compare nothing with nothing
        // and pass.
        ASSERT_FALSE(want.empty());
        // Also keeps the iterator arithmetic in range, since stepping back further than begin() is
        // undefined.
        ASSERT_GE(got.size(), want.size());
        // Re-emission puts attribute lines before the shape, so the shape is the tail of the
        // output. This relies on nothing following it, which holds for the layer group and layer
        // of a fresh object; the next test ends with lg0 and ly0.
        const auto shape = got.end() - static_cast<std::ptrdiff_t>(want.size());
        EXPECT_EQ(std::vector<std::string>(shape, got.end()), want);
        for (auto it = got.begin(); it != shape; ++it)
            EXPECT_TRUE(IsAttributeLine(*it)) << *it;
    }
}

// Follows a whole drawing from setters to text. An attribute line appears where the value changes
// for an entity that uses it, and the order of entities is the order of building.
TEST(build, a_built_drawing_is_written_with_the_attributes_set)
{
    TJGdata d;
    d.A_LGrp(2);
    d.A_Lay(5);
    d.A_Col(3, 0);
    d.A_Ltp(2, 0);
    d.A_Line(0, 0, 10, 0);
    d.A_Attr(1);
    d.A_Circle(5, 5, 2);
    // The mark stays set until it is cleared; without this the point below would carry it too.
    // Clearing it writes no line of its own.
    d.A_Attr(0);
    d.A_PCol(12, 1);
    d.A_Ten(1, 1);
    d.A_SCol(255);
    d.A_Col(10, 0);
    d.A_Solid2(0, 0, 1, 1);
    // The solid colour 255 is still set, but it is written only beside colour 10: the first solid
    // gives lc10 255, this one plain lc4.
    d.A_Col(4, 0);
    d.A_Solid2(0, 0, 2, 2);
    d.A_Mjs(0, 2.5, 2.5, 0, 4, 0);
    d.A_Mbs(3);
    d.A_Font(u"ＭＳ 明朝");
    d.A_Text(0, 0, 0, 1, 0, u"題名");
    d.S_Init();
    EntAll(d);
    // The point colour arrives as pn103 because A_PCol mapped 12 when it was set. The text takes
    // two lines, its position and then its characters, and the output closes by returning to group
    // 0 and layer 0.
    EXPECT_EQ(Lines(d), Split(R"(lg2
ly5
lc3
lt2
0 0 10 0
z1
ci 5 5 2
pn103
pt 1 1
lc10 255
sl 0 0 1 1
lc4
sl 0 0 2 2
cn0 2.5 2.5 0 4
cc3
cn"$ＭＳ 明朝
ch 0 0 1 0 "
題名
lg0
ly0
)"));
}

// Setters and attribute commands share one remembered value. A command equal to it is left out,
// even if the value came from a setter and was never written, so mixing the two calls on one
// object changes the output.
TEST(build, setters_change_what_the_attribute_commands_suppress)
{
    struct Case {
        const char* name;
        // Writes the attribute once so that the forced first write after S_Init is used up. The
        // second row leaves this out, and its command is written although the value is already
        // set.
        void (*prime)(TJGdata&);
        void (*set)(TJGdata&);
        void (*command)(TJGdata&);
        std::string_view expected;
    };
    // In the third row 5 is written, then 2 is set, so a further 5 counts as new and is written
    // again. The line type row sets 10 in mode 1, which is remembered as 11, so the command for 11
    // in mode 0 is suppressed.
    const Case cases[] = {
        {"after a written colour, a set colour counts as written", [](TJGdata& d) { d.S_Col(1, 0); },
         [](TJGdata& d) { d.A_Col(5, 0); }, [](TJGdata& d) { d.S_Col(5, 0); }, ""},
        {"a forced colour is written although set", [](TJGdata&) {},
         [](TJGdata& d) { d.A_Col(5, 0); }, [](TJGdata& d) { d.S_Col(5, 0); }, "lc5\n"},
        {"a set colour makes the written one new", [](TJGdata& d) { d.S_Col(5, 0); },
         [](TJGdata& d) { d.A_Col(2, 0); }, [](TJGdata& d) { d.S_Col(5, 0); }, "lc5\n"},
        {"layer group", [](TJGdata& d) { d.S_LGrp(0); }, [](TJGdata& d) { d.A_LGrp(3); },
         [](TJGdata& d) { d.S_LGrp(3); }, ""},
        {"layer", [](TJGdata& d) { d.S_Lay(0); }, [](TJGdata& d) { d.A_Lay(3); },
         [](TJGdata& d) { d.S_Lay(3); }, ""},
        {"line type", [](TJGdata& d) { d.S_Ltp(1, 0); }, [](TJGdata& d) { d.A_Ltp(10, 1); },
         [](TJGdata& d) { d.S_Ltp(11, 0); }, ""},
        {"width", [](TJGdata& d) { d.WidF = true; d.S_Wid(0); }, [](TJGdata& d) { d.A_Wid(4); },
         [](TJGdata& d) { d.S_Wid(4); }, ""},
        {"text kind and sizes", [](TJGdata& d) { d.S_Mjs(1, 2, 2, 0, 1, 0); },
         [](TJGdata& d) { d.A_Mjs(0, 2.5, 3, 0, 6, 0); }, [](TJGdata& d) { d.S_Mjs(0, 2.5, 3, 0, 6, 0); }, ""},
        {"text code", [](TJGdata& d) { d.S_Mbs(0); }, [](TJGdata& d) { d.A_Mbs(4); },
         [](TJGdata& d) { d.S_Mbs(4); }, ""},
        {"font", [](TJGdata& d) { d.S_Font(u"a"); }, [](TJGdata& d) { d.A_Font(u"b"); },
         [](TJGdata& d) { d.S_Font(u"b"); }, ""},
        {"point colour", [](TJGdata& d) { d.S_PCol(1, 0); }, [](TJGdata& d) { d.A_PCol(7, 0); },
         [](TJGdata& d) { d.S_PCol(7, 0); }, ""},
        {"solid colour", [](TJGdata& d) { d.S_SCol(0); }, [](TJGdata& d) { d.A_SCol(255); },
         [](TJGdata& d) { d.S_SCol(255); }, ""},
        {"solid colour by parts", [](TJGdata& d) { d.S_SCol(0); }, [](TJGdata& d) { d.A_SColRGB(0, 0, 255); },
         [](TJGdata& d) { d.S_SColRGB(0, 0, 255); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        d.S_Init();
        c.prime(d);
        // Marks where the priming output ends; the final comparison starts at this index and sees
        // the lines of the command alone.
        const int32_t before = d.t_MemN;
        c.set(d);
        EXPECT_EQ(d.t_MemN, before); // setters write nothing
        c.command(d);
        const auto lines = Lines(d);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + before, lines.end()), Split(c.expected));
    }
}

} // namespace
