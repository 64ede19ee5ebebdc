// Reading the exchange file: the tokens of each record, the matching order of
// its first token, and every record the host writes.
#include "JwwGaibu.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/FormatRules.h"
#include "exchange/ListGrowth.h"
#include "exchange/LoadRollback.h"
#include "MyFunc.h"
#include "text/NumberText.h"
#include "platform/Platform.h"
#include "exchange/TempFileRead.h"
#include "platform/TextFile.h"
#include "exchange/Tokenizer.h"

using jwwgaibu::TTokenizer;

namespace {

struct TPoint {
    double x, y;
};

// Corners closer than this in x and in y are one corner of a solid.
constexpr double kSameCorner = 1e-12;

bool Same(TPoint a, TPoint b)
{
    return std::fabs(a.x - b.x) <= kSameCorner && std::fabs(a.y - b.y) <= kSameCorner;
}

} // namespace

// Interprets the records of one exchange file, one at a time, for the object
// it fills. The token storage is kept from one record to the next.
class TJwwReader {
public:
    // With parts NoEntities the rows of entities, and those only entities
    // depend on, take their records and do nothing with them.
    explicit TJwwReader(TJGdata& d, TJwwReadParts parts = TJwwReadParts::All)
        : d_(d), entities_(parts != TJwwReadParts::NoEntities)
    {
    }

    // The size of the whole file in bytes, when known: the lists then make
    // room for what the rest of the file will hold before they would double
    // and move.
    void ExpectBytes(int64_t bytes) { expected_ = bytes > 0 ? static_cast<uint64_t>(bytes) : 0; }

    // Splits line into tokens and applies the first row of the matching
    // order that takes it; a record no row takes changes nothing.
    void Record(std::u16string_view line);

    // The handlers of the rows. alt is the index of the key alternative that
    // matched (the text kind of a text record, the bit of a mark).
    void FileName(int32_t alt);
    void AxisAngle(int32_t alt);
    void GroupScales(int32_t alt);
    void SheetSize(int32_t alt);
    void KindWidths(int32_t alt);
    void KindHeights(int32_t alt);
    void KindSpacings(int32_t alt);
    void KindColours(int32_t alt);
    void Zusun(int32_t alt);
    void Area(int32_t alt);
    void ColourValues(int32_t alt);
    void GroupName(int32_t alt);
    void LayerName(int32_t alt);
    void Group(int32_t alt);
    void Layer(int32_t alt);
    void Colour(int32_t alt);
    void LineType(int32_t alt);
    void LineWidth(int32_t alt);
    void Font(int32_t alt);
    void TextKind(int32_t alt);
    void TextCode(int32_t alt);
    void EntityMark(int32_t alt);
    void PointColour(int32_t alt);
    void PolylineStart(int32_t alt);
    void DimensionStart(int32_t alt);
    void GroupEnd(int32_t alt);
    void IndicatedPoint(int32_t alt);
    void NextPointNo(int32_t alt);
    void Circle(int32_t alt);
    void Arc(int32_t alt);
    void Text(int32_t alt);
    void Point(int32_t alt);
    void Mark(int32_t alt);
    void Block(int32_t alt);
    void Solid2(int32_t alt);
    void Solid3(int32_t alt);
    void Solid4(int32_t alt);
    void SolidC(int32_t alt);
    void SolidE(int32_t alt);
    void SolidO(int32_t alt);
    void SolidG(int32_t alt);
    void Line(int32_t alt);

private:
    double Float(int32_t i) const { return jwwgaibu::ParseFloat(t_.View(i)); }
    int32_t Int(int32_t i) const { return ToInt(t_[i]); }
    TPoint Pt(int32_t i) const { return {Float(i), Float(i + 1)}; }

    // t0 without its first n characters.
    std::u16string KeyRest(int32_t n) const { return SubStrFrom(t_[0], n); }
    // The hexadecimal digit right after a two-letter key; 0 when there is none.
    int32_t KeyDigit() const;
    // The name of an "lgn" or "lyn" record: its tokens joined by one blank.
    std::u16string Name() const;

    // One more entity of kind: rec, stamped with the working attributes.
    template <typename T>
    T& AddEntity(int32_t kind, std::vector<T>& list, int32_t& count, T rec);
    // A text record of kind no from the tokens and the working font.
    TJwwEntText TextRecord(int32_t no) const;
    // Stamps a stored text with the working attributes and text style.
    void StampText(TJwwEntText& t);
    // A round solid of the record's fields 1 to 7 and its last, in the
    // working solid colour.
    template <typename T, typename Last>
    T CircularSolid(Last last) const;
    void AddSolid2(TPoint p1, TPoint p2);
    void AddSolid3(TPoint p1, TPoint p2, TPoint p3);
    void AddSolid4(TPoint p1, TPoint p2, TPoint p3, TPoint p4);
    // An entity record consumes the marks and the point number and ends a
    // polyline or dimension in progress.
    void EndEntity();

