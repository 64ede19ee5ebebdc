// Building entities in memory: the attribute setters and the appenders, which
// fill the entity lists without writing a command.
#include "JwwGaibu.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "CommandLine.h"
#include "ListGrowth.h"
#include "MyFunc.h"

using jwwgaibu::AllFinite;
using jwwgaibu::AppendSlot;
using jwwgaibu::ClampCount;

namespace {

// Kind codes of the order list.
enum Kind : int32_t {
    kLine = 1, kCircle, kArc, kText, kPnt, kMark, kDim,
    // 8 is not assigned, so the solids run from kSld2 = 9 to kSldG = 15. The codes go into the
    // order list through AddEntNo, so inserting a name in the middle would renumber the ones after
    // it.
    kSld2 = 9, kSld3, kSld4, kSldC, kSldE, kSldO, kSldG
};

// Below this two coordinates coincide and a size counts as missing.
constexpr double kEps = 1e-10;
constexpr int32_t kMaxWidth = 30000;
constexpr int32_t kMaxTextCode = 8;
constexpr int32_t kMaxTextKind = 10;
constexpr int32_t kMaxTextNo = 9;
// 255 + 255 * 256 + 255 * 65536, the largest value three packed colour bytes can give.
constexpr int32_t kMaxRgb = 16777215;
// Not a width but a request: A_Wid replaces it with CurWid.
constexpr int32_t kCurrentWidth = -1;
constexpr int32_t kDefaultMarkCode = -3;

struct Rgb {
    int32_t r, g, b;
};

// The host's colours 1 to 9 (the screen colours of the pens).
constexpr std::array<Rgb, 9> kPenColours{{
    {0, 192, 192},   // 1
    {0, 0, 0},       // 2
    {0, 192, 0},     // 3
    {192, 192, 0},   // 4
    {192, 0, 192},   // 5
    {0, 0, 255},     // 6
    {0, 128, 128},   // 7
    {255, 0, 128},   // 8
    {255, 128, 255}, // 9
}};

// The host's extended colours 101 to 116.
constexpr int32_t kFirstExtended = 101;
// Indexed by number minus kFirstExtended: 110 finds entry 9.
constexpr std::array<Rgb, 16> kExtendedColours{{
    {0, 0, 0},       // 101
    {255, 0, 0},     // 102
    {0, 255, 0},     // 103
    {0, 0, 255},     // 104
    {255, 255, 0},   // 105
    {255, 0, 255},   // 106
    {0, 255, 255},   // 107
    {0, 0, 0},       // 108
    {192, 0, 128},   // 109
    {192, 128, 64},  // 110
    {255, 128, 0},   // 111
    {128, 192, 128}, // 112
    {0, 128, 255},   // 113
    {128, 64, 255},  // 114
    {192, 192, 192}, // 115
    {128, 128, 128}, // 116
}};

bool InRange(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

bool IsZero(double v)
{
    // True at exactly kEps, while Coincide below is false there. A NaN compares false in both, so
    // the appenders test AllFinite before they come here.
    return std::fabs(v) <= kEps;
}

bool Coincide(double x1, double y1, double x2, double y2)
{
    // Tested per axis, not as a distance: an offset of 0.9e-10 in both x and y still coincides,
    // although the points are about 1.27e-10 apart.
    return std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps;
}

// The refusals of the round solids of the "so" and "sg" records.
bool IsRingSolid(double ar, double ah, double ari)
{
    // The inner radius must be smaller than the outer by more than the tolerance: ar 10 with ari 4
    // passes, ar 10 with ari 10 is refused. ah may be negative, just not zero.
    return ar > kEps && ari > kEps && ari < ar - kEps && !IsZero(ah);
}

// Text kind, code, sizes and colour from the working state, as the reader
// gives them to a text record.
void StyleText(TJwwEntText& t, int32_t mbs, int32_t mjs, const std::array<TJwwMojisyu, 11>& kinds,
               double mw, double mh, double md, int32_t col)
{
    t.cc = mbs;
    t.cn = mjs;
    // Kinds 1 to 10 take sizes and colour from the table, and the values passed in are ignored;
    // table entry 0 is not read. Kind 0 uses the passed values.
    if (InRange(mjs, 1, kMaxTextKind)) {
        const TJwwMojisyu& k = kinds[static_cast<size_t>(mjs)];
        t.mw = k.mw;
        t.mh = k.mh;
        t.md = k.md;
        // Replaces the colour in att, so a caller must run MakeEntAttr before this function, not
        // after it.
        t.att.Col = k.mc;
    } else {
        t.mw = mw;
        t.mh = mh;
        t.md = md;
        t.att.Col = col;
    }
}

// The fields of a round solid in the order of its record.
TJwwEntSldC RoundSolid(int32_t color, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod)
{
    // att is left for the caller: A_SolidC and A_SolidD stamp it once the record is returned.
    TJwwEntSldC rec;
    rec.Color = color;
    rec.cx = ax;
    rec.cy = ay;
    rec.cr = ar;
    rec.he = ah;
    rec.ka = aka;
    rec.sa = asa;
    rec.da = ada;
    rec.fl = acod;
    return rec;
}

// The counterpart of RoundSolid for the ring shapes: the last field is the inner radius instead of
// a code. Here too the caller stamps att.
TJwwEntSldD RingSolid(int32_t color, double ax, double ay, double ar, double ah, double aka,
                      double asa, double ada, double ari)
{
    TJwwEntSldD rec;
    rec.Color = color;
    rec.cx = ax;
    rec.cy = ay;
    rec.cr = ar;
    rec.he = ah;
    rec.ka = aka;
    rec.sa = asa;
    rec.da = ada;
    rec.ri = ari;
    return rec;
}

} // namespace

// Looks the number up in two separate ranges, 1 to 9 and 101 to 116. 102, for example, becomes
// index 1 of the extended table, {255, 0, 0}.
int32_t TJGdata::ColToRGB(int32_t col)
{
    const auto pack = [](const Rgb& c) { return MakeRGB(c.r, c.g, c.b); };
    if (InRange(col, 1, static_cast<int32_t>(kPenColours.size())))
        return pack(kPenColours[static_cast<size_t>(col - 1)]);
    if (InRange(col, kFirstExtended, kFirstExtended + static_cast<int32_t>(kExtendedColours.size()) - 1))
        return pack(kExtendedColours[static_cast<size_t>(col - kFirstExtended)]);
    // Numbers outside both ranges, such as 10 or 117, give 0 instead of an error.
    return 0;
}

// ---- Attribute setters: they store what the attribute commands would
// remember, and leave the force flags alone. ---------------------------------

void TJGdata::A_LGrp(int32_t lgrp)
{
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay)
{
    w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode)
{
    // Conversion comes first, so that w_Col and aCol both follow the converted number. Modes other
    // than 1 take the number as it stands.
    if (mode == 1)
        col = ConvCol(col);
    w_Col = col;
    aCol = ColToRGB(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode)
{
    if (mode == 1)
        ltp = ConvLtp(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid)
{
    if (wid == kCurrentWidth)
        wid = CurWid;
    // Checked after the current width is filled in, so CurWid has to pass the same range: a CurWid
    // of 40000 is stored as 0, like a wid of 40000.
    if (!InRange(wid, 0, kMaxWidth))
        wid = 0;
    w_Wid = wid;
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    // A kind outside 0 to 10 means the current kind. Sizes and colour are fetched along with it
    // just for kind 0, because StyleText reads those of kinds 1 to 10 from the table. The colour
    // fetched here replaces col after the conversion above and is not converted itself.
    if (!InRange(mjs, 0, kMaxTextKind)) {
        mjs = CurMjs;
        if (CurMjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
    // Sizes that are no numbers keep what was set.
    if (!AllFinite({mw, mh, md}))
        return;
    // The finite test above also covers sizes taken from the current state. As it comes before the
    // first assignment, a refused call leaves kind, sizes, colour and aCol unchanged together.
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(int32_t mbs)
{
    w_Mbs = InRange(mbs, 0, kMaxTextCode) ? mbs : 0;
}

void TJGdata::A_Font(const std::u16string& fnt)
{
    // Both an empty name and "<>" select the current font.
    w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    // Points and marks have a colour number of their own, apart from w_Col. aCol is shared: A_Col,
    // A_Mjs and A_PCol each overwrite it, so it shows the latest of them.
    w_PtCol = col;
    aCol = ColToRGB(col);
}

void TJGdata::A_SCol(int32_t col)
{
    // col is a packed colour value here, not a colour number, so ColToRGB and ConvCol play no
    // part.
    if (!InRange(col, 0, kMaxRgb))
        col = 0;
    w_SlCol = col;
    aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b)
{
    // Each part is judged alone: (300, 128, 0) becomes (0, 128, 0), with the bad part set to 0
    // rather than limited to 255.
    const auto part = [](int32_t v) { return InRange(v, 0, 255) ? v : 0; };
    const int32_t v = MakeRGB(part(r), part(g), part(b));
    w_SlCol = v;
    aSCol = v;
}

void TJGdata::A_Attr(int32_t att)
{
    // "z4" and "z5" exclude each other; "z5" wins.
    int32_t v = att & (1 | 2 | 4 | 16);
    // Bit 8 survives only without bit 16: 9 stays 9, 24 becomes 16 and 31 becomes 23. Bits above
    // 16 were already masked off.
    if ((att & 8) != 0 && (att & 16) == 0)
        v |= 8;
    w_Attr = v;
}

// ---- Appenders: refusal and adjustment first, then the order entry, the
// list slot and the record, stamped with the working attributes. -----------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2)
{
    // Has to come before the geometric tests: with a NaN, Coincide is false and the line would be
    // accepted.
    if (!AllFinite({ax1, ay1, ax2, ay2}))
        return;
    if (Coincide(ax1, ay1, ax2, ay2))
        return;
    TJwwEntLine rec;
    MakeEntAttr(rec.att);
    rec.x1 = ax1;
    rec.y1 = ay1;
    rec.x2 = ax2;
    rec.y2 = ay2;
    // The count is read before AppendSlot takes the slot, so the order entry refers to the
    // position this record is about to fill. The other appenders keep the same order of steps.
    AddEntNo(kLine, ClampCount(EntLine, EntLineN));
    AppendSlot(EntLine, EntLineN) = rec;
}

void TJGdata::A_Ten(double ax, double ay)
{
    if (!AllFinite({ax, ay}))
        return;
    TJwwEntPnt rec;
    MakeEntAttr(rec.att);
    // Must follow MakeEntAttr, because it replaces the colour set there with the point colour.
    rec.att.Col = w_PtCol;
    rec.px = ax;
    rec.py = ay;
    AddEntNo(kPnt, ClampCount(EntPnt, EntPntN));
    AppendSlot(EntPnt, EntPntN) = rec;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod)
{
    if (!AllFinite({ax, ay, abai, aang}))
        return;
    TJwwEntMark rec;
    MakeEntAttr(rec.att);
    rec.att.Col = w_PtCol;
    rec.px = ax;
    rec.py = ay;
    // A zero factor becomes 1.0; a negative one is kept.
    rec.bai = IsZero(abai) ? 1.0 : abai;
    rec.ang = aang;
    // Codes from -7 to 11 are kept, 0 included; 12, for example, is stored as -3.
    rec.cod = InRange(acod, -7, 11) ? acod : kDefaultMarkCode;
    AddEntNo(kMark, ClampCount(EntMark, EntMarkN));
    AppendSlot(EntMark, EntMarkN) = rec;
}

void TJGdata::A_Circle(double ax, double ay, double ar)
{
    if (!AllFinite({ax, ay, ar}))
        return;
    // Refuses negative radii as well as those too small to count.
    if (ar <= kEps)
        return;
    TJwwEntCircle rec;
    MakeEntAttr(rec.att);
    rec.cx = ax;
    rec.cy = ay;
    rec.cr = ar;
    AddEntNo(kCircle, ClampCount(EntCirc, EntCircN));
    AppendSlot(EntCirc, EntCircN) = rec;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka)
{
    if (!AllFinite({ax, ay, ar, asa, aea, ah, aka}))
        return;
    if (ar <= kEps)
        return;
    TJwwEntArc rec;
    MakeEntAttr(rec.att);
    rec.cx = ax;
    rec.cy = ay;
    rec.cr = ar;
    rec.sa = asa;
    rec.ea = aea;
    // A zero ah is replaced by 1.0 here, whereas A_SolidC and A_SolidD refuse the shape.
    rec.he = IsZero(ah) ? 1.0 : ah;
    rec.ka = aka;
    AddEntNo(kArc, ClampCount(EntArc, EntArcN));
    AppendSlot(EntArc, EntArcN) = rec;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am)
{
    if (!AllFinite({ax1, ay1, ax2, ay2}))
        return;
    if (!InRange(ano, 0, kMaxTextNo))
        ano = 0;
    // The second pair is tested against zero and not against the first point: it is a direction
    // from that point, not an end position.
    if (IsZero(ax2) && IsZero(ay2))
        return;
    // Blanks are stripped for this test alone; the record keeps am as given, with its outer
    // blanks.
    if (StripBlanks(am).empty())
        return;
    TJwwEntText rec;
    MakeEntAttr(rec.att);
    rec.no = ano;
    StyleText(rec, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC);
    rec.x1 = ax1;
    rec.y1 = ay1;
    rec.x2 = ax2;
    rec.y2 = ay2;
    rec.fo = w_Font;
    rec.st = am;
    AddEntNo(kText, ClampCount(EntText, EntTextN));
    AppendSlot(EntText, EntTextN) = rec;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m)
{
    if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2}))
        return;
    if (Coincide(lx1, ly1, lx2, ly2))
        return;
    if (IsZero(tx2) && IsZero(ty2))
        return;
    std::u16string text = m;
    if (StripBlanks(m).empty()) {
        // The measured length, rounded to the tolerance so that floating noise
        // does not reach the text; a length too large for the quotient stays
        // as it is, as S_Dim writes it.
        const double d = Distance2P(lx1, ly1, lx2, ly2);
        // Adding 0.5 before cutting off rounds to the nearest step: 100.00000000001 is
        // 1000000000000.1 steps, which becomes 1000000000000 and gives 100 again.
        const double steps = std::trunc(d / kEps + 0.5);
        text = FloatStr(std::isfinite(steps) ? steps * kEps : d);
    }
    TJwwEntDim rec;
    MakeEntAttr(rec.att);
    // The line and the text inside the dimension carry attributes of their own, so each is stamped
    // separately; StyleText then changes the colour of the text part only.
    MakeEntAttr(rec.lin.att);
    rec.lin.CrvNo = 0;
    rec.lin.x1 = lx1;
    rec.lin.y1 = ly1;
    rec.lin.x2 = lx2;
    rec.lin.y2 = ly2;
    MakeEntAttr(rec.txt.att);
    rec.txt.no = 2; // the kind written as "cs", the text of a dimension
    StyleText(rec.txt, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC);
    rec.txt.x1 = tx1;
    rec.txt.y1 = ty1;
    rec.txt.x2 = tx2;
    rec.txt.y2 = ty2;
    rec.txt.fo = w_Font;
    rec.txt.st = text;
    // One order entry covers the whole dimension. Its line and text live inside the record and do
    // not appear in EntLine or EntText.
    AddEntNo(kDim, ClampCount(EntDim, EntDimN));
    AppendSlot(EntDim, EntDimN) = rec;
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2)
{
    if (!AllFinite({ax1, ay1, ax2, ay2}))
        return;
    if (Coincide(ax1, ay1, ax2, ay2))
        return;
    TJwwEntSld2 rec;
    MakeEntAttr(rec.att);
    // The fill colour is a packed value kept beside att, which is stamped as for other entities.
    rec.Color = w_SlCol;
    rec.x1 = ax1;
    rec.y1 = ay1;
    rec.x2 = ax2;
    rec.y2 = ay2;
    AddEntNo(kSld2, ClampCount(EntSld2, EntSld2N));
    AppendSlot(EntSld2, EntSld2N) = rec;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3)
{
    if (!AllFinite({ax1, ay1, ax2, ay2, ax3, ay3}))
        return;
    // One coinciding pair is enough to leave no area. This also catches what A_Solid4 hands over:
    // with corners 1 = 2 and 3 = 4 it passes 1, 3, 4, and the pair 3, 4 is refused here.
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) || Coincide(ax3, ay3, ax1, ay1))
        return;
    TJwwEntSld3 rec;
    MakeEntAttr(rec.att);
    rec.Color = w_SlCol;
    rec.x1 = ax1;
    rec.y1 = ay1;
    rec.x2 = ax2;
    rec.y2 = ay2;
    rec.x3 = ax3;
    rec.y3 = ay3;
    AddEntNo(kSld3, ClampCount(EntSld3, EntSld3N));
    AppendSlot(EntSld3, EntSld3N) = rec;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4)
{
    if (!AllFinite({ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4}))
        return;
    // Two neighbouring corners in one place leave a triangle; diagonal corners
    // in one place leave no area.
    if (Coincide(ax1, ay1, ax2, ay2))
        return A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4);
    if (Coincide(ax1, ay1, ax3, ay3))
        return;
    // Corners (0,0), (4,0), (4,3), (0,0) become the triangle (0,0), (4,0), (4,3). It is stored as
    // a kSld3 record in EntSld3, so EntSld4 does not grow.
    if (Coincide(ax1, ay1, ax4, ay4))
        return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    if (Coincide(ax2, ay2, ax3, ay3))
        return A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4);
    if (Coincide(ax2, ay2, ax4, ay4))
        return;
    if (Coincide(ax3, ay3, ax4, ay4))
        return A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    TJwwEntSld4 rec;
    MakeEntAttr(rec.att);
    rec.Color = w_SlCol;
    rec.x1 = ax1;
    rec.y1 = ay1;
    rec.x2 = ax2;
    rec.y2 = ay2;
    rec.x3 = ax3;
    rec.y3 = ay3;
    rec.x4 = ax4;
    rec.y4 = ay4;
    AddEntNo(kSld4, ClampCount(EntSld4, EntSld4N));
    AppendSlot(EntSld4, EntSld4N) = rec;
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod)
{
    if (!AllFinite({ax, ay, ar, ah, aka, asa, ada}))
        return;
    // A code outside this set refuses the solid, unlike A_Mark, which falls back to a default
    // code.
    const bool codeKnown = acod == 100 || acod == 5 || acod == 0 || acod == -1;
    if (ar <= kEps || IsZero(ah) || !codeKnown)
        return;
    TJwwEntSldC rec = RoundSolid(w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod);
    MakeEntAttr(rec.att);
    AddEntNo(kSldC, ClampCount(EntSldC, EntSldCN));
    AppendSlot(EntSldC, EntSldCN) = rec;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod)
{
    if (!AllFinite({ax, ay, ar, ah, aka, asa, ada}))
        return;
    // Narrower than in A_SolidC: 5 and -1 are refused here.
    const bool codeKnown = acod == 100 || acod == 0;
    if (ar <= kEps || IsZero(ah) || !codeKnown)
        return;
    TJwwEntSldC rec = RoundSolid(w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod);
    MakeEntAttr(rec.att);
    // The record type is the same as for A_SolidC; the kind code and the separate list keep the
    // two shapes apart.
    AddEntNo(kSldE, ClampCount(EntSldE, EntSldEN));
    AppendSlot(EntSldE, EntSldEN) = rec;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    if (!AllFinite({ax, ay, ar, ah, aka, asa, ada, ari}))
        return;
    if (!IsRingSolid(ar, ah, ari))
        return;
    TJwwEntSldD rec = RingSolid(w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari);
    MakeEntAttr(rec.att);
    AddEntNo(kSldO, ClampCount(EntSldO, EntSldON));
    AppendSlot(EntSldO, EntSldON) = rec;
}

// Same checks and record layout as A_SolidO, differing in the list and the kind code. A change to
// the refusals belongs in IsRingSolid, which serves both.
void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    if (!AllFinite({ax, ay, ar, ah, aka, asa, ada, ari}))
        return;
    if (!IsRingSolid(ar, ah, ari))
        return;
    TJwwEntSldD rec = RingSolid(w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari);
    MakeEntAttr(rec.att);
    AddEntNo(kSldG, ClampCount(EntSldG, EntSldGN));
    AppendSlot(EntSldG, EntSldGN) = rec;
}
