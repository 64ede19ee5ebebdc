#include "Frame.h"

#include <algorithm>
#include <cmath>

namespace jwwpreview {

namespace {

// The page in pixels.
constexpr double kWidth = 960.0;
constexpr double kMaxHeight = 720.0;
constexpr double kMinHeight = 160.0;
constexpr double kMarginShare = 0.05;

// The drawing keeps its own coordinates while they stay short written with
// a hundredth of a pixel: no coordinate beyond this, ...
constexpr double kOwnFarthest = 1e15;
// ... a drawing no smaller than this, ...
constexpr double kOwnSmallest = 1e-9;
// ... and no farther from the origin than this many times its size.
constexpr double kOwnFarPerSize = 1e12;

// The size of a drawing whose points all coincide.
constexpr double kPointSize = 10.0;

} // namespace

TFrame TFrame::Fit(const TExtent& e)
{
    TExtent box = e;
    if (box.Empty())
        box = {0.0, 0.0, 100.0, 100.0};
    const double farthest = std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0), std::fabs(box.y1)});
    // The difference of two finite numbers may overflow, that of their
    // halves cannot.
    const double half = std::max(0.5 * box.x1 - 0.5 * box.x0, 0.5 * box.y1 - 0.5 * box.y0);
    const double size = half > 0.0 ? 2.0 * half : kPointSize;
    TFrame f;
    f.own_ = farthest <= kOwnFarthest && size >= kOwnSmallest && farthest <= kOwnFarPerSize * size;
    // Otherwise the box is scaled by a power of two to a size near 1, so
    // that no step below overflows or loses its precision.
    if (!f.own_) {
        const double scaled = half > 0.0 ? half : std::max(0.5 * kPointSize, farthest / kOwnFarPerSize);
        f.unitsExponent = std::ilogb(scaled) + 1;
    }
    const int ex = -f.unitsExponent;
    const double x0 = std::ldexp(box.x0, ex), x1 = std::ldexp(box.x1, ex);
    const double y0 = std::ldexp(box.y0, ex), y1 = std::ldexp(box.y1, ex);
    const double w = x1 - x0;
    const double h = y1 - y0;
    double d = std::max(w, h);
    if (!(d > 0.0))
        d = f.own_ ? kPointSize : std::ldexp(std::max(kPointSize, farthest / kOwnFarPerSize), ex);
    const double m = d * kMarginShare;
    // y is negated when written: the top of the drawing is its largest y.
    double vx = x0 - m;
    double vy = -(y1 + m);
    const double fw = w + 2.0 * m;
    const double fh = h + 2.0 * m;
    const double scale = std::min(kWidth / fw, kMaxHeight / fh);
    f.height = std::ceil(std::max(fh * scale, kMinHeight));
    // Widen the box to the page's proportions, the drawing in the middle.
    const double vw = kWidth / scale;
    const double vh = f.height / scale;
    vx -= (vw - fw) / 2.0;
    vy -= (vh - fh) / 2.0;
    f.unitsMantissa = 1.0 / scale;
    if (f.own_) {
        f.vx = vx;
        f.vy = vy;
        f.vw = vw;
        f.vh = vh;
        f.step = f.unitsMantissa;
    } else {
        f.vw = kWidth;
        f.vh = f.height;
        f.ox_ = vx;
        f.oy_ = -vy;
        f.scale_ = scale;
    }
    return f;
}

double TFrame::X(double x) const
{
    return own_ ? x : (std::ldexp(x, -unitsExponent) - ox_) * scale_;
}

double TFrame::Y(double y) const
{
    return own_ ? y : (std::ldexp(y, -unitsExponent) - oy_) * scale_;
}

double TFrame::Len(double l) const
{
    return own_ ? l : std::ldexp(l, -unitsExponent) * scale_;
}

void TFrame::Write(TSvgOut& out, double v) const
{
    if (own_)
        out.Num(v);
    else
        out.Fix(v);
}

} // namespace jwwpreview