    // Room in list for what the file will hold of it, judged from how many
    // the part read so far held; capacity only, the length rule stays.
    template <typename T>
    void MakeRoomAhead(std::vector<T>& list, int32_t count) const;

    TJGdata& d_;
    bool entities_;
    TTokenizer t_;
    uint64_t expected_ = 0; // bytes of the whole file, 0 unknown
    uint64_t seen_ = 0;     // code units and line ends read so far
};

namespace {

enum class TKeyTest : uint8_t {
    Equal,     // t0 is the key
    Prefix,    // t0 begins with the key
    Contains,  // the key occurs in t0
    None,      // any t0
};

using THandler = void (TJwwReader::*)(int32_t alt);

struct TRow {
    std::u16string_view keys; // alternatives separated by '|'
    TKeyTest test;
    int32_t minCount;         // the record's count of tokens must lie in
    int32_t maxCount;         // minCount .. maxCount
    THandler handler;
};

constexpr int32_t kAny = TTokenizer::kMaxTokens;

using R = TJwwReader;
using enum TKeyTest;

// The matching order: the first row whose key test and count both hold takes
// the record. A row whose key matches but whose count does not lets the
// record fall through to the rows below.
constexpr TRow kRows[] = {
    //  keys                              test      count      handler
    {u"file=",                            Contains, 1, kAny,   &R::FileName},        //  1
    {u"hk",                               Equal,    2, kAny,   &R::AxisAngle},       //  2
    {u"hs",                               Equal,    17, kAny,  &R::GroupScales},     //  3
    {u"hzs",                              Equal,    3, kAny,   &R::SheetSize},       //  4
    {u"hcw",                              Equal,    11, kAny,  &R::KindWidths},      //  5
    {u"hch",                              Equal,    11, kAny,  &R::KindHeights},     //  6
    {u"hcd",                              Equal,    11, kAny,  &R::KindSpacings},    //  7
    {u"hcc",                              Equal,    11, kAny,  &R::KindColours},     //  8
    {u"bz",                               Equal,    1, kAny,   &R::Zusun},           //  9
    {u"hn",                               Equal,    5, kAny,   &R::Area},            // 10
    {u"hrgb",                             Equal,    9, kAny,   &R::ColourValues},    // 11
    {u"lgn",                              Prefix,   1, kAny,   &R::GroupName},       // 12
    {u"lyn",                              Prefix,   1, kAny,   &R::LayerName},       // 13
    {u"lg",                               Prefix,   1, kAny,   &R::Group},           // 14
    {u"ly",                               Prefix,   1, kAny,   &R::Layer},           // 15
    {u"lc",                               Prefix,   1, kAny,   &R::Colour},          // 16
    {u"lt",                               Prefix,   1, kAny,   &R::LineType},        // 17
    {u"lw",                               Prefix,   1, kAny,   &R::LineWidth},       // 18
    {u"cn$",                              Prefix,   1, kAny,   &R::Font},            // 19
    {u"cn",                               Prefix,   1, kAny,   &R::TextKind},        // 20
    {u"cc",                               Prefix,   1, kAny,   &R::TextCode},        // 21
    {u"z1|z2|z3|z4|z5",                   Equal,    1, kAny,   &R::EntityMark},      // 22
    {u"pn",                               Prefix,   1, kAny,   &R::PointColour},     // 23
    {u"pl",                               Equal,    1, kAny,   &R::PolylineStart},   // 24
    {u"msg",                              Equal,    1, kAny,   &R::DimensionStart},  // 25
    {u"#",                                Equal,    1, kAny,   &R::GroupEnd},        // 26
    {u"hp",                               Prefix,   3, kAny,   &R::IndicatedPoint},  // 27
    {u"hhp",                              Prefix,   1, kAny,   &R::NextPointNo},     // 28
    {u"ci",                               Equal,    4, 4,      &R::Circle},          // 29
    {u"ci",                               Equal,    8, kAny,   &R::Arc},             // 30
    {u"ch|cv|cs|cr|co|cp|ct|ck|cz|c2",    Equal,    6, kAny,   &R::Text},            // 31
    {u"pt",                               Equal,    3, 3,      &R::Point},           // 32
    {u"pt",                               Equal,    6, kAny,   &R::Mark},            // 33
    {u"BL",                               Equal,    4, kAny,   &R::Block},           // 34
    {u"sl",                               Equal,    5, 5,      &R::Solid2},          // 35
    {u"sl",                               Equal,    7, 7,      &R::Solid3},          // 36
    {u"sl",                               Equal,    9, kAny,   &R::Solid4},          // 37
    {u"sc",                               Equal,    9, kAny,   &R::SolidC},          // 38
    {u"se",                               Equal,    9, kAny,   &R::SolidE},          // 39
    {u"so",                               Equal,    9, kAny,   &R::SolidO},          // 40
    {u"sg",                               Equal,    9, kAny,   &R::SolidG},          // 41
    {u"",                                 None,     4, 4,      &R::Line},            // 42
};
static_assert(std::size(kRows) == 42);

// The alternatives of a row begin with the same character, so that the first
// character of t0 rules a row out at once.
constexpr bool AlternativesShareTheFirstCharacter()
{
    for (const TRow& row : kRows) {
        if (row.test != None && row.keys.empty())
            return false;
        for (size_t i = 0; i < row.keys.size(); ++i) {
            if (row.keys[i] == u'|' && (i + 1 == row.keys.size() || row.keys[i + 1] != row.keys[0]))
                return false;
        }
    }
    return true;
}
static_assert(AlternativesShareTheFirstCharacter());

// The text kind of the "cs" key in row 31 is the kind of a dimension's text.
static_assert(jwwgaibu::kDimensionText == 2);

// The rows that can take a record by the first character of its t0: each
// row whose key begins with that character, and every row whose test looks
// at no first character ("contains", none). Bit i stands for row i + 1; the
// rows stay in their order.
struct TCandidates {
    std::array<uint64_t, 128> byFirst{};
    uint64_t anyFirst = 0;
};

constexpr TCandidates MakeCandidates()
{
    static_assert(std::size(kRows) <= 64);
    TCandidates c;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const TRow& row = kRows[i];
        const uint64_t bit = uint64_t{1} << i;
        if (row.test == Equal || row.test == Prefix) {
            if (row.keys[0] < c.byFirst.size())
                c.byFirst[row.keys[0]] |= bit;
        } else {
            c.anyFirst |= bit;
            for (uint64_t& rows : c.byFirst)
                rows |= bit;
        }
    }
    return c;
}
constexpr TCandidates kCandidates = MakeCandidates();

