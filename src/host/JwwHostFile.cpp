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

#include "exchange/DefaultFont.h"
#include "exchange/FormatRules.h"
#include "platform/TextFile.h"

namespace {

// The indicated point's suffix by its sta.
constexpr std::array<std::u16string_view, 5> kPointSuffixes = {u"", u"-", u"ln", u"ci", u"ch"};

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

// Corners the reader counts as one (its tolerance).
bool SameCorner(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) <= 1e-12 && std::fabs(y1 - y2) <= 1e-12;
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
    // The four records of the text-kind table.
    void TextKinds(const std::array<TJwwMojisyu, 11>& kinds);

    // The records that set an entity's attributes: layer group, layer,
    // colour (when col), line type, width.
    void Attributes(const TJwwEntAttr& a, bool col);
    // The marks and the point number of the next entity.
    void Marks(const TJwwEntAttr& a);
    void TextStyle(const TJwwEntText& t);
    void TextRecord(std::u16string_view key, const TJwwEntText& t);
    void SolidColour(const TJwwEntAttr& a, int32_t color);
    void Entity(const TJwwEntNo& e);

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

void THostWriter::TextKinds(const std::array<TJwwMojisyu, 11>& kinds)
{
    kinds_ = kinds;
    const std::array<std::u16string_view, 4> keys = {u"hcw", u"hch", u"hcd", u"hcc"};
    for (size_t row = 0; row < keys.size(); ++row) {
        std::u16string s(keys[row]);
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
        Line(u"file=" + d_.ZumenFile);
    Numbers(u"hk", {d_.Jikukaku});
    std::u16string hs = u"hs";
    for (double v : d_.LGrpScale)
        hs += u' ' + Real(v);
    Line(std::move(hs));
    Numbers(u"hzs", {d_.ZumenXsize, d_.ZumenYsize});
    TextKinds(d_.Mojisyu);
    Numbers(u"hn", {d_.AreaX1, d_.AreaY1, d_.AreaX2, d_.AreaY2});
    size_t last = 0;
    for (size_t k = 1; k < d_.RGB.size(); ++k)
        if (d_.RGB[k] != 0)
            last = k;
    if (last > 0) {
        // The record needs eight values at least.
        std::u16string s = u"hrgb";
        for (size_t k = 1; k <= std::max<size_t>(last, 8); ++k)
            s += u' ' + Int(d_.RGB[k]);
        Line(std::move(s));
    }
    if (d_.Zusun)
        Line(u"bz");
}

void THostWriter::CurrentAttributes()
{
    // The first record of each kind is the current one.
    const auto group = static_cast<size_t>(d_.CurLGrp & 15);
    const size_t layer = group * 16 + static_cast<size_t>(d_.CurLay & 15);
    Line(u"lg" + Hex(d_.CurLGrp) + u' ' + Int(group < d_.LGrpStat.size() ? d_.LGrpStat[group] : 0));
    Line(u"ly" + Hex(d_.CurLay) + u' ' + Int(layer < d_.LayStat.size() ? d_.LayStat[layer] : 0));
    Line(u"lc" + Int(d_.CurCol));
    Line(u"lt" + Int(d_.CurLtp));
    if (d_.WidF)
        Line(u"lw" + Int(d_.CurWid));
    if (d_.CurMjs == 0)
        Numbers(u"cn0", {d_.CurMjsW, d_.CurMjsH, d_.CurMjsD, static_cast<double>(d_.CurMjsC)});
    else
        Line(u"cn" + Int(d_.CurMjs));
    if (!d_.CurFont.empty())
        Line(u"cn\"$" + d_.CurFont);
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
        Line(u"lg" + Hex(g) + u' ' + Int(gstat));
        if (gname)
            Name(u"lgn", d_.LGrpName[gi]);
        for (int32_t l = 0; l < 16; ++l) {
            const size_t li = gi * 16 + static_cast<size_t>(l);
            const int32_t lstat = li < d_.LayStat.size() ? d_.LayStat[li] : 0;
            const bool lname = li < d_.LayName.size() && !d_.LayName[li].empty();
            if (lstat == 0 && !lname)
                continue;
            Line(u"ly" + Hex(l) + u' ' + Int(lstat));
            if (lname)
                Name(u"lyn", d_.LayName[li]);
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
        const auto sta = static_cast<size_t>(p.sta >= 0 && p.sta <= 4 ? p.sta : 0);
        last = u"hp" + Int(static_cast<int32_t>(n)) + std::u16string(kPointSuffixes[sta]) + u' ' + Real(p.x) + u' '
             + Real(p.y);
        Line(last);
        ++written;
    }
    // IPointN counts records: a point given again counts again.
    for (; written < d_.IPointN && !last.empty(); ++written)
        Line(last);
}

void THostWriter::Attributes(const TJwwEntAttr& a, bool col)
{
    Line(u"lg" + Hex(a.LGrp));
    Line(u"ly" + Hex(a.Lay));
    if (col)
        Line(u"lc" + Int(a.Col));
    Line(u"lt" + Int(a.Ltp));
    if (d_.WidF)
        Line(u"lw" + Int(a.Wid));
}

void THostWriter::Marks(const TJwwEntAttr& a)
{
    for (int32_t bit = 0; bit < 5; ++bit)
        if ((a.Attr >> bit & 1) != 0)
            Line(u"z" + Int(bit + 1));
    if (a.IPNo != 0)
        Line(u"hhp" + Int(a.IPNo));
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
        Numbers(u"cn0", {t.mw, t.mh, t.md, static_cast<double>(t.att.Col)});
    }
    if (t.cn != 0)
        Line(u"cn" + Int(t.cn));
    Line(u"cc" + Int(t.cc));
    // Before the first font record the reader's font is its default; a
    // record naming it would make it the current font too.
    if (fontWritten_ || t.fo != jwwgaibu::kDefaultFont) {
        Line(u"cn\"$" + t.fo);
        fontWritten_ = true;
    }
}

void THostWriter::TextRecord(std::u16string_view key, const TJwwEntText& t)
{
    // The key comes with its blank.
    Line(std::u16string(key) + Real(t.x1) + u' ' + Real(t.y1) + u' ' + Real(t.x2) + u' ' + Real(t.y2) + u" \""
         + t.st);
}

void THostWriter::SolidColour(const TJwwEntAttr& a, int32_t color)
{
    // The value travels with colour 10; another colour after it keeps it.
    Line(u"lc10 " + Int(color));
    if (a.Col != 10)
        Line(u"lc" + Int(a.Col));
}

void THostWriter::Entity(const TJwwEntNo& e)
{
    const auto i = static_cast<size_t>(e.no);
    const bool continues = e.yn == kJwwLine && openPolyline_ != 0 && d_.Lines()[i].CrvNo == openPolyline_;
    openPolyline_ = 0;
    switch (e.yn) {
    case kJwwLine: {
        const TJwwEntLine& l = d_.Lines()[i];
        if (!continues) {
            Attributes(l.att, true);
            if (l.CrvNo != 0) {
                // Each "pl" numbers the next polyline.
                do {
                    Line(u"pl");
                } while (++polylines_ < l.CrvNo);
            }
        }
        openPolyline_ = l.CrvNo;
        Marks(l.att);
        Line(Real(l.x1) + u' ' + Real(l.y1) + u' ' + Real(l.x2) + u' ' + Real(l.y2));
        break;
    }
    case kJwwCircle: {
        const TJwwEntCircle& c = d_.Circles()[i];
        Attributes(c.att, true);
        Marks(c.att);
        Numbers(u"ci", {c.cx, c.cy, c.cr});
        break;
    }
    case kJwwArc: {
        const TJwwEntArc& a = d_.Arcs()[i];
        Attributes(a.att, true);
        Marks(a.att);
        Numbers(u"ci", {a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
        break;
    }
    case kJwwText: {
        const TJwwEntText& t = d_.Texts()[i];
        Attributes(t.att, false);
        TextStyle(t);
        Marks(t.att);
        TextRecord(jwwgaibu::kTextKeys[static_cast<size_t>(jwwgaibu::ValidTextNo(t.no))], t);
        break;
    }
    case kJwwPoint:
    case kJwwMark: {
        const TJwwEntAttr& a = e.yn == kJwwPoint ? d_.Points()[i].att : d_.Marks()[i].att;
        Attributes(a, false);
        Line(u"pn" + Int(a.Col));
        Marks(a);
        if (e.yn == kJwwPoint) {
            Numbers(u"pt", {d_.Points()[i].px, d_.Points()[i].py});
        } else {
            const TJwwEntMark& m = d_.Marks()[i];
            std::u16string s = u"pt";
            for (double v : {m.px, m.py, m.bai, m.ang})
                s += u' ' + Real(v);
            Line(s + u' ' + Int(m.cod));
        }
        break;
    }
    case kJwwDim: {
        const TJwwEntDim& m = d_.Dims()[i];
        Attributes(m.lin.att, true);
        Line(u"msg");
        Marks(m.lin.att);
        Line(Real(m.lin.x1) + u' ' + Real(m.lin.y1) + u' ' + Real(m.lin.x2) + u' ' + Real(m.lin.y2));
        // Attribute records leave the dimension open; its text closes it.
        Attributes(m.att, true);
        TextStyle(m.txt);
        Marks(m.att);
        TextRecord(jwwgaibu::kTextKeys[jwwgaibu::kDimensionText], m.txt);
        break;
    }
    case kJwwBlock: {
        const TJwwEntBlk& b = d_.Blocks()[i];
        Attributes(b.att, true);
        Marks(b.att);
        Line(u"BL " + Real(b.px) + u' ' + Real(b.py) + u" \"" + b.nam);
        break;
    }
    case kJwwSolid2: {
        const TJwwEntSld2& s = d_.Solids2()[i];
        Attributes(s.att, false);
        SolidColour(s.att, s.Color);
        Marks(s.att);
        Numbers(u"sl", {s.x1, s.y1, s.x2, s.y2});
        break;
    }
    case kJwwSolid3: {
        const TJwwEntSld3& s = d_.Solids3()[i];
        Attributes(s.att, false);
        SolidColour(s.att, s.Color);
        Marks(s.att);
        // The reader makes a three-corner record with a corner twice a
        // two-point solid; four corners with the first again keep all three.
        if (SameCorner(s.x1, s.y1, s.x2, s.y2) || SameCorner(s.x2, s.y2, s.x3, s.y3))
            Numbers(u"sl", {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x1, s.y1});
        else
            Numbers(u"sl", {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3});
        break;
    }
    case kJwwSolid4: {
        const TJwwEntSld4& s = d_.Solids4()[i];
        Attributes(s.att, false);
        SolidColour(s.att, s.Color);
        Marks(s.att);
        Numbers(u"sl", {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4});
        break;
    }
    case kJwwSolidC:
    case kJwwSolidE: {
        const TJwwEntSldC& s = e.yn == kJwwSolidC ? d_.SolidsC()[i] : d_.SolidsE()[i];
        Attributes(s.att, false);
        SolidColour(s.att, s.Color);
        Marks(s.att);
        std::u16string line = e.yn == kJwwSolidC ? u"sc" : u"se";
        for (double v : {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da})
            line += u' ' + Real(v);
        Line(line + u' ' + Int(s.fl));
        break;
    }
    case kJwwSolidO:
    case kJwwSolidG: {
        const TJwwEntSldD& s = e.yn == kJwwSolidO ? d_.SolidsO()[i] : d_.SolidsG()[i];
        Attributes(s.att, false);
        SolidColour(s.att, s.Color);
        Marks(s.att);
        Numbers(e.yn == kJwwSolidO ? u"so" : u"sg", {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, s.ri});
        break;
    }
    default:
        break;
    }
}

void THostWriter::Entities()
{
    for (const TJwwEntNo& e : d_.Entities()) {
        const std::array<size_t, 16> sizes = {0, d_.Lines().size(), d_.Circles().size(), d_.Arcs().size(),
                                              d_.Texts().size(), d_.Points().size(), d_.Marks().size(),
                                              d_.Dims().size(), d_.Blocks().size(), d_.Solids2().size(),
                                              d_.Solids3().size(), d_.Solids4().size(), d_.SolidsC().size(),
                                              d_.SolidsE().size(), d_.SolidsO().size(), d_.SolidsG().size()};
        // An entry that names no element is passed over.
        if (e.yn < 1 || e.yn > 15 || e.no < 0 || static_cast<size_t>(e.no) >= sizes[static_cast<size_t>(e.yn)])
            continue;
        Entity(e);
    }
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
