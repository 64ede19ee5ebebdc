// Colours and line types of the preview: the host's colour numbers to colour
// values, its line-type numbers to dash patterns.
#pragma once

#include <array>
#include <cstdint>

#include "JwwGaibu.h"

namespace jwwpreview {

// Colour values are laid out as r + g * 256 + b * 65536, as in the file.
class TPalette {
public:
    // The colour table of the file where it has one ("hrgb"), else that of
    // fallback, else the default colours of the numbers 1..9.
    explicit TPalette(const TJGdata& jg, const TPalette* fallback = nullptr);

    // The colour of the colour number col.
    int32_t Pen(int32_t col) const;
    // The colour of a solid: its own value under colour 10, else as Pen.
    int32_t Solid(int32_t col, int32_t value) const;

private:
    std::array<int32_t, 357> table_{};
    bool hasTable_ = false;
};

// The dash pattern of a line type in pixels, ending at the first 0; empty
// (first entry 0) for a solid line. Line types outside 2..9 are solid.
using TDash = std::array<double, 7>;
TDash DashPattern(int32_t ltp);

// The first and last line type with a dash pattern.
constexpr int32_t kFirstDashed = 2;
constexpr int32_t kLastDashed = 9;

} // namespace jwwpreview