// The handlers that read an entity (or the line of a dimension), and those
// that set only the working state entities alone read: the marks, the point
// number, the point colour, the polyline and the dimension in progress.
// Nothing else depends on what they do, so a read without entities leaves
// their records out.
constexpr THandler kEntityOnlyHandlers[] = {
    &R::Circle, &R::Arc, &R::Text, &R::Point, &R::Mark, &R::Block, &R::Solid2,
    &R::Solid3, &R::Solid4, &R::SolidC, &R::SolidE, &R::SolidO, &R::SolidG, &R::Line,
    &R::EntityMark, &R::PointColour, &R::PolylineStart, &R::DimensionStart, &R::GroupEnd, &R::NextPointNo,
};

// The rows that have those handlers, as bits like the candidates.
constexpr uint64_t MakeEntityOnlyRows()
{
    uint64_t rows = 0;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        for (THandler h : kEntityOnlyHandlers) {
            if (kRows[i].handler == h)
                rows |= uint64_t{1} << i;
        }
    }
    return rows;
}
constexpr uint64_t kEntityOnlyRows = MakeEntityOnlyRows();
// Rows 22 to 26 and 28 to 42.
static_assert(kEntityOnlyRows == (uint64_t{1} << 42) - (uint64_t{1} << 27) + (uint64_t{1} << 26) - (uint64_t{1} << 21));

// The rows each of whose keys holds an equals sign: no t0 without one
// passes them.
constexpr uint64_t MakeEqualsRows()
{
    uint64_t rows = 0;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        bool all = kRows[i].test != None;
        for (std::u16string_view keys = kRows[i].keys; all;) {
            const size_t bar = keys.find(u'|');
            all = keys.substr(0, bar).find(u'=') != std::u16string_view::npos;
            if (bar == std::u16string_view::npos)
                break;
            keys.remove_prefix(bar + 1);
        }
        if (all)
            rows |= uint64_t{1} << i;
    }
    return rows;
}
constexpr uint64_t kEqualsRows = MakeEqualsRows();
static_assert(kEqualsRows == 1);

