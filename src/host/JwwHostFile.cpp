// The exchange file as the host writes it, record by record, so that the
// reader (JwwRead.cpp) gives back the drawing it was written from.
#include "JwwHostFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "JwwEntities.h"
#include "exchange/DefaultFont.h"
#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/RecordKeys.h"
#include "platform/TextFile.h"

namespace {

namespace keys = jwwgaibu::keys;
using jwwgaibu::kKind;

std::u16string Real(double v)
{
    // The shortest digits that read back as the same double.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    (void)ec; // 32 characters hold any double
    return std::u16string(buffer.data(), end);
}

std::u16string Int(int32_t v)
{
    std::array<char, 12> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    (void)ec;
    return std::u16string(buffer.data(), end);
}

std::u16string Key(std::u16string_view key)
{
    return std::u16string(key);
}

std::u16string Hex(int32_t v)
{
    return std::u16string(1, u"0123456789ABCDEF"[v & 15]);
}

class THostWriter {
public:
    explicit THostWriter(const TJGdata& d) : d_(d), fontWritten_(!d.CurFont.empty()) {}
    std::vector<std::u16string> Take() { return std::move(lines_); }

    void Header();
    void CurrentAttributes();
    void LayerTables();
    void IndicatedPoints();
    void Entities();

    // The records of one entity, as JwwVisitEntity passes it.
    void operator()(TJwwKindTag<kJwwLine>, const TJwwEntLine& l);
    void operator()(TJwwKindTag<kJwwDim>, const TJwwEntDim& m);
    template <TJwwKind K, typename Rec>
    void operator()(TJwwKindTag<K>, const Rec& r);

private:
    void Line(std::u16string s) { lines_.push_back(std::move(s)); }
    // key followed by the values, one blank before each.
    void Numbers(std::u16string key, std::initializer_list<double> values)
    {
        for (double v : values)
            key += u' ' + Real(v);
        Line(std::move(key));
    }
    void Name(std::u16string_view key, const std::u16string& name);
    // The record of kind K: key (its own unless given), each field after a
    // blank (no blank before the first of a record without a key), a text
    // field after a blank and a double quote.
    template <const auto& K, typename Rec>
    void Record(const Rec& r, std::u16string_view key = K.keys);
    // The four records of the text-kind table.
    void TextKinds(const std::array<TJwwMojisyu, 11>& kinds);

    // The records that set an entity's attributes: layer group, layer,
    // colour (when col), line type, width.
    void Attributes(const TJwwEntAttr& a, bool col);
    // The marks and the point number of the next entity.
    void Marks(const TJwwEntAttr& a);
    void TextStyle(const TJwwEntText& t);
    void SolidColour(const TJwwEntAttr& a, int32_t color);

    const TJGdata& d_;
    std::vector<std::u16string> lines_;
    int32_t polylines_ = 0;     // "pl" records written so far
    int32_t openPolyline_ = 0;  // the polyline the last record left open, 0 none
    bool fontWritten_;          // a font record came: the reader's font is no longer its default
    // The text-kind table in force: a text took its kind's sizes and colour
    // when it was read, and a table record later may have changed them.
    std::array<TJwwMojisyu, 11> kinds_{};
};

void THostWriter::Name(std::u16string_view key, const std::u16string& name)
{
    // The quote keeps blanks as they are; a plain name goes as the host writes it.
    const bool plain = name.find_first_of(u" \"=") == std::u16string::npos;
    Line(std::u16string(key) + (plain ? u"" : u"\"") + name);
}

bool Same(const TJwwMojisyu& a, const TJwwMojisyu& b)
{
    return std::bit_cast<uint64_t>(a.mw) == std::bit_cast<uint64_t>(b.mw)
        && std::bit_cast<uint64_t>(a.mh) == std::bit_cast<uint64_t>(b.mh)
        && std::bit_cast<uint64_t>(a.md) == std::bit_cast<uint64_t>(b.md) && a.mc == b.mc;
}

template <const auto& K, typename Rec>
void THostWriter::Record(const Rec& r, std::u16string_view key)
{
    std::u16string s(key);
    jwwgaibu::ForEachField<K>(r, [&](const auto&, const auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::u16string>) {
            s += u" \"";
            s += v;
        } else {
            if (!s.empty())
                s += u' ';
            if constexpr (std::is_same_v<V, double>)
                s += Real(v);
            else
                s += Int(v);
        }
    });
    Line(std::move(s));
}

