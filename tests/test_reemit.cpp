// Re-emission of the stored entities: the per-kind routines with their
// overrides, the rebuilt polyline blocks, and the Escape key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::Lines;
using testutil::Split;
using testutil::U;
using testutil::Utf8;

namespace {

// The Escape key as the tests drive it: every poll is counted, and the key is
// held down from poll escDownFrom on (0: never).
int escPolls = 0;
int escDownFrom = 0;

// The count goes up before the comparison, so escDownFrom = 1 reports the key down at the very
// first poll. The count falls back only when a test resets it, so a key once down stays down for
// the rest of the walk.
bool CountingEscKey()
{
    ++escPolls;
    return escDownFrom > 0 && escPolls >= escDownFrom;
}

// The eight overrides; the defaults keep every stored attribute.
struct Args {
    // In order: layer group, layer, colour, line type, width, text colour, text code and solid
    // colour. The last is a plain value with no "keep" setting. It goes out when a3 is 10; with a3
    // left at -1, a stored colour 10 sends its own value and the 0 here is not written.
    int32_t a1 = -1, a2 = -1, a3 = -1, a4 = -1, a5 = -1, a6 = -1, a7 = -1, a8 = 0;
};

using Walk = void (TJGdata::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// Taking the walk as a member pointer lets one table of overrides drive both S_EntAll and
// S_EntAllp, whose parameter lists are the same.
void Reemit(TJGdata& d, Walk walk, const Args& o)
{
    (d.*walk)(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
}

// Where two outputs part, for the failure message: long outputs are cut
// short when printed whole.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    const auto at = [i](const std::vector<std::string>& v) { return i < v.size() ? v[i] : "(end)"; };
    return "first difference at line " + std::to_string(i + 1) + ": got " + at(got) + ", want " + at(want);
}

void ExpectLines(const TJGdata& d, const std::vector<std::string>& want)
{
    const auto got = Lines(d);
    EXPECT_EQ(got, want) << FirstDifference(got, want);
}

void ExpectLines(const TJGdata& d, std::string_view expected)
{
    ExpectLines(d, Split(expected));
}

std::u16string SelectionFile()
{
    return U(M284_TEST_DATA_DIR "/reemit/selection.txt");
}

// A selection of every kind as the host writes it: two plain lines, two
// blocks, a circle, an arc, the seven solids, a point, a mark, two texts, a
// dimension and a block.
void LoadSelection(TJGdata& d)
{
    // ASSERT_ macros return from the function they stand in, which is why this helper returns
    // void. A failure here ends the loading, not the calling test.
    ASSERT_TRUE(d.OpenTempFile(SelectionFile()));
    // The 22 entries are 2 plain lines, 2 + 3 block lines, a circle, an arc, 7 solids, a point, a
    // mark, 2 texts, a dimension and a block.
    ASSERT_EQ(d.EntN, 22);
}

// The commands as the host writes them into an exchange file: a text travels
// on the line of its header, after the double quote.
std::vector<std::string> AsRecords(const std::vector<std::string>& commands)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < commands.size(); ++i) {
        out.push_back(commands[i]);
        // The header `ch 10 10 1 0 "` followed by ABC becomes the single record `ch 10 10 1 0
        // "ABC`. The inner ++i steps over the text, so a text that itself ends in a double quote
        // is not taken for another header. A header on the very last line stays as it is.
        if (!commands[i].empty() && commands[i].back() == '"' && i + 1 < commands.size())
            out.back() += commands[++i];
    }
    return out;
}

void ReadRecords(TJGdata& d, const std::vector<std::string>& records)
{
    // The order matters, because attribute records such as "lc3" apply to the entities read after
    // them, and "pl" and "#" enclose the lines of a block.
    for (const auto& r : records)
        Peer::ParseTempFile(d, U(r));
}

