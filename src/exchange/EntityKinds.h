// One row per entity kind: its code in EntNo, the key or keys of its record,
// the record's fields in the order the file holds them with what each field
// is, how many tokens its record has, the attribute records that come with
// it, whether a command writes it, and the rules that drop a shape or bring
// its values into range. The reader's rows, the commands, the builders, the
// re-emission, the host-side writer, the checker, the extents and the
// transforms take what they need from here; a field is added to a kind by
// adding it to its record and to its row.
//
// Two things a record of the host's file and the command that writes it
// hold differently, alike for every kind: numbers (the host's shortest
// form that reads back exactly, the commands' FloatStr), and a text field
// (the host's on the record's line after its double quote, a command's on
// the line after it).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "JwwEntities.h"
#include "exchange/FormatRules.h"
#include "exchange/RecordKeys.h"

namespace jwwgaibu {

// ---- What a row holds ---------------------------------------------------------

// What a field of a record is.
enum class TFieldKind : uint8_t {
    Coordinate, // x or y of a point of the drawing, in pairs, x first
    Direction,  // x or y of a direction, a vector and no point (a text's run)
    Size,       // a length on the drawing: a radius
    Ratio,      // a factor: an ellipse's flatness, a mark's scale
    Angle,      // degrees counter-clockwise
    Code,       // an integer, one of the kind's codes
    Text,       // the rest of the record after its double quote
};

// One field of a record of type R: what it is and the member that holds it.
template <typename R>
struct TField {
    TFieldKind kind;
    double R::*number = nullptr;       // every kind but Code and Text
    int32_t R::*code = nullptr;        // Code
    std::u16string R::*text = nullptr; // Text
};

template <typename R>
constexpr TField<R> Coordinate(double R::*m) { return {TFieldKind::Coordinate, m}; }
template <typename R>
constexpr TField<R> Direction(double R::*m) { return {TFieldKind::Direction, m}; }
template <typename R>
constexpr TField<R> Size(double R::*m) { return {TFieldKind::Size, m}; }
template <typename R>
constexpr TField<R> Ratio(double R::*m) { return {TFieldKind::Ratio, m}; }
template <typename R>
constexpr TField<R> Angle(double R::*m) { return {TFieldKind::Angle, m}; }
template <typename R>
constexpr TField<R> Code(int32_t R::*m) { return {TFieldKind::Code, nullptr, m}; }
template <typename R>
constexpr TField<R> Text(std::u16string R::*m) { return {TFieldKind::Text, nullptr, nullptr, m}; }

// The fields of a record, in the file's order.
template <typename R, typename... More>
constexpr std::array<TField<R>, 1 + sizeof...(More)> Fields(TField<R> first, More... more)
{
    return {first, more...};
}

// How many tokens a record of the kind has: exactly its key and fields (a
// longer record with the same key is another kind's), or at least those
// (what follows is passed over).
enum class TTokens : uint8_t { Exactly, AtLeast };

// The attribute records that come with an entity. Every kind has its layer
// group, layer, line type and width in the host's file; then:
enum class TAttributes : uint8_t {
    Pen,        // the line colour
    Point,      // the point colour, which is its colour
    TextStyle,  // the text's kind, code and font, which give its colour
    Solid,      // the solid colour's value, stored in Color, then the colour
    SolidWidth, // as Solid, and re-emission sends the width as well
};

// Whether the library writes the kind back.
enum class TWriteBack : uint8_t {
    Command,  // a command writes it, re-emission sends it
    HostOnly, // only the host writes it: read, never written back
};

// One entity kind. drawn is the shape's own test beyond every number being
// finite (nullptr: any finite record is drawn); inRange brings values into
// range before a record is written or stored (nullptr: none).
template <typename R, size_t N>
struct TKind {
    using Record = R;

    TJwwKind code;
    std::u16string_view keys; // '|' between alternatives; empty: the record has no key
    std::array<TField<R>, N> fields;
    TTokens tokens;
    TAttributes attributes;
    TWriteBack writeBack;
    bool (*drawn)(const R&) = nullptr;
    void (*inRange)(R&) = nullptr;

