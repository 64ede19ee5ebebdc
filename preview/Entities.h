// Draws the entities of an exchange object as SVG elements, one element (or
// one group) per entity, in the picture's frame with y negated.
#pragma once

#include <cstdint>

#include "JwwGaibu.h"
#include "Frame.h"
#include "Palette.h"
#include "SvgOut.h"

namespace jwwpreview {

// Sizes of the drawing's own marks, in pixels of the picture.
struct TMarkSizes {
    double point = 2.0;   // radius of a point
    double mark = 5.0;    // half size of a mark at scale 1
    double block = 4.0;   // half size of a block's insertion mark
    double label = 10.0;  // height of a block's name
};

// Writes every entity of jg in the order it was read, in the frame's
// coordinates. Returns the number of entities left out because a
// number they need is not finite.
int64_t DrawEntities(TSvgOut& out, const TJGdata& jg, const TPalette& palette, const TFrame& frame);

// The line widths that DrawEntities gives a class of its own: 1..kMaxWidth.
constexpr int32_t kMaxWidth = 99;

} // namespace jwwpreview
