/*
 * Grows a box by the library's entity extent, then by each flagged indicated point.
 */
#include "Extent.h"

namespace jwwpreview {

void AddExtent(const TJGdata& jg, TExtent& e)
{
    e.Add(JwwSelectionExtent(jg));
    for (size_t i = 1; i < jg.IPoints.size(); ++i)
        if (jg.IPoints[i].flg)
            e.Add(jg.IPoints[i].x, jg.IPoints[i].y);
}

} // namespace jwwpreview
