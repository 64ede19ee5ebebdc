// The entities of an exchange object in the order they were read, each with
// its kind: the one walk that the extent, the counts and the drawing share.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"

namespace jwwpreview {

// The kind codes of the entity order list.
enum class TKind : int32_t {
    Line = 1, Circle, Arc, Text, Point, Mark, Dim, Block,
    Solid2, Solid3, Solid4, SolidC, SolidE, SolidO, SolidG
};
constexpr size_t kKindCount = 15;

// The kind's name: the class of its elements in the picture.
constexpr std::array<std::string_view, kKindCount + 1> kKindNames{
    "", "line", "circle", "arc", "text", "point", "mark", "dim", "block",
    "solid2", "solid3", "solid4", "solidc", "solide", "solido", "solidg"};

constexpr std::string_view KindName(TKind k)
{
    return kKindNames[static_cast<size_t>(k)];
}

// The scale of a layer group: texts are sized on paper and drawn that many
// times larger. 1 where the group or its scale is out of range.
inline double GroupScale(const TJGdata& jg, int32_t lgrp)
{
    if (lgrp < 0 || static_cast<size_t>(lgrp) >= jg.LGrpScale.size())
        return 1.0;
    const double s = jg.LGrpScale[static_cast<size_t>(lgrp)];
    return s > 0.0 && s < std::numeric_limits<double>::infinity() ? s : 1.0;
}

namespace preview_detail {

// Clamps a public count to its list, whatever a caller stored.
template <class T>
size_t Valid(int32_t n, const std::vector<T>& list)
{
    return std::min(static_cast<size_t>(std::max(n, 0)), list.size());
}

template <class T, class V>
void VisitOne(TKind k, const std::vector<T>& list, int32_t n, int32_t no, V& v)
{
    if (no >= 0 && static_cast<size_t>(no) < Valid(n, list))
        v(k, list[static_cast<size_t>(no)]);
}

} // namespace preview_detail

// Calls v(kind, record) for every entity of jg in the order of EntNo; an
// entry that names no element is passed over.
template <class V>
void WalkEntities(const TJGdata& jg, V& v)
{
    using preview_detail::VisitOne;
    const size_t n = preview_detail::Valid(jg.EntN, jg.EntNo);
    for (size_t i = 0; i < n; ++i) {
        const TJwwEntNo& e = jg.EntNo[i];
        const auto k = static_cast<TKind>(e.yn);
        switch (k) {
        case TKind::Line: VisitOne(k, jg.EntLine, jg.EntLineN, e.no, v); break;
        case TKind::Circle: VisitOne(k, jg.EntCirc, jg.EntCircN, e.no, v); break;
        case TKind::Arc: VisitOne(k, jg.EntArc, jg.EntArcN, e.no, v); break;
        case TKind::Text: VisitOne(k, jg.EntText, jg.EntTextN, e.no, v); break;
        case TKind::Point: VisitOne(k, jg.EntPnt, jg.EntPntN, e.no, v); break;
        case TKind::Mark: VisitOne(k, jg.EntMark, jg.EntMarkN, e.no, v); break;
        case TKind::Dim: VisitOne(k, jg.EntDim, jg.EntDimN, e.no, v); break;
        case TKind::Block: VisitOne(k, jg.EntBlk, jg.EntBlkN, e.no, v); break;
        case TKind::Solid2: VisitOne(k, jg.EntSld2, jg.EntSld2N, e.no, v); break;
        case TKind::Solid3: VisitOne(k, jg.EntSld3, jg.EntSld3N, e.no, v); break;
        case TKind::Solid4: VisitOne(k, jg.EntSld4, jg.EntSld4N, e.no, v); break;
        case TKind::SolidC: VisitOne(k, jg.EntSldC, jg.EntSldCN, e.no, v); break;
        case TKind::SolidE: VisitOne(k, jg.EntSldE, jg.EntSldEN, e.no, v); break;
        case TKind::SolidO: VisitOne(k, jg.EntSldO, jg.EntSldON, e.no, v); break;
        case TKind::SolidG: VisitOne(k, jg.EntSldG, jg.EntSldGN, e.no, v); break;
        default: break;
        }
    }
}

} // namespace jwwpreview
