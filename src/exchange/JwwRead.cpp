// Reading the exchange file: the matching order of a record's first token,
// and what each row does with the record. The entity rows take their keys,
// counts and fields from the kinds' rows (EntityKinds.h); how the first row
// that takes a record is found is ReadDispatch.h's.
#include "JwwGaibu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/ListGrowth.h"
#include "exchange/LoadRollback.h"
#include "platform/OrderedPipeline.h"
#include "exchange/ReadDispatch.h"
#include "exchange/RecordKeys.h"
#include "MyFunc.h"
#include "text/NumberText.h"
#include "platform/Platform.h"
#include "exchange/TempFileRead.h"
#include "platform/TextFile.h"
#include "exchange/Tokenizer.h"

using jwwgaibu::TTokenizer;
namespace keys = jwwgaibu::keys;

namespace {

struct TPoint {
    double x, y;
};

bool Same(TPoint a, TPoint b)
{
    return jwwgaibu::SameCornerRead(a.x, a.y, b.x, b.y);
}

// The record type of a kind's row.
template <const auto& K>
using RecordOf = typename std::remove_cvref_t<decltype(K)>::Record;

// The records of one piece of a file as a worker thread made them ready:
// each line's row found, and the fields of an entity record turned into
// numbers and texts, so that applying them in order is all that is left.
struct TParsedPiece {
    enum class TWhat : uint8_t {
        Nothing, // no row takes the line
        Fields,  // an entity row: its fields are in numbers and texts
        Line,    // any other row: the line, in texts, is read again in order
    };
    struct TItem {
        size_t units; // code units of the line
        int16_t row;
        int16_t alt;
        TWhat what;
    };
    std::vector<TItem> items;
    // The fields of the Fields items in order, codes as numbers (every
    // int32_t is exact as a double).
    std::vector<double> numbers;
    // The text fields and the lines of the Line items in order, each as
    // long as textSizes says.
    std::u16string texts;
    std::vector<size_t> textSizes;

    void Clear()
    {
        items.clear();
        numbers.clear();
        texts.clear();
        textSizes.clear();
    }
    void AddText(std::u16string_view t)
    {
        texts += t;
        textSizes.push_back(t.size());
    }
};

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

    // How d splits a read on threads.
    static const auto& SplitOf(const TJGdata& d) { return d.Split; }

    // Reads the rest of the file through pieces on up to threads threads,
    // the records applied in order on this one; as ForEachFileLine, false
    // when a read fails.
    bool ReadOnThreads(jwwgaibu::TextFilePieces& pieces, int32_t threads);
    // Turns the bytes of a piece into its records (any thread).
    static void ParsePiece(std::string_view bytes, jwwgaibu::TextEncoding enc, TParsedPiece& out);
    // Applies the records of a piece, as Record applies each of its lines.
    void Apply(const TParsedPiece& piece);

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
    // An entity of kind K as its row reads it: fields, colour, nothing more.
    template <const auto& K>
    void Entity(int32_t alt);
    void Text(int32_t alt);
    void Solid3(int32_t alt);
    void Solid4(int32_t alt);
    void Line(int32_t alt);

private:
    double Float(int32_t i) const { return jwwgaibu::ParseFloat(t_.View(i)); }
    int32_t Int(int32_t i) const { return ToInt(t_[i]); }

    // t0 without its first n characters.
    std::u16string KeyRest(size_t n) const { return SubStrFrom(t_[0], static_cast<int32_t>(n)); }
    // The hexadecimal digit right after a key of n characters; 0 when there
    // is none.
    int32_t KeyDigit(size_t n) const;
    // The name of a layer-name record of a key of n characters: the rest of
    // t0 and the other tokens, joined by one blank.
    std::u16string Name(size_t n) const;

    // The fields of kind K's record from the tokens, in its row's order.
    template <const auto& K>
    RecordOf<K> FieldsOf();
    // From the tokens, or from the piece being applied.
    void Take(int32_t i, double& v);
    void Take(int32_t i, int32_t& v);
    void Take(int32_t i, std::u16string& v);
    // The row's handler for a line split into t_.
    void Dispatch();