// The second character of every key of a row whose keys all have the same
// one, else 0: an "equal" or "prefix" row is ruled out by a t0 whose second
// character differs.
constexpr std::array<char16_t, std::size(kRows)> MakeSecondCharacters()
{
    std::array<char16_t, std::size(kRows)> second{};
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].test != Equal && kRows[i].test != Prefix)
            continue;
        bool first = true;
        for (std::u16string_view keys = kRows[i].keys;;) {
            const size_t bar = keys.find(u'|');
            const std::u16string_view key = keys.substr(0, bar);
            const char16_t c = key.size() >= 2 ? key[1] : u'\0';
            second[i] = first || c == second[i] ? c : u'\0';
            first = false;
            if (bar == std::u16string_view::npos)
                break;
            keys.remove_prefix(bar + 1);
        }
    }
    return second;
}
constexpr std::array<char16_t, std::size(kRows)> kSecondCharacters = MakeSecondCharacters();
// Rows 19 "cn$", 22 "z1" to "z5", 26 "#".
static_assert(kSecondCharacters[18] == u'n' && kSecondCharacters[21] == u'\0' && kSecondCharacters[25] == u'\0');

bool Passes(TKeyTest test, std::u16string_view t0, std::u16string_view key)
{
    switch (test) {
    case Equal: return t0 == key;
    case Prefix: return t0.starts_with(key);
    case Contains:
        for (size_t i = 0; i + key.size() <= t0.size(); ++i) {
            if (t0[i] == key[0] && t0.substr(i, key.size()) == key)
                return true;
        }
        return false;
    case None: return true;
    }
    return false;
}

// Index of the first of the row's key alternatives that t0 passes, or -1.
int32_t MatchKey(const TRow& row, std::u16string_view t0)
{
    if ((row.test == Equal || row.test == Prefix) && (t0.empty() || t0[0] != row.keys[0]))
        return -1;
    std::u16string_view keys = row.keys;
    for (int32_t alt = 0;; ++alt) {
        const size_t bar = keys.find(u'|');
        if (Passes(row.test, t0, keys.substr(0, bar)))
            return alt;
        if (bar == std::u16string_view::npos)
            return -1;
        keys.remove_prefix(bar + 1);
    }
}

// True when head, the beginning of a record (whole: all of it), shows a t0
// that only the rows of kEntityOnlyRows take, whatever the record's count: a
// read without entities need not split it. False whenever head cannot tell
// (see FirstToken). Such a t0 holds no equals sign, so the rows that need
// one are passed over.
bool OnlyEntityRowsTake(std::string_view head, bool whole)
{
    const std::string_view first = TTokenizer::FirstToken(head, whole);
    if (first.empty())
        return false;
    // Most records are gone here: no row but the entities' begins with
    // their first character.
    uint64_t rows = kCandidates.byFirst[static_cast<unsigned char>(first[0])] & ~(kEntityOnlyRows | kEqualsRows);
    if (rows == 0)
        return true;
    std::array<char16_t, jwwgaibu::kLineHeadUnits> units{};
    std::copy(first.begin(), first.end(), units.begin());
    const std::u16string_view t0(units.data(), first.size());
    for (; rows != 0; rows &= rows - 1) {
        const int r = std::countr_zero(rows);
        const char16_t second = kSecondCharacters[static_cast<size_t>(r)];
        if (second != 0 && (t0.size() < 2 || t0[1] != second))
            continue;
        if (MatchKey(kRows[r], t0) >= 0)
            return false;
    }
    return true;
}

// The first record of a kind also gives the host's current value: true once,
// while the kind's flag is still set.
bool First(bool& flag)
{
    return std::exchange(flag, false);
}

// Stores value at index i of a table, or nothing when i lies outside it.
template <typename T>
void Store(std::vector<T>& table, int64_t i, T value)
{
    if (i >= 0 && static_cast<uint64_t>(i) < table.size())
        table[static_cast<size_t>(i)] = std::move(value);
}

struct TSuffix {
    std::u16string_view text;
    int32_t sta;
};

// Suffixes of an indicated point's number; a later one found overrides an
// earlier one.
constexpr TSuffix kPointSuffixes[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};

// Suffixes of the point number of an "hhp" record.
constexpr std::u16string_view kNextPointSuffixes[] = {u"ln", u"ci", u"ch"};

} // namespace

void TJwwReader::Record(std::u16string_view line)
{
    seen_ += line.size() + 1;
    t_.Split(line);
    const int32_t n = t_.Count();
    if (n == 0)
        return;
    const std::u16string_view t0 = t_.View(0);
    uint64_t rows = !t0.empty() && t0[0] < kCandidates.byFirst.size() ? kCandidates.byFirst[t0[0]]
                                                                       : kCandidates.anyFirst;
    for (; rows != 0; rows &= rows - 1) {
        const int i = std::countr_zero(rows);
        const TRow& row = kRows[i];
        if (n < row.minCount || n > row.maxCount)
            continue;
        if (const char16_t second = kSecondCharacters[static_cast<size_t>(i)];
            second != 0 && (t0.size() < 2 || t0[1] != second))
            continue;
        const int32_t alt = MatchKey(row, t0);
        if (alt >= 0) {
            if (entities_ || (kEntityOnlyRows >> i & 1) == 0)
                (this->*row.handler)(alt);
            return;
        }
    }
}

