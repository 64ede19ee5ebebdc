// The entity lists of the exchange object, named once, and the walk over
// its entities in the order they were read or built, each with its typed
// record: a tool needs no switch over kind codes of its own.
//
//   JwwVisitEntities(jg, [](const auto& rec) { ... });       // every record
//   JwwVisitEntities(jg, [](TJwwKind k, const auto& rec) { ... });
//
// The kind is passed when the callable takes it first; it tells apart the
// kinds that share a record type ("sc" and "se" solids, TJwwEntSldC; "so" and
// "sg", TJwwEntSldD). A class with one operator() per record type works too,
// or one per kind, taking TJwwKindTag<kJwwSolidE> and the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "JwwGaibu.h"

// One list of the object: its kind code (0 for the order list EntNo), the
// type of its records, the list and its count, as members of TJGdata.
template <int32_t Kind, typename Record, std::vector<Record> TJGdata::*List, int32_t TJGdata::*Count>
struct TJwwEntityList {
    static constexpr int32_t kind = Kind;
    using record_type = Record;
    static constexpr std::vector<Record> TJGdata::*list = List;
    static constexpr int32_t TJGdata::*count = Count;
};

// Every entity list: the order list, then one per kind code in the order of
// the codes (element k holds kind k). Whatever walks the lists walks this.
using TJwwEntityLists = std::tuple<
    TJwwEntityList<0, TJwwEntNo, &TJGdata::EntNo, &TJGdata::EntN>,
    TJwwEntityList<kJwwLine, TJwwEntLine, &TJGdata::EntLine, &TJGdata::EntLineN>,
    TJwwEntityList<kJwwCircle, TJwwEntCircle, &TJGdata::EntCirc, &TJGdata::EntCircN>,
    TJwwEntityList<kJwwArc, TJwwEntArc, &TJGdata::EntArc, &TJGdata::EntArcN>,
    TJwwEntityList<kJwwText, TJwwEntText, &TJGdata::EntText, &TJGdata::EntTextN>,
    TJwwEntityList<kJwwPoint, TJwwEntPnt, &TJGdata::EntPnt, &TJGdata::EntPntN>,
    TJwwEntityList<kJwwMark, TJwwEntMark, &TJGdata::EntMark, &TJGdata::EntMarkN>,
    TJwwEntityList<kJwwDim, TJwwEntDim, &TJGdata::EntDim, &TJGdata::EntDimN>,
    TJwwEntityList<kJwwBlock, TJwwEntBlk, &TJGdata::EntBlk, &TJGdata::EntBlkN>,
    TJwwEntityList<kJwwSolid2, TJwwEntSld2, &TJGdata::EntSld2, &TJGdata::EntSld2N>,
    TJwwEntityList<kJwwSolid3, TJwwEntSld3, &TJGdata::EntSld3, &TJGdata::EntSld3N>,
    TJwwEntityList<kJwwSolid4, TJwwEntSld4, &TJGdata::EntSld4, &TJGdata::EntSld4N>,
    TJwwEntityList<kJwwSolidC, TJwwEntSldC, &TJGdata::EntSldC, &TJGdata::EntSldCN>,
    TJwwEntityList<kJwwSolidE, TJwwEntSldC, &TJGdata::EntSldE, &TJGdata::EntSldEN>,
    TJwwEntityList<kJwwSolidO, TJwwEntSldD, &TJGdata::EntSldO, &TJGdata::EntSldON>,
    TJwwEntityList<kJwwSolidG, TJwwEntSldD, &TJGdata::EntSldG, &TJGdata::EntSldGN>>;

inline constexpr size_t kJwwEntityListCount = std::tuple_size_v<TJwwEntityLists>;
static_assert(kJwwEntityListCount == kJwwSolidG + 1, "the order list and one list per kind code");

// The list of kind code Kind.
template <int32_t Kind>
using TJwwListOfKind = std::tuple_element_t<static_cast<size_t>(Kind), TJwwEntityLists>;

// Calls f(L{}) for every list L of TJwwEntityLists, in order: with
// d.*L::list and d.*L::count the list and its count of an object d.
template <typename F>
constexpr void JwwForEachList(F&& f)
{
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f(std::tuple_element_t<I, TJwwEntityLists>{}), ...);
    }(std::make_index_sequence<kJwwEntityListCount>{});
}

// A kind code known when compiling; it converts to TJwwKind.
template <TJwwKind K>
struct TJwwKindTag {
    static constexpr TJwwKind kind = K;
    constexpr operator TJwwKind() const { return K; }
};

namespace jwwgaibu::visit_detail {

// Record e.no of list L, passed to v; false when the list's count names no
// such record (a caller may have edited the public lists by hand).
template <typename L, typename D, typename V>
bool VisitIn(D& jg, int32_t no, V& v)
{
    auto& list = jg.*L::list;
    const int32_t count = jg.*L::count;
    if (no < 0 || no >= count || static_cast<size_t>(no) >= list.size())
        return false;
    auto& rec = list[static_cast<size_t>(no)];
    using Tag = TJwwKindTag<static_cast<TJwwKind>(L::kind)>;
    if constexpr (std::is_invocable_v<V&, Tag, decltype(rec)>)
        v(Tag{}, rec);
    else
        v(rec);
    return true;
}

template <typename D, typename V>
using TVisitIn = bool (*)(D&, int32_t, V&);

template <size_t I, typename D, typename V>
constexpr TVisitIn<D, V> VisitorOf()
{
    if constexpr (I == 0)
        return nullptr;
    else
        return &VisitIn<std::tuple_element_t<I, TJwwEntityLists>, D, V>;
}

// The visit of each kind code, nullptr for code 0.
template <typename D, typename V>
inline constexpr auto kVisitors = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<TVisitIn<D, V>, sizeof...(I)>{VisitorOf<I, D, V>()...};
}(std::make_index_sequence<kJwwEntityListCount>{});

template <typename D>
concept ExchangeObject = std::is_same_v<std::remove_const_t<D>, TJGdata>;

} // namespace jwwgaibu::visit_detail

// Calls v with the record that the order-list entry e names (see the top of
// this file for the forms of v); records of a non-const object may be
// changed. Returns false, v not called, when e names no record: a kind code
// outside 1 .. 15 or an index outside its list's count.
template <jwwgaibu::visit_detail::ExchangeObject D, typename V>
bool JwwVisitEntity(D& jg, const TJwwEntNo& e, V&& v)
{
    using Fn = jwwgaibu::visit_detail::TVisitIn<D, std::remove_reference_t<V>>;
    constexpr const auto& visitors = jwwgaibu::visit_detail::kVisitors<D, std::remove_reference_t<V>>;
    if (e.yn <= 0 || static_cast<size_t>(e.yn) >= visitors.size())
        return false;
    const Fn visit = visitors[static_cast<size_t>(e.yn)];
    return visit(jg, e.no, v);
}

// Calls v for every entity of jg in the order of EntNo (its first EntN
// entries, clamped to the list), each with its record; entries that name no
// record are passed over.
template <jwwgaibu::visit_detail::ExchangeObject D, typename V>
void JwwVisitEntities(D& jg, V&& v)
{
    const size_t n = jg.Entities().size();
    for (size_t i = 0; i < n; ++i)
        JwwVisitEntity(jg, jg.EntNo[i], v);
}
