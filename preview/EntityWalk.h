// The entities of an exchange object in the order they were read, each with
// its kind: the one walk that the extent, the counts and the drawing share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "JwwGeometry.h"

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
    return JwwGroupScale(jg, lgrp);
}

// Calls v(kind, record) for every entity of jg in the order of EntNo; an
// entry that names no element is passed over.
template <class V>
void WalkEntities(const TJGdata& jg, V& v)
{
    JwwVisitEntities(jg, [&v](TJwwKind k, const auto& rec) { v(static_cast<TKind>(k), rec); });
}

} // namespace jwwpreview