    // One more entity of kind K: rec, stamped with the working attributes.
    template <const auto& K>
    RecordOf<K>& Add(RecordOf<K> rec);
    // A text record of kind no from the tokens and the working font.
    TJwwEntText TextRecord(int32_t no);
    // Stamps a stored text with the working attributes and text style.
    void StampText(TJwwEntText& t);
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
    // The piece whose fields Take reads, and where it stands in them.
    const TParsedPiece* piece_ = nullptr;
    size_t nextNumber_ = 0;
    size_t nextText_ = 0;
    size_t textAt_ = 0;
};

namespace {

using THandler = void (TJwwReader::*)(int32_t alt);
using TRow = jwwgaibu::TReadRow<THandler>;

constexpr int32_t kAny = TTokenizer::kMaxTokens;

// The most tokens a record of kind k may have.
constexpr int32_t Most(const auto& k)
{
    return k.tokens == jwwgaibu::TTokens::Exactly ? k.Tokens() : kAny;
}

using R = TJwwReader;
using jwwgaibu::kLine, jwwgaibu::kCircle, jwwgaibu::kArc, jwwgaibu::kText, jwwgaibu::kPoint, jwwgaibu::kMark,
    jwwgaibu::kBlock, jwwgaibu::kSolid2, jwwgaibu::kSolid3, jwwgaibu::kSolid4, jwwgaibu::kSolidC,
    jwwgaibu::kSolidE, jwwgaibu::kSolidO, jwwgaibu::kSolidG;
using enum jwwgaibu::TKeyTest;

// The matching order: the first row whose key test and count both hold takes
// the record. A row whose key matches but whose count does not lets the
// record fall through to the rows below.
constexpr TRow kRows[] = {
    //  keys                  test      count                            handler
    {keys::kFileName,         Contains, 1, kAny,                         &R::FileName},           //  1
    {keys::kAxisAngle,        Equal,    2, kAny,                         &R::AxisAngle},          //  2
    {keys::kGroupScales,      Equal,    17, kAny,                        &R::GroupScales},        //  3
    {keys::kSheetSize,        Equal,    3, kAny,                         &R::SheetSize},          //  4
    {keys::kKindWidths,       Equal,    11, kAny,                        &R::KindWidths},         //  5
    {keys::kKindHeights,      Equal,    11, kAny,                        &R::KindHeights},        //  6
    {keys::kKindSpacings,     Equal,    11, kAny,                        &R::KindSpacings},       //  7
    {keys::kKindColours,      Equal,    11, kAny,                        &R::KindColours},        //  8
    {keys::kZusun,            Equal,    1, kAny,                         &R::Zusun},              //  9
    {keys::kArea,             Equal,    5, kAny,                         &R::Area},               // 10
    {keys::kColourValues,     Equal,    9, kAny,                         &R::ColourValues},       // 11
    {keys::kGroupName,        Prefix,   1, kAny,                         &R::GroupName},          // 12
    {keys::kLayerName,        Prefix,   1, kAny,                         &R::LayerName},          // 13
    {keys::kGroup,            Prefix,   1, kAny,                         &R::Group},              // 14
    {keys::kLayer,            Prefix,   1, kAny,                         &R::Layer},              // 15
    {keys::kColour,           Prefix,   1, kAny,                         &R::Colour},             // 16
    {keys::kLineType,         Prefix,   1, kAny,                         &R::LineType},           // 17
    {keys::kLineWidth,        Prefix,   1, kAny,                         &R::LineWidth},          // 18
    {keys::kFont,             Prefix,   1, kAny,                         &R::Font},               // 19
    {keys::kTextKind,         Prefix,   1, kAny,                         &R::TextKind},           // 20
    {keys::kTextCode,         Prefix,   1, kAny,                         &R::TextCode},           // 21
    {keys::kMarks,            Equal,    1, kAny,                         &R::EntityMark},         // 22
    {keys::kPointColour,      Prefix,   1, kAny,                         &R::PointColour},        // 23
    {keys::kPolylineStart,    Equal,    1, kAny,                         &R::PolylineStart},      // 24
    {keys::kDimensionStart,   Equal,    1, kAny,                         &R::DimensionStart},     // 25
    {keys::kGroupEnd,         Equal,    1, kAny,                         &R::GroupEnd},           // 26
    {keys::kIndicatedPoint,   Prefix,   3, kAny,                         &R::IndicatedPoint},     // 27
    {keys::kNextPointNo,      Prefix,   1, kAny,                         &R::NextPointNo},        // 28
    {kCircle.keys,            Equal,    kCircle.Tokens(), Most(kCircle), &R::Entity<kCircle>},    // 29
    {kArc.keys,               Equal,    kArc.Tokens(), Most(kArc),       &R::Entity<kArc>},       // 30
    {kText.keys,              Equal,    kText.Tokens(), Most(kText),     &R::Text},               // 31
    {kPoint.keys,             Equal,    kPoint.Tokens(), Most(kPoint),   &R::Entity<kPoint>},     // 32
    {kMark.keys,              Equal,    kMark.Tokens(), Most(kMark),     &R::Entity<kMark>},      // 33
    {kBlock.keys,             Equal,    kBlock.Tokens(), Most(kBlock),   &R::Entity<kBlock>},     // 34
    {kSolid2.keys,            Equal,    kSolid2.Tokens(), Most(kSolid2), &R::Entity<kSolid2>},    // 35
    {kSolid3.keys,            Equal,    kSolid3.Tokens(), Most(kSolid3), &R::Solid3},             // 36
    {kSolid4.keys,            Equal,    kSolid4.Tokens(), Most(kSolid4), &R::Solid4},             // 37
    {kSolidC.keys,            Equal,    kSolidC.Tokens(), Most(kSolidC), &R::Entity<kSolidC>},    // 38
    {kSolidE.keys,            Equal,    kSolidE.Tokens(), Most(kSolidE), &R::Entity<kSolidE>},    // 39
    {kSolidO.keys,            Equal,    kSolidO.Tokens(), Most(kSolidO), &R::Entity<kSolidO>},    // 40
    {kSolidG.keys,            Equal,    kSolidG.Tokens(), Most(kSolidG), &R::Entity<kSolidG>},    // 41
    {kLine.keys,              None,     kLine.Tokens(), Most(kLine),     &R::Line},               // 42
};
static_assert(std::size(kRows) == 42);
static_assert(std::size(kRows) <= jwwgaibu::kMostRows);
static_assert(jwwgaibu::AlternativesShareTheFirstCharacter(kRows));

constexpr jwwgaibu::TRowIndex kIndex = jwwgaibu::MakeRowIndex(kRows);

// The handlers that read an entity (or the line of a dimension), and those
// that set only the working state entities alone read: the marks, the point
// number, the point colour, the polyline and the dimension in progress.
// Nothing else depends on what they do, so a read without entities leaves
// their records out.
constexpr THandler kEntityOnlyHandlers[] = {
    &R::Entity<kCircle>, &R::Entity<kArc>, &R::Text, &R::Entity<kPoint>, &R::Entity<kMark>, &R::Entity<kBlock>,
    &R::Entity<kSolid2>, &R::Solid3, &R::Solid4, &R::Entity<kSolidC>, &R::Entity<kSolidE>, &R::Entity<kSolidO>,
    &R::Entity<kSolidG>, &R::Line, &R::EntityMark, &R::PointColour, &R::PolylineStart, &R::DimensionStart,
    &R::GroupEnd, &R::NextPointNo,
};
constexpr jwwgaibu::TRowSet kEntityOnlyRows = jwwgaibu::RowsWithHandlers(kRows, kEntityOnlyHandlers);
// Rows 22 to 26 and 28 to 42.
static_assert(kEntityOnlyRows == (uint64_t{1} << 42) - (uint64_t{1} << 27) + (uint64_t{1} << 26) - (uint64_t{1} << 21));
// Only row 1 needs an equals sign.
static_assert(kIndex.equalsRows == 1);
// Rows 19 "cn$", 22 the marks, 26 "#".
static_assert(kIndex.second[18] == u'n' && kIndex.second[21] == u'\0' && kIndex.second[25] == u'\0');

// True when head shows a record that only the rows of kEntityOnlyRows take:
// a read without entities need not split it.
bool OnlyEntityRowsTake(std::string_view head, bool whole)
{
    return jwwgaibu::OnlyRowsTake(kRows, kIndex, kEntityOnlyRows, head, whole);
}

// A text command as a tool writes it: the record ends at its only double
// quote, and the text stands on the next line.
bool IsTextCommandHead(std::u16string_view line)
{
    if (line.size() <= 3 || line.back() != u'"' || line.find(u'"') != line.size() - 1)
        return false;
    for (const std::u16string_view key : jwwgaibu::kTextKeys) {
        if (line.size() > key.size() + 1 && line.starts_with(key) && line[key.size()] == u' ')
            return true;
    }
    return false;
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

} // namespace

void TJwwReader::Record(std::u16string_view line)
{
    seen_ += line.size() + 1;
    t_.Split(line);
    Dispatch();
}

void TJwwReader::Dispatch()
{
    const int32_t n = t_.Count();
    if (n == 0)
        return;
    int32_t alt = -1;
    const int i = jwwgaibu::FindRow(kRows, kIndex, t_.View(0), n, alt);
    if (i >= 0 && (entities_ || (kEntityOnlyRows >> i & 1) == 0))
        (this->*kRows[i].handler)(alt);
}

void TJwwReader::Take(int32_t i, double& v)
{
    v = piece_ ? piece_->numbers[nextNumber_++] : Float(i);
}

void TJwwReader::Take(int32_t i, int32_t& v)
{
    v = piece_ ? static_cast<int32_t>(piece_->numbers[nextNumber_++]) : Int(i);
}

void TJwwReader::Take(int32_t i, std::u16string& v)
{
    if (!piece_) {
        v = std::u16string(t_.View(i));
        return;
    }
    const size_t n = piece_->textSizes[nextText_++];
    v.assign(piece_->texts, textAt_, n);
    textAt_ += n;
}

namespace {

// Parses the fields of a record of kind K from tokens into out, in the order
// FieldsOf takes them, each as Take would turn its token.
template <const auto& K>
void ParseFields(const TTokenizer& t, TParsedPiece& out)
{
    RecordOf<K> rec{};
    int32_t i = K.FirstField();
    jwwgaibu::ForEachField<K>(rec, [&](const auto&, auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, double>)
            out.numbers.push_back(jwwgaibu::ParseFloat(t.View(i)));
        else if constexpr (std::is_same_v<V, int32_t>)
            out.numbers.push_back(ToInt(t[i]));
        else
            out.AddText(t.View(i));
        ++i;
    });
}

using TParser = void (*)(const TTokenizer&, TParsedPiece&);
struct TParsedRow {
    THandler handler;
    TParser parser;
};

// The rows whose handlers read their record's tokens only through FieldsOf,
// once: their fields can be parsed ahead on any thread.
constexpr TParsedRow kParsedRows[] = {
    {&R::Entity<kCircle>, &ParseFields<kCircle>}, {&R::Entity<kArc>, &ParseFields<kArc>},
    {&R::Text, &ParseFields<kText>},              {&R::Entity<kPoint>, &ParseFields<kPoint>},
    {&R::Entity<kMark>, &ParseFields<kMark>},     {&R::Entity<kBlock>, &ParseFields<kBlock>},
    {&R::Entity<kSolid2>, &ParseFields<kSolid2>}, {&R::Solid3, &ParseFields<kSolid3>},
    {&R::Solid4, &ParseFields<kSolid4>},          {&R::Entity<kSolidC>, &ParseFields<kSolidC>},
    {&R::Entity<kSolidE>, &ParseFields<kSolidE>}, {&R::Entity<kSolidO>, &ParseFields<kSolidO>},
    {&R::Entity<kSolidG>, &ParseFields<kSolidG>}, {&R::Line, &ParseFields<kLine>},
};

// The parser of each row, nullptr for the rows read again in order.
constexpr std::array<TParser, std::size(kRows)> kParsers = [] {
    std::array<TParser, std::size(kRows)> parsers{};
    for (size_t i = 0; i < std::size(kRows); ++i) {
        for (const TParsedRow& p : kParsedRows) {
            if (kRows[i].handler == p.handler)
                parsers[i] = p.parser;
        }
    }
    return parsers;
}();
// Rows 29 to 42.
static_assert([] {
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if ((kParsers[i] != nullptr) != (i >= 28))
            return false;
    }
    return true;
}());

} // namespace

