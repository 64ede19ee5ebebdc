// The command buffer's text form: UTF-8 generalised to every sequence of
// UTF-16 code units (WTF-8). A paired surrogate is its character's four
// bytes, a lone surrogate its own three-byte form, so that any UTF-16 text
// goes in and comes back exactly, and an ASCII text is its own bytes. The
// texts read here are the ones written here: decoding trusts the form.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jwwgaibu {

// The most bytes one code unit takes (a lone surrogate, or a unit from
// U+0800 up); a pair takes four for its two units.
inline constexpr size_t kWtf8UnitRoom = 3;

// The bytes of the generalised UTF-8 of s.
size_t Wtf8Size(std::u16string_view s);

// Writes the generalised UTF-8 of s at out (room for Wtf8Size(s) bytes) and
// returns the end.
char* PutWtf8(std::u16string_view s, char* out);

// The generalised UTF-8 of s.
std::string ToWtf8(std::u16string_view s);

// Writes the code units of the generalised UTF-8 bytes at out (room for one
// unit a byte) and returns the end.
char16_t* PutWtf8Units(std::string_view bytes, char16_t* out);

// The code units of the generalised UTF-8 bytes.
std::u16string Wtf8ToUnits(std::string_view bytes);

// How many code units the generalised UTF-8 bytes hold.
size_t Wtf8Units(std::string_view bytes);

// Compares the units of the generalised UTF-8 bytes a with those of b, unit
// by unit, as std::u16string_view compares.
std::strong_ordering CompareWtf8(std::string_view a, std::u16string_view b);
std::strong_ordering CompareWtf8(std::string_view a, std::string_view b);

// Appends the bytes as UTF-8 proper: each lone surrogate as U+FFFD, as the
// UTF-8 of the UTF-16 text would have it.
void AppendWtf8AsUtf8(std::string_view bytes, std::string& out);

// The end of the run of ASCII bytes from p.
const char* SkipAsciiBytes(const char* p, const char* end);

// The code unit or pair of the sequence at p (p < end): its units in
// units[0..count), and the sequence's length in bytes.
struct Wtf8Step {
    char16_t units[2];
    size_t count;
    size_t length;
};
inline Wtf8Step Wtf8StepAt(const unsigned char* p)
{
    const unsigned lead = p[0];
    if (lead < 0x80)
        return {{static_cast<char16_t>(lead), 0}, 1, 1};
    if (lead < 0xE0)
        return {{static_cast<char16_t>((lead & 0x1Fu) << 6 | (p[1] & 0x3Fu)), 0}, 1, 2};
    if (lead < 0xF0)
        return {{static_cast<char16_t>((lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)), 0}, 1, 3};
    const uint32_t cp =
        ((lead & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu)) - 0x10000;
    return {{static_cast<char16_t>(0xD800 + (cp >> 10)), static_cast<char16_t>(0xDC00 + (cp & 0x3FF))}, 2, 4};
}

} // namespace jwwgaibu