void THostWriter::TextKinds(const std::array<TJwwMojisyu, 11>& kinds)
{
    kinds_ = kinds;
    const std::array<std::u16string_view, 4> rows = {keys::kKindWidths, keys::kKindHeights, keys::kKindSpacings,
                                                     keys::kKindColours};
    for (size_t row = 0; row < rows.size(); ++row) {
        std::u16string s(rows[row]);
        for (size_t k = 1; k <= 10; ++k) {
            const TJwwMojisyu& m = kinds[k];
            s += u' ';
            s += row == 0 ? Real(m.mw) : row == 1 ? Real(m.mh) : row == 2 ? Real(m.md) : Int(m.mc);
        }
        Line(std::move(s));
    }
}

void THostWriter::Header()
{
    if (!d_.ZumenFile.empty())
        Line(std::u16string(keys::kFileName) + d_.ZumenFile);
    Numbers(std::u16string(keys::kAxisAngle), {d_.Jikukaku});
    std::u16string hs(keys::kGroupScales);
    for (double v : d_.LGrpScale)
        hs += u' ' + Real(v);
    Line(std::move(hs));
    Numbers(std::u16string(keys::kSheetSize), {d_.ZumenXsize, d_.ZumenYsize});
    TextKinds(d_.Mojisyu);
    Numbers(std::u16string(keys::kArea), {d_.AreaX1, d_.AreaY1, d_.AreaX2, d_.AreaY2});
    size_t last = 0;
    for (size_t k = 1; k < d_.RGB.size(); ++k)
        if (d_.RGB[k] != 0)
            last = k;
    if (last > 0) {
        // The record needs eight values at least.
        std::u16string s(keys::kColourValues);
        for (size_t k = 1; k <= std::max<size_t>(last, 8); ++k)
            s += u' ' + Int(d_.RGB[k]);
        Line(std::move(s));
    }
    if (d_.Zusun)
        Line(std::u16string(keys::kZusun));
}

void THostWriter::CurrentAttributes()
{
    // The first record of each kind is the current one.
    const auto group = static_cast<size_t>(d_.CurLGrp & 15);
    const size_t layer = group * 16 + static_cast<size_t>(d_.CurLay & 15);
    Line(Key(keys::kGroup) + Hex(d_.CurLGrp) + u' ' + Int(group < d_.LGrpStat.size() ? d_.LGrpStat[group] : 0));
    Line(Key(keys::kLayer) + Hex(d_.CurLay) + u' ' + Int(layer < d_.LayStat.size() ? d_.LayStat[layer] : 0));
    Line(Key(keys::kColour) + Int(d_.CurCol));
    Line(Key(keys::kLineType) + Int(d_.CurLtp));
    if (d_.WidF)
        Line(Key(keys::kLineWidth) + Int(d_.CurWid));
    if (d_.CurMjs == 0)
        Numbers(Key(keys::kTextKind) + Int(0), {d_.CurMjsW, d_.CurMjsH, d_.CurMjsD, static_cast<double>(d_.CurMjsC)});
    else
        Line(Key(keys::kTextKind) + Int(d_.CurMjs));
    if (!d_.CurFont.empty())
        Line(Key(keys::kFontWritten) + d_.CurFont);
}