void TJwwReader::ParsePiece(std::string_view bytes, jwwgaibu::TextEncoding enc, TParsedPiece& out)
{
    out.Clear();
    jwwgaibu::TextDecoder decoder(enc);
    TTokenizer t;
    std::u16string text;
    jwwgaibu::ForEachPieceLine(decoder, bytes, text, [&](std::u16string_view line) {
        TParsedPiece::TItem item{line.size(), -1, -1, TParsedPiece::TWhat::Nothing};
        t.Split(line);
        const int32_t n = t.Count();
        int32_t alt = -1;
        const int i = n == 0 ? -1 : jwwgaibu::FindRow(kRows, kIndex, t.View(0), n, alt);
        if (i >= 0) {
            item.row = static_cast<int16_t>(i);
            item.alt = static_cast<int16_t>(alt);
            if (kParsers[static_cast<size_t>(i)] != nullptr) {
                item.what = TParsedPiece::TWhat::Fields;
                kParsers[static_cast<size_t>(i)](t, out);
            } else {
                item.what = TParsedPiece::TWhat::Line;
                out.AddText(line);
            }
        }
        out.items.push_back(item);
    });
}

void TJwwReader::Apply(const TParsedPiece& piece)
{
    // The rows read again in order (rows 1 to 28) take no fields through
    // Take, so the piece stays in place for the whole of it; cleared however
    // it ends, so that Take never reads a piece that is gone.
    struct TDone {
        const TParsedPiece*& p;
        ~TDone() { p = nullptr; }
    } done{piece_};
    piece_ = &piece;
    nextNumber_ = 0;
    nextText_ = 0;
    textAt_ = 0;
    for (const TParsedPiece::TItem& item : piece.items) {
        seen_ += item.units + 1;
        if (item.what == TParsedPiece::TWhat::Fields) {
            (this->*kRows[static_cast<size_t>(item.row)].handler)(item.alt);
        } else if (item.what == TParsedPiece::TWhat::Line) {
            const size_t n = piece.textSizes[nextText_++];
            t_.Split(std::u16string_view(piece.texts).substr(textAt_, n));
            textAt_ += n;
            Dispatch();
        }
    }
}