// The literal walk of S_EntAllp, through the per-kind routines: phase two
// searches the whole order list for every curve number.
void EmitByKind(TJGdata& d, const TJwwEntNo& e, const Args& o)
{
    // Each kind takes just the overrides that its commands can carry: points and marks get no line
    // type, texts get the text colour and code instead of a3 to a5. S_EntSld2 and S_EntSldE take a
    // width after the solid colour, so a8 stands before a5 there. Blocks and unknown codes reach
    // the default and write nothing.
    switch (e.yn) {
    case kJwwLine: Peer::S_EntLine(d, e.no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kJwwCircle: Peer::S_EntCircle(d, e.no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kJwwArc: Peer::S_EntArc(d, e.no, o.a1, o.a2, o.a3, o.a4, o.a5); break;
    case kJwwText: Peer::S_EntText(d, e.no, o.a1, o.a2, o.a6, o.a7); break;
    case kJwwPoint: Peer::S_EntPnt(d, e.no, o.a1, o.a2, o.a3, o.a5); break;
    case kJwwMark: Peer::S_EntMark(d, e.no, o.a1, o.a2, o.a3, o.a5); break;
    case kJwwDim: Peer::S_EntDim(d, e.no, o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7); break;
    case kJwwSolid2: Peer::S_EntSld2(d, e.no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kJwwSolid3: Peer::S_EntSld3(d, e.no, o.a1, o.a2, o.a3, o.a8); break;
    case kJwwSolid4: Peer::S_EntSld4(d, e.no, o.a1, o.a2, o.a3, o.a8); break;
    case kJwwSolidC: Peer::S_EntSldC(d, e.no, o.a1, o.a2, o.a3, o.a8); break;
    case kJwwSolidE: Peer::S_EntSldE(d, e.no, o.a1, o.a2, o.a3, o.a8, o.a5); break;
    case kJwwSolidO: Peer::S_EntSldO(d, e.no, o.a1, o.a2, o.a3, o.a8); break;
    case kJwwSolidG: Peer::S_EntSldG(d, e.no, o.a1, o.a2, o.a3, o.a8); break;
    default: break;
    }
}

// The argument is a position in the order list EntNo, not an index into EntLine. Kinds other than
// lines give 0, so a result above 0 means "a line that belongs to a block" and callers need no
// separate test of the kind.
int32_t CurveOf(const TJGdata& d, int32_t p)
{
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(p)];
    return e.yn == kJwwLine ? d.EntLine[static_cast<size_t>(e.no)].CrvNo : 0;
}

// This is the slow but simple reference for S_EntAllp. Phase one writes everything outside the
// blocks and notes the highest curve number; phase two walks the numbers 1 to highest. Its calls
// to EscPressed are part of what the tests compare, so moving or adding one changes the expected
// poll counts.
void LiteralEntAllp(TJGdata& d, const Args& o)
{
    if (d.Zusun)
        d.SendMem(u"bz");
    int32_t crv = 0;
    int32_t highest = 0;
    bool aborted = false;
    const int32_t n = d.EntN;
    for (int32_t p = 0; p < n; ++p) {
        // The modulo is tested first, so the key is polled at positions 0, 100, 200 and so on: 250
        // entries give three polls, an empty drawing gives none.
        if (p % 100 == 0 && EscPressed()) {
            aborted = true;
            break;
        }
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(p)];
        if (e.yn != kJwwLine)
            EmitByKind(d, e, o);
        else if (CurveOf(d, p) > 0)
            highest = std::max(highest, CurveOf(d, p));
        else
            Peer::S_EntLineP(d, e.no, p, crv, o.a1, o.a2, o.a3, o.a4, o.a5);
    }
    // An abort in phase one skips phase two completely, so no further poll is counted after the
    // one that reported the key.
    if (!aborted && highest > 0) {
        for (int32_t j = 1; j <= highest; ++j) {
            // The poll comes before the search for lines, so a curve number without any lines
            // still costs one poll.
            if (EscPressed()) {
                aborted = true;
                break;
            }
            // Every block starts with crv at 0, as no block is open yet; the calls for the lines
            // of this block then share the variable.
            crv = 0;
            for (int32_t p = 0; p < d.EntN; ++p) {
                if (CurveOf(d, p) != j)
                    continue;
                int32_t k = p + 1;
                while (k < d.EntN && CurveOf(d, k) != j)
                    ++k;
                // S_EntLineP decides whether to close the block by looking at the position after
                // pos. With k the next line of the same block, k - 1 makes it look exactly there;
                // when none is left, EntN + 1 points past the list and the block is closed. For
                // lines at positions 0 and 2 of three entries, pos is 1 and then 4.
                const int32_t pos = k < d.EntN ? k - 1 : d.EntN + 1;
                Peer::S_EntLineP(d, d.EntNo[static_cast<size_t>(p)].no, pos, crv, o.a1, o.a2, o.a3, o.a4, o.a5);
            }
        }
    }
    // Stopping comes before the closing lines: it throws away what has been written, and the layer
    // group and layer below must survive it. They go out after an abort as well as after a full
    // walk.
    if (aborted)
        d.StopJwwGaibu();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
}

// A drawing of every re-emitted kind with varied attributes, built in memory;
// about a third of the lines then go into blocks numbered 1 .. curves, the
// numbers 2, 5, 8 ... left out.
void BuildMixed(TJGdata& d, uint32_t seed, int32_t entities, int32_t curves)
{
    // The seed fixes the whole drawing, since std::mt19937 yields the same sequence with every
    // standard library and the modulo in pick keeps it so. Adding or removing one pick shifts all
    // later choices.
    std::mt19937 rng(seed);
    const auto pick = [&rng](uint32_t n) { return static_cast<int32_t>(rng() % n); };
    d.WidF = true;
    for (int32_t k = 0; k < entities; ++k) {
        const double x = k;
        d.A_LGrp(pick(2));
        d.A_Lay(pick(3));
        d.A_Col(1 + pick(3), 0);
        d.A_Ltp(1 + pick(2), 0);
        d.A_Wid(pick(2));
        d.A_Attr(pick(5) == 0 ? 1 : 0);
        // Values 4 to 7 fall to the default, so about half of the entities are lines; the other
        // four kinds share the rest.
        switch (pick(8)) {
        case 0: d.A_Circle(x, 0, 1 + pick(3)); break;
        case 1: d.A_Text(pick(3), x, 1, 1, 0, u"文字"); break;
        case 2: d.A_Ten(x, 2); break;
        // The solid colour value is 0 or 255, and the colour is 10 or 4, so some solids send their
        // value while others store one that is not written.
        case 3: d.A_SCol(pick(2) * 255); d.A_Col(pick(2) == 0 ? 10 : 4, 0); d.A_Solid2(x, 0, x + 1, 1); break;
        default: d.A_Line(x, 0, x, 1 + pick(2)); break;
        }
    }
    for (int32_t i = 0; i < d.EntLineN; ++i) {
        const int32_t c = pick(3) == 0 ? 0 : 1 + pick(static_cast<uint32_t>(curves));
        // The curve number is set directly in the stored line, after all entities exist, so the
        // lines of one block end up scattered among other entities. With curves = 40 the numbers
        // 2, 5 to 38 are replaced by 0, which leaves 27 that can occur.
        d.EntLine[static_cast<size_t>(i)].CrvNo = c % 3 == 2 ? 0 : c;
    }
}

class reemit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are globals that outlive a test, so they are reset before each one; a
        // leftover escDownFrom would abort the next test's walk.
        escPolls = 0;
        escDownFrom = 0;
        SetEscKeySource(CountingEscKey);
    }
    // The counting function is taken out again, so code run after the fixture no longer adds to
    // escPolls.
    void TearDown() override { SetEscKeySource(nullptr); }
};

