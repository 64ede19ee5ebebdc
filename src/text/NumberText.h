// The number formats of ToInt, IntStr, ToFloat and FloatStr, over views and
// buffers: the library's own code formats into and parses from buffers it
// already has rather than through a text of its own per number, and the
// public functions are these with a text around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jwwgaibu {

// Room for one number of IntStr: "-2147483648" has 11 units.
inline constexpr size_t kIntRoom = 12;

// Writes IntStr(v) at out, which has room for kIntRoom code units, and
// returns the end of what it wrote.
char16_t* FormatInt(int32_t v, char16_t* out);

// ToInt(s) without the text.
int32_t ParseInt(std::u16string_view s);
// Whether s is a whole integer by ToInt's grammar within 32 bits; value is
// set when it is and left as it was when not.
bool TryParseInt(std::u16string_view s, int32_t& value);

// Room for one number of FloatStr: "-1.23456789012345E-308" has 22 units.
inline constexpr size_t kFloatRoom = 24;

// Writes FloatStr(v) at out, which has room for kFloatRoom code units, and
// returns the end of what it wrote; the units past the end, within the
// room, may be overwritten. Does not allocate. Values exact at four
// decimals are written from that integer, others in the fixed notation's
// range in exact integer arithmetic, the rest by FormatFloatExact.
char16_t* FormatFloat(double v, char16_t* out);

// FormatFloat with the digits of every value from to_chars, which rounds the
// exact value: the slow route of the scientific range, and the oracle of the
// fast one in the tests.
char16_t* FormatFloatExact(double v, char16_t* out);

// FormatInt and FormatFloat into bytes (the command buffer's text), with
// the same room and the same digits; FormatFloat may write past its end
// within the room.
char* FormatInt(int32_t v, char* out);
char* FormatFloat(double v, char* out);

// ToFloat(s) without the text.
double ParseFloat(std::u16string_view s);
// Whether s is a whole number by ToFloat's grammar within the range of
// double; value is set when it is and left as it was when not.
bool TryParseFloat(std::u16string_view s, double& value);

} // namespace jwwgaibu