bool TJwwReader::ReadOnThreads(jwwgaibu::TextFilePieces& pieces, int32_t threads)
{
    struct TSlot {
        std::string bytes;
        TParsedPiece parsed;
    };
    const jwwgaibu::TextEncoding enc = pieces.Encoding();
    const auto window = static_cast<size_t>(threads) + 2;
    jwwgaibu::TOrderedPipeline<TSlot> pipeline(threads, window,
                                               [enc](TSlot& s) { ParsePiece(s.bytes, enc, s.parsed); });
    bool failed = false;
    pipeline.Run(
        [&](TSlot& s) {
            const int got = pieces.Next(s.bytes);
            failed = got < 0;
            return got > 0;
        },
        [this](TSlot& s) {
            Apply(s.parsed);
            return true;
        });
    return !failed;
}

int32_t TJwwReader::KeyDigit(size_t n) const
{
    std::u16string digit(1, u'$');
    digit += CharAt(t_[0], static_cast<int32_t>(n));
    const int32_t b = ToInt(digit);
    return jwwgaibu::IsLayerNumber(b) ? b : 0;
}

std::u16string TJwwReader::Name(size_t n) const
{
    std::u16string name = KeyRest(n);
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

template <const auto& K>
RecordOf<K> TJwwReader::FieldsOf()
{
    RecordOf<K> rec{};
    int32_t i = K.FirstField();
    jwwgaibu::ForEachField<K>(rec, [&](const auto&, auto& v) { Take(i++, v); });
    return rec;
}

template <const auto& K>
RecordOf<K>& TJwwReader::Add(RecordOf<K> rec)
{
    using List = TJwwListOfKind<K.code>;
    std::vector<RecordOf<K>>& list = d_.*List::list;
    int32_t& count = d_.*List::count;
    MakeRoomAhead(d_.EntNo, d_.EntN);
    MakeRoomAhead(list, count);
    return d_.AppendStamped(K.code, list, count, std::move(rec));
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
    d_.ZumenFile = KeyRest(keys::kFileName.size());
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
    Store(d_.LGrpName, d_.w_LGrp, Name(keys::kGroupName.size()));
}

void TJwwReader::LayerName(int32_t)
{
    Store(d_.LayName, int64_t{d_.w_LGrp} * 16 + d_.w_Lay, Name(keys::kLayerName.size()));
}

// ---- Attribute records -----------------------------------------------------

void TJwwReader::Group(int32_t)
{
    const int32_t b = KeyDigit(keys::kGroup.size());
    if (First(d_.w_FlgLGrp))
        d_.CurLGrp = b;
    d_.w_LGrp = b;
    if (t_.Count() >= 2)
        Store(d_.LGrpStat, b, Int(1));
    d_.w_CrvFl = false;
}

void TJwwReader::Layer(int32_t)
{
    const int32_t b = KeyDigit(keys::kLayer.size());
    if (First(d_.w_FlgLay))
        d_.CurLay = b;
    d_.w_Lay = b;
    if (t_.Count() >= 2)
        Store(d_.LayStat, int64_t{d_.w_LGrp} * 16 + b, Int(1));
    d_.w_CrvFl = false;
}

void TJwwReader::Colour(int32_t)
{
    const int32_t b = ToInt(KeyRest(keys::kColour.size()));
    if (First(d_.w_FlgCol))
        d_.CurCol = b;
    d_.w_Col = b;
    // Colour 10 carries the solid colour value.
    if (b == keys::kSolidColour && t_.Count() >= 2)
        d_.w_SlCol = Int(1);
    d_.w_CrvFl = false;
}

void TJwwReader::LineType(int32_t)
{
    const int32_t b = ToInt(KeyRest(keys::kLineType.size()));
    if (First(d_.w_FlgLtp))
        d_.CurLtp = b;
    d_.w_Ltp = b;
    d_.w_CrvFl = false;
}

void TJwwReader::LineWidth(int32_t)
{
    const int32_t b = ToInt(KeyRest(keys::kLineWidth.size()));
    if (First(d_.w_FlgWid))
        d_.CurWid = b;
    d_.w_Wid = b;
    d_.WidF = true;
    d_.w_CrvFl = false;
}

void TJwwReader::Font(int32_t)
{
    std::u16string f = KeyRest(keys::kFont.size());
    if (d_.CurFont.empty())
        d_.CurFont = f;
    d_.w_Font = std::move(f);
    d_.w_CrvFl = false;
}

void TJwwReader::TextKind(int32_t)
{
    const int32_t b = ToInt(KeyRest(keys::kTextKind.size()));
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
    const int32_t b = ToInt(CharAt(t_[0], static_cast<int32_t>(keys::kTextCode.size())));
    d_.w_Mbs = jwwgaibu::ValidTextCode(b);
    d_.w_CrvFl = false;
}

void TJwwReader::EntityMark(int32_t alt)
{
    d_.w_Attr |= 1 << alt;
}

void TJwwReader::PointColour(int32_t)
{
    d_.w_PtCol = ToInt(KeyRest(keys::kPointColour.size()));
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
    const auto key = static_cast<int32_t>(keys::kIndicatedPoint.size());
    std::u16string number = KeyRest(keys::kIndicatedPoint.size());
    int32_t sta = 0;
    // A later suffix found overrides an earlier one.
    for (size_t i = 0; i < keys::kPointSuffixKeys.size(); ++i) {
        const size_t r = t0.find(keys::kPointSuffixKeys[i]);
        if (r != std::u16string::npos) {
            number = SubStr(t0, key, static_cast<int32_t>(r) - key);
            sta = static_cast<int32_t>(i) + 1;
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
    const size_t key = keys::kNextPointNo.size();
    auto f = static_cast<int32_t>(t0.size());
    for (size_t i = 1; i < keys::kPointSuffixKeys.size(); ++i) {
        const size_t r = t0.find(keys::kPointSuffixKeys[i]);
        if (r != std::u16string::npos && r >= key)
            f = static_cast<int32_t>(r - key);
    }
    d_.w_IPNo = ToInt(SubStr(t0, static_cast<int32_t>(key), f));
}

// ---- Entity records --------------------------------------------------------

template <const auto& K>
void TJwwReader::Entity(int32_t)
{
    RecordOf<K> rec = FieldsOf<K>();
    // Solids take the solid colour value; points and marks the point colour.
    if constexpr (K.attributes == jwwgaibu::TAttributes::Solid || K.attributes == jwwgaibu::TAttributes::SolidWidth)
        rec.Color = d_.w_SlCol;
    RecordOf<K>& stored = Add<K>(std::move(rec));
    if constexpr (K.attributes == jwwgaibu::TAttributes::Point)
        stored.att.Col = d_.w_PtCol;
    EndEntity();
}

TJwwEntText TJwwReader::TextRecord(int32_t no)
{
    // Code, kind, sizes and colour come from StyleText, once stored.
    TJwwEntText t = FieldsOf<kText>();
    t.no = no;
    t.fo = d_.w_Font;
    return t;
}

void TJwwReader::StampText(TJwwEntText& t)
{
    d_.MakeEntAttr(t.att);
    jwwgaibu::StyleText(t, d_.w_Mbs, d_.w_Mjs, d_.Mojisyu, d_.w_MjsW, d_.w_MjsH, d_.w_MjsD, d_.w_MjsC);
}

void TJwwReader::Text(int32_t alt)
{
    if (d_.w_DimFl && alt == jwwgaibu::kDim.textNo) {
        // The text of a dimension: the line read after "msg" becomes its line.
        TJwwEntLine line = d_.EntSunLine;
        line.CrvNo = 0;
        StampText(Add<jwwgaibu::kDim>({{}, line, TextRecord(jwwgaibu::kDim.textNo)}).txt);
    } else {
        StampText(Add<kText>(TextRecord(alt)));
    }
    EndEntity();
}

void TJwwReader::AddSolid2(TPoint p1, TPoint p2)
{
    Add<kSolid2>({{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y});
}

void TJwwReader::AddSolid3(TPoint p1, TPoint p2, TPoint p3)
{
    Add<kSolid3>({{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y});
}

void TJwwReader::AddSolid4(TPoint p1, TPoint p2, TPoint p3, TPoint p4)
{
    Add<kSolid4>({{}, d_.w_SlCol, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y});
}

void TJwwReader::Solid3(int32_t)
{
    const TJwwEntSld3 r = FieldsOf<kSolid3>();
    const TPoint p1{r.x1, r.y1}, p2{r.x2, r.y2}, p3{r.x3, r.y3};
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
    const TJwwEntSld4 r = FieldsOf<kSolid4>();
    const TPoint p1{r.x1, r.y1}, p2{r.x2, r.y2}, p3{r.x3, r.y3}, p4{r.x4, r.y4};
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

void TJwwReader::Line(int32_t)
{
    TJwwEntLine line = FieldsOf<kLine>();
    if (d_.w_DimFl) {
        // The line of a dimension waits for its text; it is no entity.
        d_.EntSunLine = line;
        d_.MakeEntAttr(d_.EntSunLine.att);
    } else {
        line.CrvNo = d_.w_CrvFl ? d_.w_CrvNo : 0;
        Add<kLine>(std::move(line));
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
        const auto& split = TJwwReader::SplitOf(d);
        const int32_t threads = ResolveThreadCount(d.ThreadCount(), kJwwMaxThreads);
        if (parts == TJwwReadParts::All && threads > 1 && file.SizeHint() >= split.readFromBytes) {
            TextFilePieces pieces(file, static_cast<size_t>(std::max<int64_t>(split.pieceBytes, 1)));
            loaded = pieces.Start();
            enc = pieces.Encoding();
            loaded = loaded && reader.ReadOnThreads(pieces, threads);
        } else if (parts == TJwwReadParts::All) {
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
