// What the fuzz targets share: a check that stops the run with a message,
// and the conversion of raw bytes into texts that reach the interesting
// code units.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

// Stops the run when cond is false; libFuzzer keeps the input as a crash.
inline void Require(bool cond, const char* what)
{
    if (cond)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// One code unit per byte: ASCII as it stands; 80..EF the full-width and
// half-width forms U+FF00..U+FF6F (full-width digits, signs, katakana);
// F0..FF a few units that look like blanks, signs, digits or separators.
inline std::u16string Widen(std::string_view bytes)
{
    constexpr char16_t kOdd[16] = {0x3000, 0x00A0, 0x0660, 0x2212, 0xFE63, 0xD800, 0xDC00, 0x0130,
                                   0xFFFD, 0x2007, 0x066B, 0x00B7, 0x0000, 0x0085, 0x2028, 0xFEFF};
    std::u16string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += static_cast<char16_t>(b);
        else if (b < 0xF0)
            out += static_cast<char16_t>(0xFF00 + (b - 0x80));
        else
            out += kOdd[b - 0xF0];
    }
    return out;
}

// UTF-16 code units as a string of bytes, for messages.
inline std::string Narrow(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace fuzzcheck
