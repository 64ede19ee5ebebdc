#include "Palette.h"

#include <algorithm>

namespace jwwpreview {

namespace {

constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b)
{
    return r + g * 256 + b * 65536;
}

// The host's pen colours 1..9 on a white sheet.
constexpr std::array<int32_t, 9> kDefaultColours{
    Rgb(0, 192, 192), // 1
    Rgb(0, 0, 0),     // 2
    Rgb(0, 192, 0),   // 3
    Rgb(192, 192, 0), // 4
    Rgb(192, 0, 192), // 5
    Rgb(0, 0, 255),   // 6
    Rgb(0, 128, 128), // 7
    Rgb(255, 0, 128), // 8
    Rgb(255, 128, 255), // 9
};

// Numbers without a colour of their own: a dark grey that shows on white.
constexpr int32_t kUnknownColour = Rgb(64, 64, 64);

// Dash and gap lengths in pixels, by line type 2..9.
constexpr std::array<TDash, 8> kDashes{{
    {8, 4},                // 2 dashed
    {16, 4},               // 3 long dashes
    {2, 3},                // 4 dotted
    {12, 3, 2, 3},         // 5 dash dot
    {20, 4, 4, 4},         // 6 long and short
    {12, 3, 2, 3, 2, 3},   // 7 dash dot dot
    {20, 3, 2, 3, 2, 3},   // 8 long dash dot dot
    {1, 5},                // 9 sparse dots
}};

} // namespace

TPalette::TPalette(const TJGdata& jg, const TPalette* fallback)
{
    // The table is all zero until an "hrgb" record fills it.
    hasTable_ = std::any_of(jg.RGB.begin() + 1, jg.RGB.end(), [](int32_t v) { return v != 0; });
    if (hasTable_)
        table_ = jg.RGB;
    else if (fallback != nullptr)
        *this = *fallback;
}

int32_t TPalette::Pen(int32_t col) const
{
    if (hasTable_ && col >= 1 && col < static_cast<int32_t>(table_.size()))
        return table_[static_cast<size_t>(col)] & 0xFFFFFF;
    if (col >= 1 && col <= static_cast<int32_t>(kDefaultColours.size()))
        return kDefaultColours[static_cast<size_t>(col - 1)];
    return kUnknownColour;
}

int32_t TPalette::Solid(int32_t col, int32_t value) const
{
    return col == 10 ? (value & 0xFFFFFF) : Pen(col);
}

TDash DashPattern(int32_t ltp)
{
    if (ltp < kFirstDashed || ltp > kLastDashed)
        return {};
    return kDashes[static_cast<size_t>(ltp - kFirstDashed)];
}

} // namespace jwwpreview
