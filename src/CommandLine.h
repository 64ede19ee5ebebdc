// How a command line of the exchange file is put together: numbers joined by
// single blanks after a key, texts kept to one line, and the tests that drop
// a shape: degenerate below the tolerance, or not a finite number.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "MyFunc.h"
#include "NumberText.h"

namespace jwwgaibu {

// Coinciding points and zero sizes of the shape commands.
inline constexpr double kTolerance = 1e-10;

// Room for one number and its blank.
inline constexpr size_t kNumberRoom = kFloatRoom + 1;

// key, then the values through FloatStr joined by single blanks, no blank
// after the last, then tail as it stands. The line is put together in place
// and returned at its exact length: the command buffer keeps every line, so
// spare room would stay with it.
inline std::u16string NumberLine(std::u16string_view key, std::initializer_list<double> values,
                                 std::u16string_view tail = {})
{
    std::array<char16_t, 16 + 8 * kNumberRoom + 16> buf;
    if (key.size() + values.size() * kNumberRoom + tail.size() > buf.size()) {
        std::u16string line(key);
        for (double v : values) {
            if (line.size() > key.size())
                line += u' ';
            line += FloatStr(v);
        }
        line += tail;
        return line;
    }
    char16_t* p = std::copy(key.begin(), key.end(), buf.data());
    bool first = true;
    for (double v : values) {
        if (!first)
            *p++ = u' ';
        first = false;
        p = FormatFloat(v, p);
    }
    p = std::copy(tail.begin(), tail.end(), p);
    return std::u16string(buf.data(), p);
}

// As NumberLine, with a blank and the integer code in decimal after the values.
inline std::u16string NumberLine(std::u16string_view key, std::initializer_list<double> values, int32_t code)
{
    std::array<char16_t, 12> tail;
    tail[0] = u' ';
    std::array<char, 11> digits;
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), code);
    (void)ec; // eleven characters hold every 32-bit value
    char16_t* p = tail.data() + 1;
    for (const char* d = digits.data(); d != end; ++d)
        *p++ = static_cast<char16_t>(*d);
    return NumberLine(key, values, std::u16string_view(tail.data(), static_cast<size_t>(p - tail.data())));
}

// Every value is a finite number: the host cannot read "INF" or "NAN" as
// one, so a command given any other writes nothing.
inline bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A text as one line of the file: a CR or LF inside it would end the command
// and make the rest a record of its own, so each is written as a blank.
inline std::u16string OneLine(std::u16string_view text)
{
    std::u16string line(text);
    std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    return line;
}

// Both coordinates differ by less than the tolerance.
inline bool Coincide(double x1, double y1, double x2, double y2)
{
    return std::fabs(x2 - x1) < kTolerance && std::fabs(y2 - y1) < kTolerance;
}

} // namespace jwwgaibu
