// Angles in degrees as the file gives them, exact at the multiples of 90 so
// that axis-parallel shapes stay exact, and the points and extremes of
// tilted, flattened circles: what the extents and the transforms share.
#pragma once

#include <cmath>
#include <numbers>

#include "JwwGeometry.h"

namespace jwwgaibu {

inline TJwwPoint CosSinDeg(double deg)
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

// The angle of (dx, dy) in degrees, -180..180, exact along the axes; 0 for
// the zero vector.
inline double AngleDeg(double dx, double dy)
{
    if (dy == 0.0)
        return dx < 0.0 ? 180.0 : 0.0;
    if (dx == 0.0)
        return dy > 0.0 ? 90.0 : -90.0;
    return std::atan2(dy, dx) * (180.0 / std::numbers::pi);
}

// An arc's sweep from start to end, counter-clockwise: 0 < sweep <= 360;
// equal angles, or a whole turn apart, give the whole ellipse.
inline double SweepDeg(double start, double end)
{
    double s = std::fmod(end - start, 360.0);
    if (!(s > 0.0))
        s += 360.0;
    return s;
}

// An ellipse of the drawing model: centre, radius along its tilted axis,
// flatness (the other semi-axis is r * flat) and tilt in degrees.
struct TEllipse {
    double cx = 0.0, cy = 0.0, r = 0.0, flat = 1.0, tilt = 0.0;

    // The point at angle t (degrees) of the circle before flattening and
    // tilting.
    TJwwPoint At(double t) const
    {
        const TJwwPoint p = CosSinDeg(t);
        const TJwwPoint k = CosSinDeg(tilt);
        const double u = r * p.x;
        const double v = r * flat * p.y;
        return {cx + u * k.x - v * k.y, cy + u * k.y + v * k.x};
    }

    // The angles (degrees) where x, then y, is extreme; each also + 180.
    double XExtreme() const
    {
        const TJwwPoint k = CosSinDeg(tilt);
        return AngleDeg(k.x, -flat * k.y);
    }
    double YExtreme() const
    {
        const TJwwPoint k = CosSinDeg(tilt);
        return AngleDeg(k.y, flat * k.x);
    }
};

// Whether angle t lies on the sweep from start over sweep degrees (negative:
// clockwise); a sweep of a whole turn or more holds every angle.
inline bool OnSweep(double t, double start, double sweep)
{
    if (std::fabs(sweep) >= 360.0)
        return true;
    double d = std::fmod(sweep >= 0.0 ? t - start : start - t, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d <= std::fabs(sweep);
}

// Adds the arc of e from start over sweep degrees to b: its ends and the
// extremes on it.
inline void AddArc(TJwwBox& b, const TEllipse& e, double start, double sweep)
{
    const TJwwPoint p0 = e.At(start);
    const TJwwPoint p1 = e.At(start + sweep);
    b.Add(p0.x, p0.y);
    b.Add(p1.x, p1.y);
    for (double t : {e.XExtreme(), e.YExtreme()}) {
        for (double u : {t, t + 180.0}) {
            if (OnSweep(u, start, sweep)) {
                const TJwwPoint p = e.At(u);
                b.Add(p.x, p.y);
            }
        }
    }
}

} // namespace jwwgaibu
