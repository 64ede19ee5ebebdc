// The number formats of FloatStr and ToFloat for the library's own code,
// which formats into and parses from buffers it already has rather than
// through a text of its own per number.
#pragma once

#include <cstddef>
#include <string_view>

namespace jwwgaibu {

// Room for one number of FloatStr: "-1.23456789012345E-308" has 22 units.
inline constexpr size_t kFloatRoom = 24;

// Writes FloatStr(v) at out, which has room for kFloatRoom code units, and
// returns the end of what it wrote.
char16_t* FormatFloat(double v, char16_t* out);

// ToFloat(s) without the text.
double ParseFloat(std::u16string_view s);

} // namespace jwwgaibu
