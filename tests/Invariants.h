// The invariants of the entity lists that hold after any reading or building:
// EntN is the sum of the fifteen counts, every count fits its list, and the
// order list names every element exactly once, each kind in list order;
// and a walk over the numbers of one entity's record.
// Free of GoogleTest, so that fuzz targets can use it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "exchange/EntityKinds.h"

namespace testutil {

// The first broken invariant, in words; empty when they all hold.
inline std::string EntityInvariantFault(const TJGdata& d)
{
    struct TList {
        const char* name;
        int32_t count;
        size_t length;
    };
    auto list = [](const char* name, int32_t count, const auto& v) {
        return TList{name, count, v.size()};
    };
    // Index = kind code.
    const std::array<TList, 16> lists = {
        TList{"none", 0, 0},
        list("EntLine", d.EntLineN, d.EntLine),
        list("EntCirc", d.EntCircN, d.EntCirc),
        list("EntArc", d.EntArcN, d.EntArc),
        list("EntText", d.EntTextN, d.EntText),
        list("EntPnt", d.EntPntN, d.EntPnt),
        list("EntMark", d.EntMarkN, d.EntMark),
        list("EntDim", d.EntDimN, d.EntDim),
        list("EntBlk", d.EntBlkN, d.EntBlk),
        list("EntSld2", d.EntSld2N, d.EntSld2),
        list("EntSld3", d.EntSld3N, d.EntSld3),
        list("EntSld4", d.EntSld4N, d.EntSld4),
        list("EntSldC", d.EntSldCN, d.EntSldC),
        list("EntSldE", d.EntSldEN, d.EntSldE),
        list("EntSldO", d.EntSldON, d.EntSldO),
        list("EntSldG", d.EntSldGN, d.EntSldG),
    };

    int64_t sum = 0;
    for (size_t k = 1; k < lists.size(); ++k) {
        const TList& l = lists[k];
        if (l.count < 0 || static_cast<size_t>(l.count) > l.length)
            return std::string(l.name) + " count " + std::to_string(l.count) +
                   " does not fit its length " + std::to_string(l.length);
        sum += l.count;
    }
    if (d.EntN < 0 || static_cast<size_t>(d.EntN) > d.EntNo.size())
        return "EntN " + std::to_string(d.EntN) + " does not fit EntNo's length " +
               std::to_string(d.EntNo.size());
    if (sum != d.EntN)
        return "EntN " + std::to_string(d.EntN) + " but the counts sum to " + std::to_string(sum);

    std::array<int32_t, 16> next{};
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        const std::string at = "EntNo[" + std::to_string(i) + "] = (" + std::to_string(e.yn) +
                               ", " + std::to_string(e.no) + ")";
        if (e.yn < kJwwLine || e.yn > kJwwSolidG)
            return at + ": no kind code";
        const TList& l = lists[static_cast<size_t>(e.yn)];
        if (e.no < 0 || e.no >= l.count)
            return at + ": " + l.name + " has " + std::to_string(l.count) + " elements";
        if (e.no != next[static_cast<size_t>(e.yn)])
            return at + ": expected index " + std::to_string(next[static_cast<size_t>(e.yn)]) +
                   " of " + l.name;
        ++next[static_cast<size_t>(e.yn)];
    }
    // With the sum equal to EntN, every element of every list is now named once.
    return {};
}

// Calls f(v) for every real number of the record e names, in the file's
// order (a dimension's line, then its text).
template <typename F>
void ForEachNumber(const TJGdata& d, const TJwwEntNo& e, F&& f)
{
    const auto take = [&](const auto&, const auto& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, double>)
            f(v);
    };
    JwwVisitEntity(d, e, [&]<TJwwKind K>(TJwwKindTag<K>, const auto& rec) {
        if constexpr (K == kJwwDim) {
            jwwgaibu::ForEachField<jwwgaibu::kLine>(rec.lin, take);
            jwwgaibu::ForEachField<jwwgaibu::kText>(rec.txt, take);
        } else {
            jwwgaibu::ForEachField<jwwgaibu::kKind<K>>(rec, take);
        }
    });
}

} // namespace testutil
