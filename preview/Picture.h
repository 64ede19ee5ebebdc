// The whole preview picture: the drawing fitted into the page with a
// margin, y up, a title line with the counts by kind, the indicated points
// and a scale bar.
#pragma once

#include <string>

#include "JwwGaibu.h"
#include "SvgOut.h"

namespace jwwpreview {

// One exchange object and the name of the file it was read from.
struct TSource {
    const TJGdata& jg;
    std::u16string fileName;
};

// Writes the picture of before; with after, before is drawn faint and
// after on top in full colour.
void WritePicture(TSvgOut& out, const TSource& before, const TSource* after);

} // namespace jwwpreview
