#include "Frame.h"

#include <algorithm>
#include <cmath>

namespace jwwpreview {

namespace {

// The drawing's height on the page in pixels.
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
    const double half = std::max(0.5 * box.x1 - 0.5 * box.x0, 0.5 * box.y1 - 0.5 * box.y0);
    const double size = half > 0.0 ? 2.0 * half : kPointSize;
    TFrame f;
    f.own_ = farthest <= kOwnFarthest && size >= kOwnSmallest && farthest <= kOwnFarPerSize * size;
    // Otherwise the box is measured from its lower corner and scaled by a
    // power of two to a size near 1, so that no step below overflows or
    // loses its precision, whatever the drawing's size and place.
    if (!f.own_) {
        f.bx_ = box.x0;
        f.by_ = box.y0;
        if (half > 0.0)
            f.unitsExponent = std::ilogb(half) + 1;
    }
    const double x0 = f.Scaled(box.x0, f.bx_), x1 = f.Scaled(box.x1, f.bx_);
    const double y0 = f.Scaled(box.y0, f.by_), y1 = f.Scaled(box.y1, f.by_);
    const double w = x1 - x0;
    const double h = y1 - y0;
    double d = std::max(w, h);
    if (!(d > 0.0))
        d = kPointSize;
    const double m = d * kMarginShare;
    // y is negated when written: the top of the drawing is its largest y.
    double vx = x0 - m;
    double vy = -(y1 + m);
    const double fw = w + 2.0 * m;
    const double fh = h + 2.0 * m;
    const double scale = std::min(kPageWidth / fw, kMaxHeight / fh);
    f.height = std::ceil(std::max(fh * scale, kMinHeight));
    // Widen the box to the page's proportions, the drawing in the middle.
    const double vw = kPageWidth / scale;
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
        f.vw = kPageWidth;
        f.vh = f.height;
        f.ox_ = vx;
        f.oy_ = -vy;
        f.scale_ = scale;
    }
    return f;
}

double TFrame::Scaled(double v, double base) const
{
    // Halves: the difference of two finite numbers may overflow, that of
    // their halves cannot.
    return own_ ? v : std::ldexp(0.5 * v - 0.5 * base, 1 - unitsExponent);
}

double TFrame::X(double x) const
{
    return own_ ? x : (Scaled(x, bx_) - ox_) * scale_;
}

double TFrame::Y(double y) const
{
    return own_ ? y : (Scaled(y, by_) - oy_) * scale_;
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