int32_t TJwwReader::KeyDigit() const
{
    std::u16string digit(1, u'$');
    digit += CharAt(t_[0], 2);
    const int32_t b = ToInt(digit);
    return jwwgaibu::IsLayerNumber(b) ? b : 0;
}

std::u16string TJwwReader::Name() const
{
    std::u16string name = KeyRest(3);
    for (int32_t i = 1; i < t_.Count(); ++i) {
        name += u' ';
        name += t_[i];
    }
    return name;
}

template <typename T>
void TJwwReader::MakeRoomAhead(std::vector<T>& list, int32_t count) const
{
    // Only where the next block of 1000 would not fit.
    if (expected_ == 0 || count < 0 || static_cast<size_t>(count) + 1000 <= list.capacity())
        return;
    // No record is shorter than 7 bytes ("pt 0 0" and its line end).
    const uint64_t most = expected_ / 7 + 1000;
    const uint64_t judged = static_cast<uint64_t>(count) * expected_ / std::max<uint64_t>(seen_, 1) * 5 / 4 + 1000;
    list.reserve(static_cast<size_t>(std::min(most, judged)));
}

template <typename T>
T& TJwwReader::AddEntity(int32_t kind, std::vector<T>& list, int32_t& count, T rec)
{
    MakeRoomAhead(d_.EntNo, d_.EntN);
    MakeRoomAhead(list, count);
    return d_.AppendStamped(kind, list, count, std::move(rec));
}

void TJwwReader::EndEntity()
{
    d_.w_Attr = 0;
    d_.w_IPNo = 0;
    d_.w_CrvFl = false;
    d_.w_DimFl = false;
}

// ---- Header records --------------------------------------------------------

void TJwwReader::FileName(int32_t)
{
    // The equals sign stopped the splitting: t0 holds the rest of the line.
    d_.ZumenFile = KeyRest(5);
}

void TJwwReader::AxisAngle(int32_t)
{
    d_.Jikukaku = Float(1);
}

void TJwwReader::GroupScales(int32_t)
{
    for (int32_t k = 0; k < 16; ++k)
        d_.LGrpScale[static_cast<size_t>(k)] = Float(k + 1);
}

void TJwwReader::SheetSize(int32_t)
{
    d_.ZumenXsize = Float(1);
    d_.ZumenYsize = Float(2);
}

void TJwwReader::KindWidths(int32_t)
{
    for (int32_t k = 1; k <= 10; ++k)
        d_.Mojisyu[static_cast<size_t>(k)].mw = Float(k);
}

void TJwwReader::KindHeights(int32_t)
{
    for (int32_t k = 1; k <= 10; ++k)
        d_.Mojisyu[static_cast<size_t>(k)].mh = Float(k);
}

void TJwwReader::KindSpacings(int32_t)
{
    for (int32_t k = 1; k <= 10; ++k)
        d_.Mojisyu[static_cast<size_t>(k)].md = Float(k);
}

void TJwwReader::KindColours(int32_t)
{
    for (int32_t k = 1; k <= 10; ++k)
        d_.Mojisyu[static_cast<size_t>(k)].mc = Int(k);
}

void TJwwReader::Zusun(int32_t)
{
    d_.Zusun = true;
}

void TJwwReader::Area(int32_t)
{
    d_.AreaX1 = Float(1);
    d_.AreaY1 = Float(2);
    d_.AreaX2 = Float(3);
    d_.AreaY2 = Float(4);
}

void TJwwReader::ColourValues(int32_t)
{
    // Values beyond the table's 356 entries are ignored.
    const auto last = static_cast<int32_t>(d_.RGB.size()) - 1;
    for (int32_t k = 1; k < t_.Count() && k <= last; ++k)
        d_.RGB[static_cast<size_t>(k)] = Int(k);
}

// ---- Layer names -----------------------------------------------------------

void TJwwReader::GroupName(int32_t)
{
    Store(d_.LGrpName, d_.w_LGrp, Name());
}

void TJwwReader::LayerName(int32_t)
{
    Store(d_.LayName, int64_t{d_.w_LGrp} * 16 + d_.w_Lay, Name());
}

// ---- Attribute records -----------------------------------------------------

void TJwwReader::Group(int32_t)
{
    const int32_t b = KeyDigit();
    if (First(d_.w_FlgLGrp))
        d_.CurLGrp = b;
    d_.w_LGrp = b;
    if (t_.Count() >= 2)
        Store(d_.LGrpStat, b, Int(1));
    d_.w_CrvFl = false;
}