    constexpr TKind(TJwwKind c, std::u16string_view k, std::array<TField<R>, N> f, TTokens t, TAttributes a,
                    TWriteBack w, std::type_identity_t<bool (*)(const R&)> d = nullptr,
                    std::type_identity_t<void (*)(R&)> r = nullptr)
        : code(c), keys(k), fields(f), tokens(t), attributes(a), writeBack(w), drawn(d), inRange(r)
    {
    }

    // The token of the first field: after the key, if there is one.
    constexpr int32_t FirstField() const { return keys.empty() ? 0 : 1; }
    // The tokens of the record: its key and its fields.
    constexpr int32_t Tokens() const { return FirstField() + static_cast<int32_t>(N); }
    // How many of its fields are numbers (neither codes nor texts).
    constexpr int32_t Numbers() const
    {
        int32_t n = 0;
        for (const TField<R>& f : fields)
            n += f.kind != TFieldKind::Code && f.kind != TFieldKind::Text;
        return n;
    }
};

// ---- The kinds -------------------------------------------------------------------

namespace kind_rows {

using L = TJwwEntLine;
using C = TJwwEntCircle;
using A = TJwwEntArc;
using T = TJwwEntText;
using P = TJwwEntPnt;
using M = TJwwEntMark;
using B = TJwwEntBlk;
using S2 = TJwwEntSld2;
using S3 = TJwwEntSld3;
using S4 = TJwwEntSld4;
using SC = TJwwEntSldC;
using SD = TJwwEntSldD;
using enum TTokens;
using enum TAttributes;
using enum TWriteBack;

// Members that are no field of the record's line: a line's CrvNo is the
// polyline it was read in; a text's no is which of its keys it was read
// with, and its code, kind, sizes and font come from the working state
// (StyleText); a solid's Color is the solid colour's value set last.

// Each row: the code and the keys; the fields in the file's order; the
// tokens, the attributes, how it is written back, when it is drawn (beyond
// finite numbers), how it is brought into range.
inline constexpr TKind kLine{kJwwLine, u"",
                             Fields(Coordinate(&L::x1), Coordinate(&L::y1), Coordinate(&L::x2), Coordinate(&L::y2)),
                             Exactly, Pen, Command, &SegmentDrawn<L>};
inline constexpr TKind kCircle{kJwwCircle, u"ci",
                               Fields(Coordinate(&C::cx), Coordinate(&C::cy), Size(&C::cr)),
                               Exactly, Pen, Command, &CircleDrawn};
inline constexpr TKind kArc{kJwwArc, u"ci",
                            Fields(Coordinate(&A::cx), Coordinate(&A::cy), Size(&A::cr), Angle(&A::sa), Angle(&A::ea),
                                   Ratio(&A::he), Angle(&A::ka)),
                            AtLeast, Pen, Command, &ArcDrawn};
inline constexpr TKind kText{kJwwText, u"ch|cv|cs|cr|co|cp|ct|ck|cz|c2",
                             Fields(Coordinate(&T::x1), Coordinate(&T::y1), Direction(&T::x2), Direction(&T::y2),
                                    Text(&T::st)),
                             AtLeast, TextStyle, Command, &TextDrawn};
inline constexpr TKind kPoint{kJwwPoint, u"pt",
                              Fields(Coordinate(&P::px), Coordinate(&P::py)),
                              Exactly, Point, Command};
inline constexpr TKind kMark{kJwwMark, u"pt",
                             Fields(Coordinate(&M::px), Coordinate(&M::py), Ratio(&M::bai), Angle(&M::ang),
                                    Code(&M::cod)),
                             AtLeast, Point, Command, nullptr, &MarkInRange};
inline constexpr TKind kBlock{kJwwBlock, u"BL",
                              Fields(Coordinate(&B::px), Coordinate(&B::py), Text(&B::nam)),
                              AtLeast, Pen, HostOnly};
inline constexpr TKind kSolid2{kJwwSolid2, u"sl",
                               Fields(Coordinate(&S2::x1), Coordinate(&S2::y1), Coordinate(&S2::x2), Coordinate(&S2::y2)),
                               Exactly, SolidWidth, Command, &SegmentDrawn<S2>};
inline constexpr TKind kSolid3{kJwwSolid3, u"sl",
                               Fields(Coordinate(&S3::x1), Coordinate(&S3::y1), Coordinate(&S3::x2), Coordinate(&S3::y2),
                                      Coordinate(&S3::x3), Coordinate(&S3::y3)),
                               Exactly, Solid, Command, &Solid3Drawn};
// Reduced where corners coincide (ReduceSolid4; on reading, SameCornerRead).
inline constexpr TKind kSolid4{kJwwSolid4, u"sl",
                               Fields(Coordinate(&S4::x1), Coordinate(&S4::y1), Coordinate(&S4::x2), Coordinate(&S4::y2),
                                      Coordinate(&S4::x3), Coordinate(&S4::y3), Coordinate(&S4::x4), Coordinate(&S4::y4)),
                               AtLeast, Solid, Command};
inline constexpr TKind kSolidC{kJwwSolidC, u"sc",
                               Fields(Coordinate(&SC::cx), Coordinate(&SC::cy), Size(&SC::cr), Ratio(&SC::he),
                                      Angle(&SC::ka), Angle(&SC::sa), Angle(&SC::da), Code(&SC::fl)),
                               AtLeast, Solid, Command, &SolidCDrawn};
inline constexpr TKind kSolidE{kJwwSolidE, u"se",
                               Fields(Coordinate(&SC::cx), Coordinate(&SC::cy), Size(&SC::cr), Ratio(&SC::he),
                                      Angle(&SC::ka), Angle(&SC::sa), Angle(&SC::da), Code(&SC::fl)),
                               AtLeast, SolidWidth, Command, &SolidEDrawn};
inline constexpr TKind kSolidO{kJwwSolidO, u"so",
                               Fields(Coordinate(&SD::cx), Coordinate(&SD::cy), Size(&SD::cr), Ratio(&SD::he),
                                      Angle(&SD::ka), Angle(&SD::sa), Angle(&SD::da), Size(&SD::ri)),
                               AtLeast, Solid, Command, &RingDrawn};
inline constexpr TKind kSolidG{kJwwSolidG, u"sg",
                               Fields(Coordinate(&SD::cx), Coordinate(&SD::cy), Size(&SD::cr), Ratio(&SD::he),
                                      Angle(&SD::ka), Angle(&SD::sa), Angle(&SD::da), Size(&SD::ri)),
                               AtLeast, Solid, Command, &RingDrawn};

} // namespace kind_rows

using kind_rows::kLine, kind_rows::kCircle, kind_rows::kArc, kind_rows::kText, kind_rows::kPoint, kind_rows::kMark,
    kind_rows::kBlock, kind_rows::kSolid2, kind_rows::kSolid3, kind_rows::kSolid4, kind_rows::kSolidC,
    kind_rows::kSolidE, kind_rows::kSolidO, kind_rows::kSolidG;

// The dimension, of no record of its own: kDimensionStart, then the record
// of its line (as kLine's, stored in lin), then a text record of the key of
// kind kDimensionText (stored in txt, closing it). Its attributes: the
// line's pen for the line, the text's style for the text.
struct TDimensionKind {
    using Record = TJwwEntDim;