// ---- The selection written back, with the overrides kept and set ----------

constexpr std::string_view kSelectionKept = R"(bz
lg1
ly2
lc1
lt2
lw1
0 0 100 0
z1
z3
100 0 100 50
0 0 10 0
z2
10 0 10 10
lc3
ci 50 50 20
lt1
ci 50 50 30 0 90 1 0
20 0 30 0
30 0 30 10
30 10 20 0
lc10 255
sl 0 0 10 0 10 10 0 10
lc5
lw3
sl 0 0 5 5
sl 0 0 10 0 5 5
sc 0 0 10 1 0 0 180 5
se 0 0 10 1 0 0 180 100
so 0 0 10 1 0 0 360 5
sg 0 0 10 1 0 0 360 5
lg2
ly0
pn4
pt 30 30
pt 40 40 2 45 3
cn0 2.5 2.5 0.5 6
cc0
cn"$ＭＳ ゴシック
ch 10 10 1 0 "
ABC
cn3
cc2
cv 20 20 0 1 "
縦書き
msg
0 0 30 40
cs 15 25 1 0 "
50
lg0
ly0
)";

// One line of the kept selection as an override changes it: the first line
// equal to kept, after the previous edit's, is written instead, or dropped.
struct LineEdit {
    std::string_view kept;
    std::string_view written;
};
constexpr std::string_view kDropped;

// The kept lines with a row's edits.
std::vector<std::string> Edited(std::vector<std::string> lines, const std::vector<LineEdit>& edits)
{
    auto at = lines.begin();
    for (const LineEdit& e : edits) {
        // The whole line has to match, so "lc1" does not hit "lc10 255". The search starts behind
        // the previous edit, hence edits must be listed in output order; a line that occurs twice
        // can be reached by naming it again further down the list.
        at = std::find(at, lines.end(), e.kept);
        if (at == lines.end()) {
            ADD_FAILURE() << "no line " << e.kept << " left to edit";
            break;
        }
        // Both branches leave at on the line after the edited one: erase returns it, and the
        // assignment steps past the line just written.
        if (e.written == kDropped)
            at = lines.erase(at);
        else
            *at++ = e.written;
    }
    return lines;
}

std::vector<std::string> Edited(std::string_view kept, const std::vector<LineEdit>& edits)
{
    // Split gives the edits their own strings to change, so the shared constant stays intact for
    // the next row.
    return Edited(Split(kept), edits);
}

struct OverrideCase {
    const char* name;
    Args args;
    std::vector<LineEdit> edits;
};

// Many edits drop a line because a repeated attribute is not sent again: with colour 7 throughout,
// "lc7" goes out once. A new layer group, however, makes the layer go out again, which is why
// layer 4 shows "ly4" twice. With colour 10 a plain line sends a bare "lc10", and the first solid
// then adds the value as "lc10 65280". A text colour turns kind 3 into the free kind with that
// kind's sizes, "cn0 3 3 0.5 4".
const OverrideCase kEntAllCases[] = {
    {"all kept", {}, {}},
    {"layer group 3", {.a1 = 3}, {{"lg1", "lg3"}, {"lg2", kDropped}}},
    {"layer 4", {.a2 = 4}, {{"ly2", "ly4"}, {"ly0", "ly4"}}},
    {"colour 7", {.a3 = 7},
     {{"lc1", "lc7"}, {"lc3", kDropped}, {"lc10 255", kDropped}, {"lc5", kDropped}, {"pn4", "pn7"}}},
    {"colour 10 with solid colour 65280", {.a3 = 10, .a8 = 65280},
     {{"lc1", "lc10"}, {"lc3", kDropped}, {"lc10 255", "lc10 65280"}, {"lc5", kDropped}, {"pn4", "pn10"}}},
    {"line type 5", {.a4 = 5}, {{"lt2", "lt5"}, {"lt1", kDropped}}},
    {"width 2", {.a5 = 2}, {{"lw1", "lw2"}, {"lw3", kDropped}}},
    {"text colour 4", {.a6 = 4}, {{"cn0 2.5 2.5 0.5 6", "cn0 2.5 2.5 0.5 4"}, {"cn3", "cn0 3 3 0.5 4"}}},
    {"text code 5", {.a7 = 5}, {{"cc0", "cc5"}, {"cc2", kDropped}}},
};

TEST_F(reemit, entall_writes_the_selection_with_each_override)
{
    for (const auto& c : kEntAllCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        LoadSelection(d);
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAll, c.args);
        ExpectLines(d, Edited(kSelectionKept, c.edits));
    }
}

TEST_F(reemit, layer_overrides_outside_0_to_15_keep_the_stored_layers)
{
    // Both ends of the range are covered: 16 is the first value above it, and -2 shows that
    // negative values other than -1 keep the layers too. Colours behave differently, as an a3 of
    // -2 is written out as "lc-2".
    for (Args keep : {Args{.a1 = 16, .a2 = 16}, Args{.a1 = -2, .a2 = 99}}) {
        TJGdata d;
        LoadSelection(d);
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAll, keep);
        ExpectLines(d, kSelectionKept);
    }
}