void TJwwReader::Layer(int32_t)
{
    const int32_t b = KeyDigit();
    if (First(d_.w_FlgLay))
        d_.CurLay = b;
    d_.w_Lay = b;
    if (t_.Count() >= 2)
        Store(d_.LayStat, int64_t{d_.w_LGrp} * 16 + b, Int(1));
    d_.w_CrvFl = false;
}

void TJwwReader::Colour(int32_t)
{
    const int32_t b = ToInt(KeyRest(2));
    if (First(d_.w_FlgCol))
        d_.CurCol = b;
    d_.w_Col = b;
    // Colour 10 carries the solid colour value.
    if (b == 10 && t_.Count() >= 2)
        d_.w_SlCol = Int(1);
    d_.w_CrvFl = false;
}

void TJwwReader::LineType(int32_t)
{
    const int32_t b = ToInt(KeyRest(2));
    if (First(d_.w_FlgLtp))
        d_.CurLtp = b;
    d_.w_Ltp = b;
    d_.w_CrvFl = false;
}

void TJwwReader::LineWidth(int32_t)
{
    const int32_t b = ToInt(KeyRest(2));
    if (First(d_.w_FlgWid))
        d_.CurWid = b;
    d_.w_Wid = b;
    d_.WidF = true;
    d_.w_CrvFl = false;
}

void TJwwReader::Font(int32_t)
{
    std::u16string f = KeyRest(3);
    if (d_.CurFont.empty())
        d_.CurFont = f;
    d_.w_Font = std::move(f);
    d_.w_CrvFl = false;
}

void TJwwReader::TextKind(int32_t)
{
    const int32_t b = ToInt(KeyRest(2));
    // Kind 0 gives its own width, height, spacing and colour.
    const bool sized = b == 0 && t_.Count() >= 5;
    if (First(d_.w_FlgMjs)) {
        d_.CurMjs = b;
        if (sized) {
            d_.CurMjsW = Float(1);
            d_.CurMjsH = Float(2);
            d_.CurMjsD = Float(3);
            d_.CurMjsC = Int(4);
        }
    }
    d_.w_Mjs = b;
    if (sized) {
        d_.w_MjsW = Float(1);
        d_.w_MjsH = Float(2);
        d_.w_MjsD = Float(3);
        d_.w_MjsC = Int(4);
    }
    d_.w_CrvFl = false;
}

void TJwwReader::TextCode(int32_t)
{
    // One character only: "cc12" is code 1.
    const int32_t b = ToInt(CharAt(t_[0], 2));
    d_.w_Mbs = jwwgaibu::ValidTextCode(b);
    d_.w_CrvFl = false;
}

void TJwwReader::EntityMark(int32_t alt)
{
    d_.w_Attr |= 1 << alt;
}

void TJwwReader::PointColour(int32_t)
{
    d_.w_PtCol = ToInt(KeyRest(2));
    d_.w_CrvFl = false;
}

// ---- Grouping records ------------------------------------------------------

void TJwwReader::PolylineStart(int32_t)
{
    jwwgaibu::CountUp(d_.w_CrvNo);
    d_.w_CrvFl = true;
    d_.w_DimFl = false;
}

void TJwwReader::DimensionStart(int32_t)
{
    d_.w_DimFl = true;
    d_.w_CrvFl = false;
}

void TJwwReader::GroupEnd(int32_t)
{
    d_.w_CrvFl = false;
    d_.w_DimFl = false;
}

// ---- Indicated points ------------------------------------------------------

void TJwwReader::IndicatedPoint(int32_t)
{
    // "hp", the number, an optional suffix: hp3, hp3-, hp12ci.
    const std::u16string& t0 = t_[0];
    std::u16string number = KeyRest(2);
    int32_t sta = 0;
    for (const TSuffix& s : kPointSuffixes) {
        const size_t r = t0.find(s.text);
        if (r != std::u16string::npos) {
            number = SubStr(t0, 2, static_cast<int32_t>(r) - 2);
            sta = s.sta;
        }
    }
    const int32_t n = ToInt(number);
    if (n < 1 || n > 99 || static_cast<size_t>(n) >= d_.IPoints.size())
        return;
    d_.IPoints[static_cast<size_t>(n)] = TJwwIndPoint{true, Float(1), Float(2), sta};
    jwwgaibu::CountUp(d_.IPointN);
}

void TJwwReader::NextPointNo(int32_t)
{
    // "hhp", the number, an optional suffix; "-" is no suffix here.
    const std::u16string& t0 = t_[0];
    auto f = static_cast<int32_t>(t0.size());
    for (std::u16string_view s : kNextPointSuffixes) {
        const size_t r = t0.find(s);
        if (r != std::u16string::npos && r >= 3)
            f = static_cast<int32_t>(r) - 3;
    }
    d_.w_IPNo = ToInt(SubStr(t0, 3, f));
}

