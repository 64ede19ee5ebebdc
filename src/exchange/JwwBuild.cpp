// Building entities in memory: the attribute setters and the appenders, which
// fill the entity lists without writing a command.
#include "JwwGaibu.h"

#include <array>
#include <cstdint>
#include <utility>

#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/ListGrowth.h"
#include "MyFunc.h"

using namespace jwwgaibu;

namespace {

// Builds drawing entities directly in the object's lists. The setters store working attributes,
// and an appender copies their values into its record as it adds it, so a setter has to run before
// the entities it is meant for and changes none added earlier. An appender first forms a candidate
// record and tests it; a refused one leaves the lists as they were. Solids also take the solid
// colour, points and marks the point colour, and a text or dimension gets its style last.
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

} // namespace

// A number in neither table, such as 0, 10 or 100, gives 0. The extended table is indexed from its
// first number: 116 lies at 116 - 101 = 15, its last entry.
int32_t TJGdata::ColToRGB(int32_t col)
{
    const auto pack = [](const Rgb& c) { return MakeRGB(c.r, c.g, c.b); };
    if (InRange(col, 1, static_cast<int32_t>(kPenColours.size())))
        return pack(kPenColours[static_cast<size_t>(col - 1)]);
    if (InRange(col, kFirstExtended, kFirstExtended + static_cast<int32_t>(kExtendedColours.size()) - 1))
        return pack(kExtendedColours[static_cast<size_t>(col - kFirstExtended)]);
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

// With mode 1 the number is converted first, so w_Col and aCol both describe the converted colour
// and cannot disagree.
void TJGdata::A_Col(int32_t col, int32_t mode)
{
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

// The host's current width goes through ValidWidth as well, since CurWid may come straight from a
// file, where the reader stores it unchecked.
void TJGdata::A_Wid(int32_t wid)
{
    w_Wid = ValidWidth(wid == kCurrentWidth ? CurWid : wid);
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    // Runs before the finite test, so that test judges the sizes as they stand after this call.
    HostKindOutsideRange(*this, mjs, mw, mh, md, col);
    // Sizes that are no numbers keep what was set.
    if (!AllFinite({mw, mh, md}))
        return;
    // Past the test everything is stored together: kind, sizes, colour and aCol change as one, or
    // not at all.
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = ColToRGB(col);
}

void TJGdata::A_Mbs(int32_t mbs)
{
    w_Mbs = ValidTextCode(mbs);
}

void TJGdata::A_Font(const std::u16string& fnt)
{
    // An empty name and "<>" both select the host's current font. CurFont starts out empty, so
    // until a file or the caller sets it the working font becomes empty too.
    w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

// The point colour is kept apart from w_Col, but aCol is shared with A_Col and A_Mjs and shows
// whichever of the three was called last.
void TJGdata::A_PCol(int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    w_PtCol = col;
    aCol = ColToRGB(col);
}

void TJGdata::A_SCol(int32_t col)
{
    w_SlCol = ValidRgb(col);
    aSCol = w_SlCol;
}

// Each component is checked by itself before the three are packed into one value.
void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b)
{
    const int32_t v = MakeRGB(ValidComponent(r), ValidComponent(g), ValidComponent(b));
    w_SlCol = v;
    aSCol = v;
}

void TJGdata::A_Attr(int32_t att)
{
    // "z4" and "z5" exclude each other; "z5" wins.
    int32_t v = att & (1 | 2 | 4 | 16);
    // Bit 8 is left out of the mask above and added here unless 16 is present: 9 stays 9, 24
    // becomes 16, and 32 becomes 0.
    if ((att & 8) != 0 && (att & 16) == 0)
        v |= 8;
    // Replaces the earlier marks instead of adding to them, unlike the reader, which collects one
    // bit per record.
    w_Attr = v;
}

// ---- Appenders: refusal and adjustment first, then the order entry, the
// list slot and the record, stamped with the working attributes. The tests
// are the commands' (Kept, by the kind's row). -----------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2)
{
    // The 0 is the polyline number, the value the reader also gives a line outside a polyline. The
    // empty attributes are filled in when the record is appended.
    const TJwwEntLine rec{{}, 0, ax1, ay1, ax2, ay2};
    if (Kept<kLine>(rec))
        AppendStamped(kJwwLine, EntLine, EntLineN, rec);
}

void TJGdata::A_Ten(double ax, double ay)
{
    const TJwwEntPnt rec{{}, ax, ay};
    if (!Kept<kPoint>(rec))
        return;
    // Points and marks take the point colour.
    AppendStamped(kJwwPoint, EntPnt, EntPntN, rec).att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod)
{
    // Brought into range before the test, so Kept judges the values that will be stored.
    const TJwwEntMark rec = InRangeOf<kMark>({{}, ax, ay, abai, aang, acod});
    if (!Kept<kMark>(rec))
        return;
    // Stamping has just put w_Col into the stored record; the returned reference lets the point
    // colour replace it there.
    AppendStamped(kJwwMark, EntMark, EntMarkN, rec).att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar)
{
    const TJwwEntCircle rec{{}, ax, ay, ar};
    if (Kept<kCircle>(rec))
        AppendStamped(kJwwCircle, EntCirc, EntCircN, rec);
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka)
{
    // Unlike the command, which drops it, the builder keeps an arc of
    // flatness zero as a circular one.
    const TJwwEntArc rec{{}, ax, ay, ar, asa, aea, StoredFlatness(ah), aka};
    if (Kept<kArc>(rec))
        AppendStamped(kJwwArc, EntArc, EntArcN, rec);
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am)
{
    // Code, kind, sizes and colour come from StyleText.
    const TJwwEntText rec{{}, ValidTextNo(ano), 0, 0, 0.0, 0.0, 0.0, ax1, ay1, ax2, ay2, w_Font, am};
    // The test sees the record before styling, with its sizes still zero, so it cannot depend on
    // the text style.
    if (!Kept<kText>(rec))
        return;
    // Styling needs the copy in the list, because rec is constant. The reference holds until
    // EntText next has to move its storage.
    TJwwEntText& stored = AppendStamped(kJwwText, EntText, EntTextN, rec);
    StyleText(stored, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m)
{
    // The text's code, kind, sizes and colour come from StyleText.
    TJwwEntDim rec{{},
                   {{}, 0, lx1, ly1, lx2, ly2},
                   {{}, kDim.textNo, 0, 0, 0.0, 0.0, 0.0, tx1, ty1, tx2, ty2, w_Font, {}}};
    if (!DimensionDrawable(rec.lin, rec.txt))
        return;
    // A blank text is replaced by the length of the dimension line, taken from its two end points.
    // This waits until the dimension is known to be drawable.
    rec.txt.st = IsBlank(m) ? MeasuredLength(lx1, ly1, lx2, ly2) : m;
    // A dimension holds three sets of attributes: its own, its line's and its text's. All three
    // are stamped here by hand, so they agree.
    MakeEntAttr(rec.att);
    MakeEntAttr(rec.lin.att);
    MakeEntAttr(rec.txt.att);
    StyleText(rec.txt, w_Mbs, w_Mjs, Mojisyu, w_MjsW, w_MjsH, w_MjsD, w_MjsC);
    // The record goes in complete, since it was stamped and styled beforehand; rec is not used
    // after the move.
    AppendEntity(kJwwDim, EntDim, EntDimN) = std::move(rec);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2)
{
    // The fill colour is a field of its own, taken from w_SlCol, beside the pen colour in the
    // attributes.
    const TJwwEntSld2 rec{{}, w_SlCol, ax1, ay1, ax2, ay2};
    if (Kept<kSolid2>(rec))
        AppendStamped(kJwwSolid2, EntSld2, EntSld2N, rec);
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3)
{
    const TJwwEntSld3 rec{{}, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3};
    if (Kept<kSolid3>(rec))
        AppendStamped(kJwwSolid3, EntSld3, EntSld3N, rec);
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4)
{
    const TJwwEntSld4 rec{{}, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4};
    // Goes through A_Solid3, so a reduced shape has to pass the triangle's own test and may still
    // be refused.
    const auto triangle = [this](TCorner a, TCorner b, TCorner c) { A_Solid3(a.x, a.y, b.x, b.y, c.x, c.y); };
    // The order matters: a refused solid is not reduced, and a reduction that reports true ends
    // the call, so the same shape is not stored again with four corners.
    if (!Kept<kSolid4>(rec) || ReduceSolid4({{{ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4}}}, triangle))
        return;
    AppendStamped(kJwwSolid4, EntSld4, EntSld4N, rec);
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod)
{
    const TJwwEntSldC rec{{}, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
    if (Kept<kSolidC>(rec))
        AppendStamped(kJwwSolidC, EntSldC, EntSldCN, rec);
}

// Fills the EntSldE list under kind kJwwSolidE, although the method's letter is D. The record type
// is the one A_SolidC uses; the kind and the list tell them apart.
void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod)
{
    const TJwwEntSldC rec{{}, w_SlCol, ax, ay, ar, ah, aka, asa, ada, acod};
    if (Kept<kSolidE>(rec))
        AppendStamped(kJwwSolidE, EntSldE, EntSldEN, rec);
}

// Its record type ends in the number ari where that of A_SolidC ends in the code acod. A_SolidG
// shares the type but has its own kind, test and list.
void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    const TJwwEntSldD rec{{}, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
    if (Kept<kSolidO>(rec))
        AppendStamped(kJwwSolidO, EntSldO, EntSldON, rec);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    const TJwwEntSldD rec{{}, w_SlCol, ax, ay, ar, ah, aka, asa, ada, ari};
    if (Kept<kSolidG>(rec))
        AppendStamped(kJwwSolidG, EntSldG, EntSldGN, rec);
}
