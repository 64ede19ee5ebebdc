// Where the drawing goes on the page, and the numbers its points are written
// as. An ordinary drawing keeps its own coordinates (y negated), so that the
// SVG shows the file's numbers; one too small, too large or too far from the
// origin for short numbers is written in pixels of the page instead.
#pragma once

#include "Extent.h"
#include "SvgOut.h"

namespace jwwpreview {

// The page's width in pixels.
constexpr double kPageWidth = 960.0;

class TFrame {
public:
    // The frame of the box e, with a margin, widened to the page's width;
    // an empty box gives a frame around (0, 0)..(100, 100).
    static TFrame Fit(const TExtent& e);

    // The drawing's viewBox, in frame units, y down.
    double vx = 0.0, vy = 0.0, vw = 0.0, vh = 0.0;
    // The drawing's height on the page in pixels: at least the minimum.
    double height = 0.0;
    // Frame units per pixel.
    double step = 1.0;

    // A drawing coordinate in the frame, y still up: negate y to write it.
    double X(double x) const;
    double Y(double y) const;
    // A length of the drawing in frame units.
    double Len(double l) const;
    // A frame number: in the drawing's own coordinates a number of the file
    // keeps its shortest text; pixels are rounded like computed numbers.
    void Write(TSvgOut& out, double v) const;

    // Drawing units per pixel are unitsMantissa * 2^unitsExponent, so that a
    // drawing of any size has a finite, nonzero figure.
    double unitsMantissa = 1.0;
    int unitsExponent = 0;

private:
    // A drawing coordinate measured from base in units of 2^unitsExponent.
    double Scaled(double v, double base) const;

    bool own_ = true;
    // In pixels: (Scaled(v, base) - origin) * scale.
    double bx_ = 0.0, by_ = 0.0;
    double ox_ = 0.0, oy_ = 0.0, scale_ = 1.0;
};

} // namespace jwwpreview
