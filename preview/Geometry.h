// The plane geometry of the preview: angles in degrees, as the file gives
// them, and points of tilted, flattened circles.
#pragma once

namespace jwwpreview {

struct TPoint {
    double x = 0.0;
    double y = 0.0;
};

// Cosine and sine of an angle in degrees; exact at the multiples of 90, so
// that axis-parallel shapes stay exact.
TPoint CosSinDeg(double deg);

// The angle of the direction (dx, dy) in degrees, -180..180; exact along
// the axes; 0 for the zero vector.
double AngleDeg(double dx, double dy);

// An ellipse: centre, radius along its tilted axis, flatness (the other
// axis is r * flat; negative mirrors it) and tilt in degrees.
struct TEllipse {
    double cx = 0.0, cy = 0.0, r = 0.0, flat = 1.0, tilt = 0.0;

    // The point at the angle t (degrees) of the circle before flattening
    // and tilting.
    TPoint At(double t) const;
    // Half the width and half the height of the box around the whole
    // ellipse.
    TPoint HalfBox() const;
};

// The sweep from start to end, counter-clockwise, in degrees: 0 < sweep <=
// 360; equal angles (or a whole turn apart) give 360.
double SweepDeg(double start, double end);

} // namespace jwwpreview