// Phase one writes everything but the blocks; the blocks follow in curve
// order, the attribute lines of a block's first line before its "pl", and
// the host's layer is set back after them.
std::vector<std::string> SelectionKeptBlocks()
{
    // The "z2" leaves with its line, since a mark belongs to the line that follows it. The
    // attribute lines stay, because the plain lines and the circle still need them.
    std::vector<std::string> lines = Edited(kSelectionKept,
                                            {// the lines of block 1 and block 2 leave phase one
                                             {"0 0 10 0", kDropped},
                                             {"z2", kDropped},
                                             {"10 0 10 10", kDropped},
                                             {"20 0 30 0", kDropped},
                                             {"30 0 30 10", kDropped},
                                             {"30 10 20 0", kDropped}});
    // Block 1 sends all its attributes again because phase one ended with others: group 2, layer
    // 0, colour 5, line type 1 and width 3. Block 2 differs from block 1 in colour and line type
    // alone, so it sends just those two.
    const std::vector<std::string> blocks = Split(R"(lg1
ly2
lc1
lt2
lw1
pl
0 0 10 0
z2
10 0 10 10
#
lc3
lt1
pl
20 0 30 0
30 0 30 10
30 10 20 0
#
)");
    // The last two kept lines are the closing "lg0" and "ly0", so the blocks go in right before
    // them.
    lines.insert(lines.end() - 2, blocks.begin(), blocks.end());
    return lines;
}

// In the second row, phase one already ends with group 3, colour 10, line type 5 and width 2, so
// the blocks repeat none of them. Their "ly2" stays: the layer is not overridden and phase one
// ended on layer 0. The second "lg1" edit reaches the block's copy because the search has by then
// passed "pn4".
const OverrideCase kEntAllpCases[] = {
    {"all kept", {}, {}},
    {"layer group 3, colour 10 with solid colour 65280, line type 5, width 2",
     {.a1 = 3, .a3 = 10, .a4 = 5, .a5 = 2, .a8 = 65280},
     {// phase one
      {"lg1", "lg3"}, {"lc1", "lc10"}, {"lt2", "lt5"}, {"lw1", "lw2"}, {"lc3", kDropped}, {"lt1", kDropped},
      {"lc10 255", "lc10 65280"}, {"lc5", kDropped}, {"lw3", kDropped}, {"lg2", kDropped}, {"pn4", "pn10"},
      // the blocks
      {"lg1", kDropped}, {"lc1", kDropped}, {"lt2", kDropped}, {"lw1", kDropped}, {"lc3", kDropped},
      {"lt1", kDropped}}},
};

TEST_F(reemit, entallp_writes_the_selection_with_its_blocks_last)
{
    for (const auto& c : kEntAllpCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        LoadSelection(d);
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAllp, c.args);
        ExpectLines(d, Edited(SelectionKeptBlocks(), c.edits));
    }
}

TEST_F(reemit, entallp_writes_the_selection_like_the_literal_walk_with_each_override)
{
    for (const auto& c : kEntAllCases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        LoadSelection(d);
        // The copy is taken before either walk writes, so both start from the same entities and
        // the same output state.
        TJGdata ref = d;
        ref.S_Init();
        LiteralEntAllp(ref, c.args);
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAllp, c.args);
        EXPECT_EQ(Lines(d), Lines(ref)) << FirstDifference(Lines(d), Lines(ref));
    }
}

// ---- Reading the written commands back -------------------------------------

