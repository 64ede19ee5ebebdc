// The extent of what a picture draws: the box around its entities (the
// library's extents) and indicated points, in drawing coordinates.
#pragma once

#include "JwwGaibu.h"
#include "JwwGeometry.h"

namespace jwwpreview {

using TExtent = TJwwBox;

// Adds every entity of jg and its indicated points.
void AddExtent(const TJGdata& jg, TExtent& e);

} // namespace jwwpreview