    TJwwKind code;
    std::u16string_view start;
    int32_t textNo;
};
inline constexpr int32_t kDimensionText = 2; // the text kind of a dimension's text ("cs")
inline constexpr TDimensionKind kDim{kJwwDim, keys::kDimensionStart, kDimensionText};

// Every kind in the order of the codes: element k - 1 is kind k.
inline constexpr auto kKinds = std::tie(kLine, kCircle, kArc, kText, kPoint, kMark, kDim, kBlock, kSolid2, kSolid3,
                                        kSolid4, kSolidC, kSolidE, kSolidO, kSolidG);

// The row of kind code K.
template <TJwwKind K>
inline constexpr const auto& kKind = std::get<static_cast<size_t>(K) - 1>(kKinds);

namespace kind_detail {
// A call of the function F named when compiling, so that it is inlined
// like any direct call.
template <auto F, typename... A>
decltype(auto) Call(A&&... a)
{
    return F(std::forward<A>(a)...);
}

template <size_t... I>
constexpr bool CodesInOrder(std::index_sequence<I...>)
{
    return ((std::get<I>(kKinds).code == static_cast<TJwwKind>(I + 1)) && ...);
}
} // namespace kind_detail
static_assert(kind_detail::CodesInOrder(std::make_index_sequence<std::tuple_size_v<decltype(kKinds)>>{}));
static_assert(std::tuple_size_v<decltype(kKinds)> + 1 == kJwwEntityListCount, "a row for every list");

// ---- Walking a record by its row ---------------------------------------------

// Calls f(field, value) for every field of rec in the file's order; value is
// the member itself (double, int32_t or std::u16string), const as rec is.
template <const auto& K, typename Rec, typename F>
constexpr void ForEachField(Rec& rec, F&& f)
{
    [&]<size_t... I>(std::index_sequence<I...>) {
        ([&] {
            constexpr auto field = K.fields[I];
            if constexpr (field.kind == TFieldKind::Code)
                f(field, rec.*field.code);
            else if constexpr (field.kind == TFieldKind::Text)
                f(field, rec.*field.text);
            else
                f(field, rec.*field.number);
        }(), ...);
    }(std::make_index_sequence<K.fields.size()>{});
}

// Calls f(x, y) for every point of rec: its coordinates in pairs.
template <const auto& K, typename Rec, typename F>
constexpr void ForEachPoint(Rec& rec, F&& f)
{
    [&]<size_t... I>(std::index_sequence<I...>) {
        ([&] {
            constexpr auto x = K.fields[2 * I];
            constexpr auto y = K.fields[2 * I + 1];
            if constexpr (x.kind == TFieldKind::Coordinate) {
                static_assert(y.kind == TFieldKind::Coordinate, "coordinates come in pairs");
                f(rec.*x.number, rec.*y.number);
            }
        }(), ...);
    }(std::make_index_sequence<K.fields.size() / 2>{});
}

// Every number of rec is finite: the host cannot read "INF" or "NAN" as one,
// so a shape given any other is dropped.
template <const auto& K>
bool NumbersFinite(const typename std::remove_cvref_t<decltype(K)>::Record& rec)
{
    bool finite = true;
    ForEachField<K>(rec, [&](const auto&, const auto& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, double>)
            finite = finite && std::isfinite(v);
    });
    return finite;
}