// ---- Entity records --------------------------------------------------------

void TJwwReader::Circle(int32_t)
{
    AddEntity(kJwwCircle, d_.EntCirc, d_.EntCircN, {{}, Float(1), Float(2), Float(3)});
    EndEntity();
}

void TJwwReader::Arc(int32_t)
{
    AddEntity(kJwwArc, d_.EntArc, d_.EntArcN,
              {{}, Float(1), Float(2), Float(3), Float(4), Float(5), Float(6), Float(7)});
    EndEntity();
}

TJwwEntText TJwwReader::TextRecord(int32_t no) const
{
    // Code, kind, sizes and colour come from StyleText, once stored.
    return {{}, no, 0, 0, 0.0, 0.0, 0.0, Float(1), Float(2), Float(3), Float(4), d_.w_Font, std::u16string(t_.View(5))};
}

void TJwwReader::StampText(TJwwEntText& t)
{
    d_.MakeEntAttr(t.att);
    jwwgaibu::StyleText(t, d_.w_Mbs, d_.w_Mjs, d_.Mojisyu, d_.w_MjsW, d_.w_MjsH, d_.w_MjsD, d_.w_MjsC);
}

void TJwwReader::Text(int32_t alt)
{
    if (d_.w_DimFl && alt == jwwgaibu::kDimensionText) {
        // The text of a dimension: the line read after "msg" becomes its line.
        TJwwEntLine line = d_.EntSunLine;
        line.CrvNo = 0;
        StampText(AddEntity(kJwwDim, d_.EntDim, d_.EntDimN, {{}, line, TextRecord(jwwgaibu::kDimensionText)}).txt);
    } else {
        StampText(AddEntity(kJwwText, d_.EntText, d_.EntTextN, TextRecord(alt)));
    }
    EndEntity();
}

void TJwwReader::Point(int32_t)
{
    // Points and marks take the point colour.
    AddEntity(kJwwPoint, d_.EntPnt, d_.EntPntN, {{}, Float(1), Float(2)}).att.Col = d_.w_PtCol;
    EndEntity();
}

void TJwwReader::Mark(int32_t)
{
    auto& e = AddEntity(kJwwMark, d_.EntMark, d_.EntMarkN, {{}, Float(1), Float(2), Float(3), Float(4), Int(5)});
    e.att.Col = d_.w_PtCol;
    EndEntity();
}

void TJwwReader::Block(int32_t)
{
    AddEntity(kJwwBlock, d_.EntBlk, d_.EntBlkN, {{}, Float(1), Float(2), std::u16string(t_.View(3))});
    EndEntity();
}