void THostWriter::LayerTables()
{
    for (int32_t g = 0; g < 16; ++g) {
        const auto gi = static_cast<size_t>(g);
        const int32_t gstat = gi < d_.LGrpStat.size() ? d_.LGrpStat[gi] : 0;
        const bool gname = gi < d_.LGrpName.size() && !d_.LGrpName[gi].empty();
        bool any = gstat != 0 || gname;
        for (size_t l = 0; l < 16 && !any; ++l) {
            const size_t li = gi * 16 + l;
            any = (li < d_.LayStat.size() && d_.LayStat[li] != 0) || (li < d_.LayName.size() && !d_.LayName[li].empty());
        }
        if (!any)
            continue;
        Line(Key(keys::kGroup) + Hex(g) + u' ' + Int(gstat));
        if (gname)
            Name(keys::kGroupName, d_.LGrpName[gi]);
        for (int32_t l = 0; l < 16; ++l) {
            const size_t li = gi * 16 + static_cast<size_t>(l);
            const int32_t lstat = li < d_.LayStat.size() ? d_.LayStat[li] : 0;
            const bool lname = li < d_.LayName.size() && !d_.LayName[li].empty();
            if (lstat == 0 && !lname)
                continue;
            Line(Key(keys::kLayer) + Hex(l) + u' ' + Int(lstat));
            if (lname)
                Name(keys::kLayerName, d_.LayName[li]);
        }
    }
}

void THostWriter::IndicatedPoints()
{
    int32_t written = 0;
    std::u16string last;
    for (size_t n = 1; n < d_.IPoints.size() && n <= 99; ++n) {
        const TJwwIndPoint& p = d_.IPoints[n];
        if (!p.flg)
            continue;
        // sta 0 is no suffix, sta k the suffix alternative k - 1.
        const auto sta = static_cast<size_t>(p.sta >= 0 && p.sta <= 4 ? p.sta : 0);
        const std::u16string_view suffix = sta == 0 ? u"" : keys::kPointSuffixKeys[sta - 1];
        last = Key(keys::kIndicatedPoint) + Int(static_cast<int32_t>(n)) + std::u16string(suffix) + u' ' + Real(p.x)
             + u' ' + Real(p.y);
        Line(last);
        ++written;
    }
    // IPointN counts records: a point given again counts again.
    for (; written < d_.IPointN && !last.empty(); ++written)
        Line(last);
}

void THostWriter::Attributes(const TJwwEntAttr& a, bool col)
{
    Line(Key(keys::kGroup) + Hex(a.LGrp));
    Line(Key(keys::kLayer) + Hex(a.Lay));
    if (col)
        Line(Key(keys::kColour) + Int(a.Col));
    Line(Key(keys::kLineType) + Int(a.Ltp));
    if (d_.WidF)
        Line(Key(keys::kLineWidth) + Int(a.Wid));
}

void THostWriter::Marks(const TJwwEntAttr& a)
{
    for (size_t bit = 0; bit < keys::kMarkKeys.size(); ++bit)
        if ((a.Attr >> bit & 1) != 0)
            Line(Key(keys::kMarkKeys[bit]));
    if (a.IPNo != 0)
        Line(Key(keys::kNextPointNo) + Int(a.IPNo));
}

void THostWriter::TextStyle(const TJwwEntText& t)
{
    // Kinds 1..10 take their sizes and colour from the table; any other
    // kind those of the latest free kind 0.
    if (t.cn >= 1 && t.cn <= 10) {
        const TJwwMojisyu own = {t.mw, t.mh, t.md, t.att.Col};
        if (!Same(kinds_[static_cast<size_t>(t.cn)], own)) {
            std::array<TJwwMojisyu, 11> kinds = kinds_;
            kinds[static_cast<size_t>(t.cn)] = own;
            TextKinds(kinds);
        }
    } else {
        Numbers(Key(keys::kTextKind) + Int(0), {t.mw, t.mh, t.md, static_cast<double>(t.att.Col)});
    }
    if (t.cn != 0)
        Line(Key(keys::kTextKind) + Int(t.cn));
    Line(Key(keys::kTextCode) + Int(t.cc));
    // Before the first font record the reader's font is its default; a
    // record naming it would make it the current font too.
    if (fontWritten_ || t.fo != jwwgaibu::kDefaultFont) {
        Line(Key(keys::kFontWritten) + t.fo);
        fontWritten_ = true;
    }
}

