// Angles in degrees as the file gives them, and points of tilted, flattened
// circles: what the extents, the transforms and the tools share.
#include "JwwGeometry.h"

#include <cmath>
#include <numbers>

TJwwPoint JwwCosSinDeg(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0.0)
        r += 360.0;
    if (r == 0.0)
        return {1.0, 0.0};
    if (r == 90.0)
        return {0.0, 1.0};
    if (r == 180.0)
        return {-1.0, 0.0};
    if (r == 270.0)
        return {0.0, -1.0};
    const double a = r * (std::numbers::pi / 180.0);
    return {std::cos(a), std::sin(a)};
}

double JwwAngleDeg(double dx, double dy)
{
    if (dy == 0.0)
        return dx < 0.0 ? 180.0 : 0.0;
    if (dx == 0.0)
        return dy > 0.0 ? 90.0 : -90.0;
    return std::atan2(dy, dx) * (180.0 / std::numbers::pi);
}

double JwwSweepDeg(double start, double end)
{
    double s = std::fmod(end - start, 360.0);
    if (!(s > 0.0))
        s += 360.0;
    return s;
}

TJwwPoint TJwwEllipse::At(double t) const
{
    const TJwwPoint p = JwwCosSinDeg(t);
    const TJwwPoint k = JwwCosSinDeg(tilt);
    const double u = r * p.x;
    const double v = r * flat * p.y;
    return {cx + u * k.x - v * k.y, cy + u * k.y + v * k.x};
}
