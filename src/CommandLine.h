// How a command line of the exchange file is put together: numbers joined by
// single blanks after a key, and the tolerance below which a shape is
// degenerate and not written.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "MyFunc.h"

namespace jwwgaibu {

// Coinciding points and zero sizes of the shape commands.
inline constexpr double kTolerance = 1e-10;

// Room for one number and its blank: "-1.23456789012345E-308" has 22 units.
inline constexpr size_t kNumberRoom = 24;

// key, then the values through FloatStr joined by single blanks; no blank
// after the last. The key carries its own blank where the line has one.
// Room for one more number is reserved for callers that append a code.
inline std::u16string NumberLine(std::u16string_view key, std::initializer_list<double> values)
{
    std::u16string line;
    line.reserve(key.size() + (values.size() + 1) * kNumberRoom);
    line += key;
    bool first = true;
    for (double v : values) {
        if (!first)
            line += u' ';
        first = false;
        line += FloatStr(v);
    }
    return line;
}

// Appends a blank and the integer code in decimal.
inline void AppendCode(std::u16string& line, int32_t code)
{
    line += u' ';
    line += IntStr(code);
}

// Both coordinates differ by less than the tolerance.
inline bool Coincide(double x1, double y1, double x2, double y2)
{
    return std::fabs(x2 - x1) < kTolerance && std::fabs(y2 - y1) < kTolerance;
}

} // namespace jwwgaibu