void THostWriter::SolidColour(const TJwwEntAttr& a, int32_t color)
{
    // The value travels with the solid colour; another colour after it
    // keeps it.
    Line(Key(keys::kColour) + Int(keys::kSolidColour) + u' ' + Int(color));
    if (a.Col != keys::kSolidColour)
        Line(Key(keys::kColour) + Int(a.Col));
}

void THostWriter::operator()(TJwwKindTag<kJwwLine>, const TJwwEntLine& l)
{
    const bool continues = openPolyline_ != 0 && l.CrvNo == openPolyline_;
    if (!continues) {
        Attributes(l.att, true);
        if (l.CrvNo != 0) {
            // Each "pl" numbers the next polyline.
            do {
                Line(Key(keys::kPolylineStart));
            } while (++polylines_ < l.CrvNo);
        }
    }
    openPolyline_ = l.CrvNo;
    Marks(l.att);
    Record<jwwgaibu::kLine>(l);
}

void THostWriter::operator()(TJwwKindTag<kJwwDim>, const TJwwEntDim& m)
{
    openPolyline_ = 0;
    Attributes(m.lin.att, true);
    Line(Key(jwwgaibu::kDim.start));
    Marks(m.lin.att);
    Record<jwwgaibu::kLine>(m.lin);
    // Attribute records leave the dimension open; its text closes it.
    Attributes(m.att, true);
    TextStyle(m.txt);
    Marks(m.att);
    Record<jwwgaibu::kText>(m.txt, jwwgaibu::TextKey(jwwgaibu::kDim.textNo));
}

template <TJwwKind K, typename Rec>
void THostWriter::operator()(TJwwKindTag<K>, const Rec& r)
{
    using enum jwwgaibu::TAttributes;
    constexpr const auto& kind = kKind<K>;
    openPolyline_ = 0;
    if constexpr (kind.attributes == Pen) {
        Attributes(r.att, true);
    } else if constexpr (kind.attributes == Point) {
        Attributes(r.att, false);
        Line(Key(keys::kPointColour) + Int(r.att.Col));
    } else if constexpr (kind.attributes == TextStyle) {
        Attributes(r.att, false);
        this->TextStyle(r);
    } else {
        Attributes(r.att, false);
        SolidColour(r.att, r.Color);
    }
    Marks(r.att);
    if constexpr (K == kJwwText) {
        Record<kind>(r, jwwgaibu::TextKey(r.no));
    } else if constexpr (K == kJwwSolid3) {
        // The reader makes a three-corner record with a corner twice a
        // two-point solid; four corners with the first again keep all three.
        if (jwwgaibu::SameCornerRead(r.x1, r.y1, r.x2, r.y2) || jwwgaibu::SameCornerRead(r.x2, r.y2, r.x3, r.y3))
            Record<jwwgaibu::kSolid4>(TJwwEntSld4{r.att, r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x1, r.y1});
        else
            Record<kind>(r);
    } else {
        Record<kind>(r);
    }
}

void THostWriter::Entities()
{
    // An entry that names no element is passed over.
    JwwVisitEntities(d_, *this);
    // The table as the drawing holds it at the end.
    if (!std::equal(kinds_.begin() + 1, kinds_.end(), d_.Mojisyu.begin() + 1, Same))
        TextKinds(d_.Mojisyu);
}

} // namespace

std::vector<std::u16string> HostFileLines(const TJGdata& d)
{
    THostWriter w(d);
    w.Header();
    w.CurrentAttributes();
    w.LayerTables();
    w.IndicatedPoints();
    w.Entities();
    return w.Take();
}

bool WriteHostFile(const TJGdata& d, const std::filesystem::path& path, TJwwHostEncoding enc, TJwwFileError* error)
{
    const std::vector<std::u16string> lines = HostFileLines(d);
    return jwwgaibu::SaveTextLines(PathToText(path), lines,
                                   enc == TJwwHostEncoding::Utf8Bom ? jwwgaibu::TextEncoding::Utf8
                                                                    : jwwgaibu::TextEncoding::Ansi,
                                   error);
}