// The attributes and values that the commands carry for each kind. Marks of
// a dimension are left out: the host's "msg" block gives marks written before
// it to the dimension line.
auto Carried(const TJwwEntLine& e)
{
    const TJwwEntAttr& a = e.att;
    return std::tuple(a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, e.CrvNo, e.x1, e.y1, e.x2, e.y2);
}
auto Carried(const TJwwEntCircle& e)
{
    const TJwwEntAttr& a = e.att;
    return std::tuple(a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, e.cx, e.cy, e.cr);
}
auto Carried(const TJwwEntArc& e)
{
    const TJwwEntAttr& a = e.att;
    return std::tuple(a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}
auto CarriedText(const TJwwEntText& e)
{
    // Kept apart from layer and mark so that a dimension can compare its text with the same
    // values.
    return std::tuple(e.att.Col, e.no, e.cc, e.cn, e.mw, e.mh, e.md, e.x1, e.y1, e.x2, e.y2, Utf8(e.fo), Utf8(e.st));
}
auto Carried(const TJwwEntText& e)
{
    return std::tuple_cat(std::tuple(e.att.LGrp, e.att.Lay, e.att.Attr), CarriedText(e));
}
auto Carried(const TJwwEntPnt& e)
{
    const TJwwEntAttr& a = e.att;
    // The line type is left out because the "pn" and "pt" commands do not carry one; S_EntPnt
    // takes no override for it either.
    return std::tuple(a.LGrp, a.Lay, a.Col, a.Wid, a.Attr, e.px, e.py);
}
auto Carried(const TJwwEntMark& e)
{
    const TJwwEntAttr& a = e.att;
    return std::tuple(a.LGrp, a.Lay, a.Col, a.Wid, a.Attr, e.px, e.py, e.bai, e.ang, e.cod);
}
auto Carried(const TJwwEntDim& e)
{
    const TJwwEntAttr& l = e.lin.att;
    return std::tuple_cat(std::tuple(e.att.LGrp, e.att.Lay, l.LGrp, l.Lay, l.Col, l.Ltp, l.Wid,
                                     e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2),
                          CarriedText(e.txt));
}
// A solid's colour value travels only with colour 10.
template <typename T>
auto SolidColour(const T& e)
{
    // With another colour the stored value is not written and cannot come back, so both sides
    // count as 0 there. Comparing it directly would fail for solids whose unused value differs.
    return std::tuple(e.att.LGrp, e.att.Lay, e.att.Col, e.att.Attr, e.att.Col == 10 ? e.Color : 0);
}
auto Carried(const TJwwEntSld2& e)
{
    return std::tuple_cat(SolidColour(e), std::tuple(e.att.Wid, e.x1, e.y1, e.x2, e.y2));
}
auto Carried(const TJwwEntSld3& e)
{
    return std::tuple_cat(SolidColour(e), std::tuple(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3));
}
auto Carried(const TJwwEntSld4& e)
{
    return std::tuple_cat(SolidColour(e), std::tuple(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4));
}
auto Carried(const TJwwEntSldC& e)
{
    return std::tuple_cat(SolidColour(e), std::tuple(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl));
}
auto Carried(const TJwwEntSldD& e)
{
    return std::tuple_cat(SolidColour(e), std::tuple(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri));
}

template <typename T>
auto CarriedList(const std::vector<T>& list, int32_t n)
{
    // The decltype operand is not evaluated, so front() does no harm on an empty list. A Carried
    // overload for a new kind must be declared above this template, because ordinary name lookup
    // happens where the template is defined.
    std::vector<decltype(Carried(list.front()))> out;
    // The count is passed along because a list is used up to its own counter, such as EntLineN,
    // and not up to the size of its vector.
    for (int32_t i = 0; i < n; ++i)
        out.push_back(Carried(list[static_cast<size_t>(i)]));
    return out;
}

std::vector<int32_t> Kinds(const TJGdata& d, const std::vector<int32_t>& positions)
{
    std::vector<int32_t> out;
    for (int32_t p : positions)
        out.push_back(d.EntNo[static_cast<size_t>(p)].yn);
    return out;
}

std::vector<int32_t> AllPositions(const TJGdata& d)
{
    std::vector<int32_t> out;
    for (int32_t p = 0; p < d.EntN; ++p)
        out.push_back(p);
    return out;
}

// The order S_EntAllp writes: all but blocks and block lines, then the block
// lines by curve number.
std::vector<int32_t> BlocksLastOrder(const TJGdata& d)
{
    std::vector<int32_t> out;
    std::vector<int32_t> blockLines;
    for (int32_t p = 0; p < d.EntN; ++p) {
        if (CurveOf(d, p) > 0)
            blockLines.push_back(p);
        else if (d.EntNo[static_cast<size_t>(p)].yn != kJwwBlock)
            out.push_back(p);
    }
    // The sort has to be stable to keep the lines of one block in their order in the drawing.
    // Curve numbers 2, 1, 0, 2, 1 at positions 0 to 4 give the order 2, 1, 4, 0, 3.
    std::stable_sort(blockLines.begin(), blockLines.end(),
                     [&d](int32_t p, int32_t q) { return CurveOf(d, p) < CurveOf(d, q); });
    out.insert(out.end(), blockLines.begin(), blockLines.end());
    return out;
}

void ExpectSameEntities(const TJGdata& d, const TJGdata& back, const std::vector<int32_t>& order, bool curves)
{
    EXPECT_EQ(Kinds(back, AllPositions(back)), Kinds(d, order));
    // Lines are compared in the order they were written, since S_EntAllp moves block lines to the
    // end. The other kinds keep their stored order in both walks, so their lists are compared as
    // they stand.
    auto lines = CarriedList(back.EntLine, back.EntLineN);
    decltype(lines) expected;
    for (int32_t p : order) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(p)];
        if (e.yn == kJwwLine) {
            TJwwEntLine l = d.EntLine[static_cast<size_t>(e.no)];
            // S_EntAll writes no "pl", so its lines come back without a curve number. After
            // S_EntAllp the numbers agree because reading counts blocks from 1 and the selection
            // uses 1 and 2 with no gap.
            l.CrvNo = curves ? l.CrvNo : 0;
            expected.push_back(Carried(l));
        }
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(CarriedList(back.EntCirc, back.EntCircN), CarriedList(d.EntCirc, d.EntCircN));
    EXPECT_EQ(CarriedList(back.EntArc, back.EntArcN), CarriedList(d.EntArc, d.EntArcN));
    EXPECT_EQ(CarriedList(back.EntText, back.EntTextN), CarriedList(d.EntText, d.EntTextN));
    EXPECT_EQ(CarriedList(back.EntPnt, back.EntPntN), CarriedList(d.EntPnt, d.EntPntN));
    EXPECT_EQ(CarriedList(back.EntMark, back.EntMarkN), CarriedList(d.EntMark, d.EntMarkN));
    EXPECT_EQ(CarriedList(back.EntDim, back.EntDimN), CarriedList(d.EntDim, d.EntDimN));
    EXPECT_EQ(CarriedList(back.EntSld2, back.EntSld2N), CarriedList(d.EntSld2, d.EntSld2N));
    EXPECT_EQ(CarriedList(back.EntSld3, back.EntSld3N), CarriedList(d.EntSld3, d.EntSld3N));
    EXPECT_EQ(CarriedList(back.EntSld4, back.EntSld4N), CarriedList(d.EntSld4, d.EntSld4N));
    EXPECT_EQ(CarriedList(back.EntSldC, back.EntSldCN), CarriedList(d.EntSldC, d.EntSldCN));
    EXPECT_EQ(CarriedList(back.EntSldE, back.EntSldEN), CarriedList(d.EntSldE, d.EntSldEN));
    EXPECT_EQ(CarriedList(back.EntSldO, back.EntSldON), CarriedList(d.EntSldO, d.EntSldON));
    EXPECT_EQ(CarriedList(back.EntSldG, back.EntSldGN), CarriedList(d.EntSldG, d.EntSldGN));
    EXPECT_EQ(back.EntBlkN, 0);
    // The "bz" at the head of the output sets this flag again when it is read.
    EXPECT_TRUE(back.Zusun);
}