void TJwwReader::AddSolid2(TPoint p1, TPoint p2)
{
    AddEntity(kJwwSolid2, d_.EntSld2, d_.EntSld2N, {{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y});
}

void TJwwReader::AddSolid3(TPoint p1, TPoint p2, TPoint p3)
{
    AddEntity(kJwwSolid3, d_.EntSld3, d_.EntSld3N, {{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y});
}

void TJwwReader::AddSolid4(TPoint p1, TPoint p2, TPoint p3, TPoint p4)
{
    AddEntity(kJwwSolid4, d_.EntSld4, d_.EntSld4N, {{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y});
}

void TJwwReader::Solid2(int32_t)
{
    // Stored as written, even when its corners coincide.
    AddSolid2(Pt(1), Pt(3));
    EndEntity();
}

void TJwwReader::Solid3(int32_t)
{
    const TPoint p1 = Pt(1), p2 = Pt(3), p3 = Pt(5);
    if (Same(p1, p2))
        AddSolid2(p1, p3);
    else if (Same(p2, p3))
        AddSolid2(p1, p2);
    else
        AddSolid3(p1, p2, p3);
    EndEntity();
}

void TJwwReader::Solid4(int32_t)
{
    // Coinciding corners reduce the solid; the first rule that holds wins.
    const TPoint p1 = Pt(1), p2 = Pt(3), p3 = Pt(5), p4 = Pt(7);
    if (Same(p1, p2) && Same(p1, p3))
        AddSolid2(p1, p4);
    else if (Same(p2, p3) && Same(p2, p4))
        AddSolid2(p1, p2);
    else if (Same(p1, p2) && Same(p3, p4))
        AddSolid2(p1, p3);
    else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3))
        AddSolid3(p1, p2, p3);
    else if (Same(p3, p1) || Same(p3, p2))
        AddSolid3(p1, p2, p4);
    else if (Same(p2, p1))
        AddSolid3(p1, p3, p4);
    else
        AddSolid4(p1, p2, p3, p4);
    EndEntity();
}

template <typename T, typename Last>
T TJwwReader::CircularSolid(Last last) const
{
    return {{}, d_.w_SlCol, Float(1), Float(2), Float(3), Float(4), Float(5), Float(6), Float(7), last};
}

void TJwwReader::SolidC(int32_t)
{
    AddEntity(kJwwSolidC, d_.EntSldC, d_.EntSldCN, CircularSolid<TJwwEntSldC>(Int(8)));
    EndEntity();
}

void TJwwReader::SolidE(int32_t)
{
    AddEntity(kJwwSolidE, d_.EntSldE, d_.EntSldEN, CircularSolid<TJwwEntSldC>(Int(8)));
    EndEntity();
}

void TJwwReader::SolidO(int32_t)
{
    AddEntity(kJwwSolidO, d_.EntSldO, d_.EntSldON, CircularSolid<TJwwEntSldD>(Float(8)));
    EndEntity();
}

void TJwwReader::SolidG(int32_t)
{
    AddEntity(kJwwSolidG, d_.EntSldG, d_.EntSldGN, CircularSolid<TJwwEntSldD>(Float(8)));
    EndEntity();
}

void TJwwReader::Line(int32_t)
{
    if (d_.w_DimFl) {
        // The line of a dimension waits for its text; it is no entity.
        d_.EntSunLine = {{}, 0, Float(0), Float(1), Float(2), Float(3)};
        d_.MakeEntAttr(d_.EntSunLine.att);
    } else {
        AddEntity(kJwwLine, d_.EntLine, d_.EntLineN,
                  {{}, d_.w_CrvFl ? d_.w_CrvNo : 0, Float(0), Float(1), Float(2), Float(3)});
    }
    // A polyline or dimension in progress goes on.
    d_.w_Attr = 0;
    d_.w_IPNo = 0;
}

namespace jwwgaibu {

bool ReadTempFile(TJGdata& d, platform::FileReader& file, TJwwReadParts parts)
{
    d.MojiCode = false;
    if (!file.IsOpen())
        return false;
    TLoadRollback rollback(d);
    auto enc = TextEncoding::Ansi;
    bool loaded = false;
    try {
        TJwwReader reader(d, parts);
        reader.ExpectBytes(file.SizeHint());
        auto record = [&reader](std::u16string_view line) { reader.Record(line); };
        if (parts == TJwwReadParts::All) {
            loaded = ForEachFileLine(file, enc, record);
        } else if (parts == TJwwReadParts::Commands) {
            // A text command and its text, two lines, are read as the one
            // line the host writes for a text.
            std::u16string head;
            bool waiting = false;
            auto command = [&](std::u16string_view line) {
                if (waiting) {
                    waiting = false;
                    head += line;
                    reader.Record(head);
                } else if (IsTextCommandHead(line)) {
                    head.assign(line);
                    waiting = true;
                } else {
                    reader.Record(line);
                }
            };
            loaded = ForEachFileLine(file, enc, command);
            if (loaded && waiting)
                reader.Record(head);
        } else {
            // Entity records, most of a file, are known by their head and
            // never split.
            auto keep = [](std::string_view head, bool whole) { return !OnlyEntityRowsTake(head, whole); };
            loaded = ForEachFileLineIf(file, enc, keep, record);
        }
    } catch (const std::exception&) {
        // Out of memory in mid-file: a failed load like a failed read.
        loaded = false;
    }
    if (!loaded) {
        rollback.Undo();
        d.MojiCode = false;
        return false;
    }
    d.MojiCode = enc == TextEncoding::Utf8;
    return true;
}

} // namespace jwwgaibu

// ---- TJGdata ---------------------------------------------------------------

bool TJGdata::OpenTempFile(const std::u16string& fn, TJwwReadParts parts)
{
    MojiCode = false;
    FileErr = TJwwFileError::None;
    try {
        if (!FileExistsSafe(fn)) {
            FileErr = jwwgaibu::platform::RegularFileError(fn);
            return false;
        }
        jwwgaibu::platform::FileReader file(fn);
        if (jwwgaibu::ReadTempFile(*this, file, parts))
            return true;
        // An open file that read without error failed for memory.
        FileErr = file.Error() != TJwwFileError::None ? file.Error() : TJwwFileError::OutOfMemory;
        return false;
    } catch (const std::exception&) {
        // Out of memory before anything was read: nothing changed.
        FileErr = TJwwFileError::OutOfMemory;
        return false;
    }
}

void TJGdata::ParseTempFile(const std::u16string& s)
{
    TJwwReader reader(*this);
    reader.Record(s);
}
