// The attribute commands: each writes its line only when the value differs
// from the one it wrote last, or when its force flag is set (after S_Init).
#include "JwwGaibu.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "exchange/CommandLine.h"
#include "exchange/FormatRules.h"
#include "exchange/RecordKeys.h"
#include "MyFunc.h"

using namespace jwwgaibu;
using keys::kSolidColour;

namespace {

// Sends key followed by the value in decimal.
void SendDecimalLine(TJGdata& d, std::u16string_view key, int32_t v)
{
    TJwwLineWriter w(d, KeyRoom(key) + kIntRoom);
    w.End(FormatInt(v, PutWtf8(key, w.Begin())));
}

// Sends key, the number n and, after a blank, the value v, all in decimal.
void SendNumberedLine(TJGdata& d, std::u16string_view key, int32_t n, int32_t v)
{
    TJwwLineWriter w(d, KeyRoom(key) + 2 * kIntRoom);
    char* p = FormatInt(n, PutWtf8(key, w.Begin()));
    *p++ = ' ';
    w.End(FormatInt(v, p));
}

// Sends key followed by the value as unsigned 32-bit upper-case
// hexadecimal: the host reads layer groups and layers as hexadecimal digits.
void SendHexLine(TJGdata& d, std::u16string_view key, int32_t v)
{
    std::array<char, 8> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                         static_cast<uint32_t>(v), 16);
    (void)ec; // eight digits always suffice
    TJwwLineWriter w(d, KeyRoom(key) + digits.size());
    char* o = PutWtf8(key, w.Begin());
    for (const char* p = digits.data(); p != end; ++p)
        *o++ = static_cast<char>(*p >= 'a' ? *p - 'a' + 'A' : *p);
    w.End(o);
}

// v + by with two's-complement wrap: the numbering has no upper bound, and a
// value near the top of the range must not overflow.
int32_t WrapAdd(int32_t v, int32_t by)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
}


} // namespace

int32_t TJGdata::ConvCol(int32_t col)
{
    if (col <= 0)
        return CurCol;
    if (col <= 9)
        return col;
    return WrapAdd(col, 91);
}

int32_t TJGdata::ConvLtp(int32_t ltp)
{
    if (ltp <= 0)
        return CurLtp;
    if (ltp <= 9)
        return ltp;
    if (ltp <= 18)
        return ltp + 1;
    return WrapAdd(ltp, 12);
}

void TJGdata::S_LGrp(int32_t lgrp)
{
    if (!w_FlgLGrp && lgrp == w_LGrp)
        return;
    SendHexLine(*this, keys::kGroup, lgrp);
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // A layer belongs to its group: after a group line it is written again.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay)
{
    if (!w_FlgLay && lay == w_Lay)
        return;
    SendHexLine(*this, keys::kLayer, lay);
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    if (!w_FlgCol && col == w_Col)
        return;
    SendDecimalLine(*this, keys::kColour, col);
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode)
{
    if (mode == 1)
        ltp = ConvLtp(ltp);
    if (!w_FlgLtp && ltp == w_Ltp)
        return;
    SendDecimalLine(*this, keys::kLineType, ltp);
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid)
{
    // Without a width record the host has no width to keep.
    if (!WidF)
        return;
    if (wid == kCurrentWidth)
        wid = CurWid;
    wid = ValidWidth(wid);
    if (!w_FlgWid && wid == w_Wid)
        return;
    SendDecimalLine(*this, keys::kLineWidth, wid);
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_CurAttr()
{
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
    S_Col(CurCol, 0);
    S_Ltp(CurLtp, 0);
    S_Wid(CurWid);
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    HostKindOutsideRange(*this, mjs, mw, mh, md, col);
    // Only the free kind 0 carries its sizes on the line; sizes that are no
    // numbers keep what was written.
    if (mjs == 0 && !AllFinite({mw, mh, md}))
        return;
    const bool freeChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeChanged)
        return;
    if (mjs != 0) {
        SendDecimalLine(*this, keys::kTextKind, mjs);
    } else {
        // The key and the free kind's number: "cn0".
        std::array<char16_t, 2 + kIntRoom> head{};
        const char16_t* end = FormatInt(0, std::copy(keys::kTextKind.begin(), keys::kTextKind.end(), head.data()));
        SendNumberLine(*this, std::u16string_view(head.data(), static_cast<size_t>(end - head.data())),
                       {mw, mh, md, static_cast<double>(col)});
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs)
{
    mbs = ValidTextCode(mbs);
    if (!w_FlgMbs && mbs == w_Mbs)
        return;
    SendDecimalLine(*this, keys::kTextCode, mbs);
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt)
{
    const std::u16string font = OneLine(fnt.empty() || fnt == u"<>" ? CurFont : fnt);
    if (!w_FlgFont && font == w_Font)
        return;
    SendLine(*this, keys::kFontWritten, font);
    w_Font = font;
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode)
{
    if (mode == 1)
        col = ConvCol(col);
    if (!w_FlgPCol && col == w_PtCol)
        return;
    SendDecimalLine(*this, keys::kPointColour, col);
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col)
{
    col = ValidRgb(col);
    // The solid colour is colour 10 with a value: a plain colour written
    // since means the value must be written again.
    if (!w_FlgCol && w_Col == kSolidColour && !w_FlgSCol && col == w_SlCol)
        return;
    SendNumberedLine(*this, keys::kColour, kSolidColour, col);
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = kSolidColour;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b)
{
    // The same line as S_SCol, so the same test and the same record.
    S_SCol(MakeRGB(ValidComponent(r), ValidComponent(g), ValidComponent(b)));
}

void TJGdata::S_Attr(int32_t att)
{
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5)
{
    // "z5" supersedes "z4": the host never gets both.
    const std::array<bool, 5> set = {at1, at2, at3, at4 && !at5, at5};
    static_assert(keys::kMarkKeys.size() == set.size());
    for (size_t k = 0; k < set.size(); ++k)
        if (set[k])
            SendLine(*this, keys::kMarkKeys[k]);
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5)
{
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