TEST_F(reemit, selection_read_back_gives_the_same_entities)
{
    struct Case {
        const char* name;
        Walk walk;
        bool blocksLast;
    };
    for (const Case& c : {Case{"S_EntAll", &TJGdata::S_EntAll, false},
                          Case{"S_EntAllp", &TJGdata::S_EntAllp, true}}) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        LoadSelection(d);
        d.S_Init();
        Reemit(d, c.walk, {});
        TJGdata back;
        back.Mojisyu = d.Mojisyu; // the host's text kinds stay what they were
        ReadRecords(back, AsRecords(Lines(d)));
        std::vector<int32_t> order = AllPositions(d);
        // Blocks write nothing and cannot come back, so they must leave the expected order or the
        // kinds would not match.
        std::erase_if(order, [&d](int32_t p) { return d.EntNo[static_cast<size_t>(p)].yn == kJwwBlock; });
        ExpectSameEntities(d, back, c.blocksLast ? BlocksLastOrder(d) : order, c.blocksLast);
    }
}

// ---- Small cases ------------------------------------------------------------

struct SmallCase {
    const char* name;
    std::vector<std::string_view> records;
    Args args;
    std::string_view expected;
};

TEST_F(reemit, entall_small_cases)
{
    // The closing layer lines are missing where the entities already sent the same ones: the
    // zero-length line leaves "lg0" and "ly1" current, so nothing follows. In the override 10 row
    // the solid sends "lc10 7"; the line after it finds colour 10 current and adds just "lt1".
    const SmallCase cases[] = {
        {"no entities: the closing lines only", {}, {}, "lg0\nly0\n"},
        {"a zero-length line keeps its attribute lines", {"ly1", "0 0 0 0"}, {}, "lg0\nly1\nlc1\nlt1\n"},
        {"only exactly -1 keeps a colour", {"0 0 1 0", "pt 1 1"}, {.a3 = -2}, "lg0\nly0\nlc-2\nlt1\n0 0 1 0\npn-2\npt 1 1\n"},
        {"marks come again for every entity", {"z1", "0 0 1 0", "z1", "1 0 2 0"}, {},
         "lg0\nly0\nlc1\nlt1\nz1\n0 0 1 0\nz1\n1 0 2 0\n"},
        {"blocks write nothing", {"BL 0 0 \"A"}, {}, "lg0\nly0\n"},
        {"a stored solid colour 10 sends its own value", {"lc10 255", "sl 0 0 1 1"}, {}, "lg0\nly0\nlc10 255\nsl 0 0 1 1\n"},
        {"an override 10 makes every kind colour 10", {"sl 0 0 1 1", "0 0 1 0", "pt 1 1"}, {.a3 = 10, .a8 = 7},
         "lg0\nly0\nlc10 7\nsl 0 0 1 1\nlt1\n0 0 1 0\npn10\npt 1 1\n"},
        {"a text colour sends the free kind with the record's sizes", {"cn2", "ch 0 0 1 0 \"A"}, {.a6 = 9},
         "lg0\nly0\ncn0 3 3 0 9\ncc0\ncn\"$<ＭＳ ゴシック>\nch 0 0 1 0 \"\nA\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        testutil::Read<Peer>(d, c.records);
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAll, c.args);
        ExpectLines(d, c.expected);
    }
}

TEST_F(reemit, entall_writes_bz_first_and_suppresses_the_closing_lines)
{
    TJGdata d;
    d.Zusun = true;
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    // The second walk continues in the same output. It writes "bz" again without condition, while
    // "lg0" and "ly0" are still current from the first walk and are held back.
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"bz", "lg0", "ly0", "bz"}));
}

TEST_F(reemit, entries_of_no_kind_write_nothing)
{
    TJGdata d;
    // The extra entries all use index 0, where a real line is stored. One line in the output
    // therefore shows that the kind code alone decides.
    testutil::Read<Peer>(d, {"0 0 1 0"});
    // The cast gives all four elements one type, which the initializer list needs.
    for (int32_t code : {0, -1, int32_t{kJwwBlock}, 16})
        Peer::AddEntNo(d, code, 0);
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    ExpectLines(d, "lg0\nly0\nlc1\nlt1\n0 0 1 0\n");
}

struct BlockCase {
    const char* name;
    void (*setup)(TJGdata&);
    std::string_view expected;
};