// rec as its command writes it and its builder stores it.
template <const auto& K>
auto InRangeOf(typename std::remove_cvref_t<decltype(K)>::Record rec)
{
    if constexpr (K.inRange != nullptr)
        kind_detail::Call<K.inRange>(rec);
    return rec;
}

// Whether rec is drawn at all: its numbers finite, and its kind's own test.
template <const auto& K>
bool Kept(const typename std::remove_cvref_t<decltype(K)>::Record& rec)
{
    if constexpr (K.drawn != nullptr)
        return NumbersFinite<K>(rec) && kind_detail::Call<K.drawn>(rec);
    else
        return NumbersFinite<K>(rec);
}

// The keys of the text kinds, by the kind stored in TJwwEntText::no.
inline constexpr auto kTextKeys = keys::AlternativeTable<keys::Alternatives(kText.keys)>(kText.keys);

// The key of a text record of kind no; a kind outside the keys is the first.
inline std::u16string_view TextKey(int32_t no)
{
    return kTextKeys[static_cast<size_t>(ValidTextNo(no))];
}

// A dimension measures a line of two points apart, and its text has a
// direction.
inline bool DimensionDrawable(const TJwwEntLine& lin, const TJwwEntText& txt)
{
    return Kept<kLine>(lin) && AllFinite({txt.x1, txt.y1, txt.x2, txt.y2}) && !NoDirection(txt.x2, txt.y2);
}

} // namespace jwwgaibu
