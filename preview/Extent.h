// The extent of what a picture draws: the box around its entities and
// indicated points, in drawing coordinates.
#pragma once

#include <limits>

#include "JwwGaibu.h"

namespace jwwpreview {

struct TExtent {
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = std::numeric_limits<double>::infinity();
    double x1 = -std::numeric_limits<double>::infinity();
    double y1 = -std::numeric_limits<double>::infinity();

    // Non-finite points are left out.
    void Add(double x, double y);
    // The box of half size (hx, hy) around (x, y).
    void AddBox(double x, double y, double hx, double hy);
    bool Empty() const { return x0 > x1; }
};

// Adds every entity of jg and its indicated points.
void AddExtent(const TJGdata& jg, TExtent& e);

} // namespace jwwpreview