TEST_F(reemit, entallp_block_cases)
{
    // Empty pairs of "pl" and "#" use up a curve number although they store no line, which is how
    // the second row gets a lone block 3. The last row has a gap of nearly thirty million numbers,
    // which the literal walk would search one by one.
    const BlockCase cases[] = {
        {"a block of one line",
         [](TJGdata& d) { testutil::Read<Peer>(d, {"pl", "0 0 1 0", "#"}); },
         "lg0\nly0\nlc1\nlt1\npl\n0 0 1 0\n#\n"},
        {"only block 3: numbers 1 and 2 write nothing",
         [](TJGdata& d) { testutil::Read<Peer>(d, {"pl", "#", "pl", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}); },
         "lg0\nly0\nlc1\nlt1\npl\n0 0 1 0\n1 0 1 1\n#\n"},
        {"a block's lines come together after the entities between them",
         [](TJGdata& d) {
             d.A_Line(0, 0, 1, 0);
             // The circle stands between the two lines of the block, so it has to come out before
             // "pl".
             d.A_Circle(0, 0, 1);
             d.A_Line(1, 0, 1, 1);
             d.EntLine[0].CrvNo = d.EntLine[1].CrvNo = 1;
         },
         "lg0\nly0\nlc1\nlt1\nci 0 0 1\npl\n0 0 1 0\n1 0 1 1\n#\n"},
        {"blocks come in curve order, plain lines never open one",
         [](TJGdata& d) {
             for (int32_t k = 0; k < 5; ++k)
                 d.A_Line(k, 0, k, 1);
             // The third line has number 0 and is written in phase one. Block 1 then holds the
             // lines with x = 1 and 4, block 2 those with x = 0 and 3.
             const int32_t curves[] = {2, 1, 0, 2, 1};
             for (size_t k = 0; k < 5; ++k)
                 d.EntLine[k].CrvNo = curves[k];
         },
         "lg0\nly0\nlc1\nlt1\n2 0 2 1\npl\n1 0 1 1\n4 0 4 1\n#\npl\n0 0 0 1\n3 0 3 1\n#\n"},
        {"later attribute lines and marks fall inside the block",
         [](TJGdata& d) {
             d.A_Line(0, 0, 1, 0);
             d.A_Col(3, 0);
             d.A_Attr(2);
             d.A_Line(1, 0, 1, 1);
             d.EntLine[0].CrvNo = d.EntLine[1].CrvNo = 1;
         },
         "lg0\nly0\nlc1\nlt1\npl\n0 0 1 0\nlc3\nz2\n1 0 1 1\n#\n"},
        {"a curve number set far beyond the others by hand",
         [](TJGdata& d) {
             d.A_Line(0, 0, 1, 0);
             d.A_Line(1, 0, 1, 1);
             d.A_Line(2, 0, 2, 1);
             d.EntLine[0].CrvNo = d.EntLine[2].CrvNo = 30000000;
             d.EntLine[1].CrvNo = 3;
         },
         "lg0\nly0\nlc1\nlt1\npl\n1 0 1 1\n#\npl\n0 0 1 0\n2 0 2 1\n#\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        c.setup(d);
        d.S_Init();
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        ExpectLines(d, c.expected);
    }
}

// ---- The linear walk against the literal one -------------------------------

TEST_F(reemit, entallp_writes_what_the_literal_walk_writes)
{
    for (const Args& o : {Args{}, Args{.a1 = 1, .a3 = 10, .a5 = 0, .a8 = 99}}) {
        escPolls = 0;
        TJGdata d;
        BuildMixed(d, 284, 450, 40);
        d.Zusun = true;
        ASSERT_GT(d.EntN, 400);

        TJGdata ref = d;
        ref.S_Init();
        LiteralEntAllp(ref, o);
        const int fullPolls = escPolls;
        // With at least 401 entries, phase one polls at 0, 100, 200, 300 and 400, which makes
        // five. More than 30 further polls show that the random drawing reaches a high curve
        // number, so phase two is really exercised.
        ASSERT_GT(fullPolls, 5 + 30);
        escPolls = 0;
        d.S_Init();
        Reemit(d, &TJGdata::S_EntAllp, o);
        EXPECT_EQ(escPolls, fullPolls);
        ASSERT_EQ(Lines(d), Lines(ref)) << FirstDifference(Lines(d), Lines(ref));
        // Of the 27 possible numbers more than 20 must have received lines; otherwise the
        // comparison would say little about blocks.
        ASSERT_GT(std::count(ref.t_Mem.begin(), ref.t_Mem.end(), u"pl"), 20);
    }
}

TEST_F(reemit, entallp_stops_at_every_poll_like_the_literal_walk)
{
    TJGdata built;
    BuildMixed(built, 7, 450, 40);
    // A run on a copy with the key up counts all polls. The counter is still 0 from SetUp, so the
    // result belongs to this walk alone.
    const int fullPolls = [&built] {
        TJGdata d = built;
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        return escPolls;
    }();
    for (int at = 1; at <= fullPolls; ++at) {
        SCOPED_TRACE(at);
        TJGdata ref = built;
        ref.S_Init();
        // A line sent before the walk shows that an abort discards earlier output too, not just
        // what the walk wrote.
        ref.SendMem(u"h#before");
        escPolls = 0;
        escDownFrom = at;
        LiteralEntAllp(ref, {});
        const int refPolls = escPolls;

        TJGdata d = built;
        d.S_Init();
        d.SendMem(u"h#before");
        escPolls = 0;
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(escPolls, refPolls);
        // The walk must end at the first poll that reports the key, without asking again. Low
        // values of at stop it in phase one, higher ones in phase two.
        EXPECT_EQ(escPolls, at);
        ASSERT_EQ(Lines(d), Lines(ref)) << FirstDifference(Lines(d), Lines(ref));
        // After an abort at most the closing layer group and layer are left.
        EXPECT_LE(d.t_MemN, 2);
    }
}

// 200,000 lines in 50,000 blocks shuffled among 50,000 other entities, against
// the order built directly: the other entities in order, then each block's
// lines in curve order.
TEST_F(reemit, entallp_orders_200000_block_lines_like_the_reference)
{
    constexpr int32_t kBlocks = 50000;
    TJGdata d;
    d.WidF = true;
    for (int32_t c = 0; c < kBlocks; ++c) {
        const double x = c;
        d.A_Col(1 + c % 3, 0);
        d.A_Wid(c % 2);
        d.A_Line(x, 0, x + 1, 0);
        d.A_Line(x + 1, 0, x + 1, 1);
        d.A_Line(x + 1, 1, x, 1);
        d.A_Line(x, 1, x, 0);
        d.A_Col(5, 0);
        if (c % 2 == 0)
            d.A_Circle(x, 0, 2);
        else
            d.A_Text(0, x, 0, 1, 0, u"番号");
    }
    for (int32_t i = 0; i < d.EntLineN; ++i)
        d.EntLine[static_cast<size_t>(i)].CrvNo = i / 4 + 1;
    ASSERT_EQ(d.EntLineN, 4 * kBlocks);
    std::mt19937 rng(284);
    // Only the order list is shuffled. Each entry keeps its index no, so the entity lists and the
    // curve numbers set above stay valid. The modulo by p + 1 picks a partner from positions 0 to
    // p.
    for (int32_t p = d.EntN - 1; p > 0; --p)
        std::swap(d.EntNo[static_cast<size_t>(p)], d.EntNo[rng() % static_cast<uint32_t>(p + 1)]);

    TJGdata ref = d;
    // The reference is built by rearranging, because the literal walk would scan 250,000 positions
    // for each of 50,000 numbers.
    const std::vector<int32_t> order = BlocksLastOrder(d);
    // The drawing holds no block entities, so no position may be missing from the order.
    ASSERT_EQ(order.size(), static_cast<size_t>(d.EntN));
    for (size_t p = 0; p < order.size(); ++p)
        ref.EntNo[p] = d.EntNo[static_cast<size_t>(order[p])];
    // With each block's lines side by side, S_EntLineP closes a block exactly
    // where the next position holds no line of it.
    ref.S_Init();
    int32_t crv = 0;
    for (int32_t p = 0; p < ref.EntN; ++p) {
        const TJwwEntNo e = ref.EntNo[static_cast<size_t>(p)];
        // The plain position p is enough here, as the next line of a block, if there is one,
        // stands at p + 1.
        if (e.yn == kJwwLine)
            Peer::S_EntLineP(ref, e.no, p, crv, -1, -1, -1, -1, -1);
        else
            EmitByKind(ref, e, {});
    }
    ref.S_LGrp(ref.CurLGrp);
    ref.S_Lay(ref.CurLay);

    d.S_Init();
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    // This must hold before the next check, which reads t_MemN elements of both lists. A single
    // true or false there also keeps a failure from printing hundreds of thousands of lines.
    ASSERT_EQ(d.t_MemN, ref.t_MemN);
    EXPECT_TRUE(std::equal(ref.t_Mem.begin(), ref.t_Mem.begin() + ref.t_MemN, d.t_Mem.begin()));
    EXPECT_EQ(std::count(d.t_Mem.begin(), d.t_Mem.end(), u"pl"), kBlocks);
    EXPECT_EQ(std::count(d.t_Mem.begin(), d.t_Mem.end(), u"#"), kBlocks);
}

// ---- The Escape key ----------------------------------------------------------

TEST_F(reemit, escape_held_at_the_start_leaves_only_the_closing_lines)
{
    for (Walk walk : {&TJGdata::S_EntAll, &TJGdata::S_EntAllp}) {
        TJGdata d;
        LoadSelection(d);
        d.S_Init();
        d.SendMem(u"h#before");
        escPolls = 0;
        escDownFrom = 1;
        Reemit(d, walk, {});
        EXPECT_EQ(escPolls, 1);
        // The selection would otherwise begin with "bz", so the abort has removed that line as
        // well as "h#before".
        EXPECT_EQ(Lines(d), (std::vector<std::string>{"lg0", "ly0"}));
    }
}

TEST_F(reemit, entall_polls_at_every_hundredth_position)
{
    struct Case {
        int32_t entities;
        int polls;
    };
    // The steps lie at multiples of 100: 100 entities end at position 99 and need one poll, the
    // 101st brings the second, and 250 are polled at 0, 100 and 200.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{100, 1}, Case{101, 2}, Case{250, 3}}) {
        SCOPED_TRACE(c.entities);
        TJGdata d;
        for (int32_t k = 0; k < c.entities; ++k)
            d.A_Ten(k, 0);
        escPolls = 0;
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(escPolls, c.polls);
    }
}

TEST_F(reemit, entall_escape_later_discards_the_lines_written_before)
{
    // The closing lines go out under the usual suppression.
    struct Case {
        int32_t lgrp;
        std::string_view expected;
    };
    // The third poll falls at position 200, so 200 points are written and then discarded. What was
    // last sent is still remembered: after points in group 0 the closing lines count as repeats
    // and nothing remains, while after group 1 both have to go out.
    for (Case c : {Case{0, ""}, Case{1, "lg0\nly0\n"}}) {
        escPolls = 0;
        TJGdata d;
        d.A_LGrp(c.lgrp);
        for (int32_t k = 0; k < 250; ++k)
            d.A_Ten(k, 0);
        d.S_Init();
        escDownFrom = 3;
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(escPolls, 3);
        ExpectLines(d, c.expected);
    }
}

TEST_F(reemit, entallp_polls_once_per_curve_number_gaps_included)
{
    // 150 points and two lines in blocks 2 and 5: polls at positions 0 and
    // 100, then for curve numbers 1 to 5.
    struct Case {
        int downFrom;
        int polls;
        size_t lines;
    };
    // The full 163 lines are "lg1", "ly0", a "pn" line and 150 points, then "lc1", "lt1" and three
    // lines for block 2, three for block 5, and the two closing lines. With the key down from poll
    // 5 the walk stops at curve number 3, after block 2 was written, and that block is discarded
    // too.
    for (Case c : {Case{0, 7, 163}, Case{2, 2, 2}, Case{5, 5, 2}}) {
        SCOPED_TRACE(c.downFrom);
        TJGdata d;
        d.A_LGrp(1);
        for (int32_t k = 0; k < 150; ++k)
            d.A_Ten(k, 0);
        d.A_Line(0, 0, 1, 0);
        d.A_Line(1, 0, 1, 1);
        d.EntLine[0].CrvNo = 5;
        d.EntLine[1].CrvNo = 2;
        d.S_Init();
        escPolls = 0;
        escDownFrom = c.downFrom;
        d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(escPolls, c.polls);
        EXPECT_EQ(Lines(d).size(), c.lines);
    }
}

} // namespace
