// Common helpers of the exchange library: conversions between text and
// numbers, 0-based text slicing, character classes, file and key helpers,
// colour packing. Texts are UTF-16; positions and lengths count code units.
// None of these functions throws for bad input; each has a fixed fall-back.
#pragma once

#include <cstdint>
#include <string>

// Integer value of the whole text: optional blanks (U+0020), an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Anything else, or a value outside 32 bits, gives 0. Hexadecimal 80000000 to
// FFFFFFFF wrap to negative values. Locale-independent.
int32_t ToInt(const std::u16string& s);

// Whether the whole text is an integer by ToInt's grammar within 32 bits,
// so that "0" and "abc" can be told apart; when it is, v becomes its value
// (what ToInt gives), else v is left as it was.
bool TryToInt(const std::u16string& s, int32_t& v);

// Decimal text of the value, "-" for negative values, no grouping.
std::u16string IntStr(int32_t v);

// Numeric value of the whole text: optional blanks, an optional sign, digits
// with an optional full stop and optional exponent. The full stop is the only
// decimal separator. Anything else, and values outside the range of double,
// give 0. Locale-independent.
double ToFloat(const std::u16string& s);

// Whether the whole text is a number by ToFloat's grammar (a lone full stop
// is zero there) and within the range of double; when it is, v becomes its
// value (what ToFloat gives), else v is left as it was. A value beyond the
// largest double, or below its least subnormal but not zero, is no number.
bool TryToFloat(const std::u16string& s, double& v);

// General format with 15 significant digits, rounded half up, except that a
// value next to the largest double is never rounded past the range; the
// decimal separator is always the full stop. "0" for zero, "INF", "-INF",
// "NAN" for the special values.
std::u16string FloatStr(double v);

// Fixed notation with exactly decimals digits after the full stop (0..15;
// fewer are taken as 0, more as 15), rounded half up from the exact value,
// no exponent, "-" only when the rounded value is not zero; "INF", "-INF",
// "NAN" for the special values. FixedStr(2.345, 2) is "2.35" only if 2.345
// is at least 2.345 exactly as a double: 2.345 is held as 2.34499..., "2.34".
std::u16string FixedStr(double v, int32_t decimals);

// Distance between (x1, y1) and (x2, y2).
double Distance2P(double x1, double y1, double x2, double y2);

// The text of a dimension from (x1, y1) to (x2, y2) with the given number of
// decimals: FixedStr of its length. S_Dim given a blank text writes the
// length with up to ten decimals instead.
std::u16string DimText(double x1, double y1, double x2, double y2, int32_t decimals);

// Number of UTF-16 code units.
int32_t StrLen(const std::u16string& s);

// The code unit at 0-based index i as a text of length 1; empty text when i is
// outside the text.
std::u16string CharAt(const std::u16string& s, int32_t i);

// 0-based position of the first occurrence of sub in s; -1 when there is none
// or when either text is empty.
int32_t IndexOfStr(const std::u16string& sub, const std::u16string& s);

// The text from 0-based index i to its end (the whole text for i <= 0).
std::u16string SubStrFrom(const std::u16string& s, int32_t i);

// Up to n code units from 0-based index i (a negative i counts as 0).
std::u16string SubStr(const std::u16string& s, int32_t i, int32_t n);

// The text without U+0020, U+3000 and code units below U+0020.
std::u16string StripBlanks(const std::u16string& s);

// True for one printable ASCII character (U+0020..U+007E) or one half-width
// katakana form (U+FF61..U+FF9F), compared as texts; false for the empty text.
bool IsHankaku(const std::u16string& s);

// 1 when the first code unit is a high surrogate, 2 for a low surrogate, else
// 0 (also for the empty text).
int32_t SurrogateKind(const std::u16string& s);

// True when a file, not a folder, exists under the name; false for "".
bool FileExistsSafe(const std::u16string& fn);

// Deletes the file; false for "" or when the deletion fails. Never throws.
bool DeleteFileSafe(const std::u16string& fn);

// True while the Escape key is held down. On Windows this is the real
// asynchronous key state; elsewhere no key is ever down. A test may replace
// the source of the key state with SetEscKeySource.
bool EscPressed();

// Source of the Escape key state; nullptr restores the platform's own.
using TEscKeySource = bool (*)();
void SetEscKeySource(TEscKeySource source);

// r + g * 256 + b * 65536, the layout of a Windows colour value. Not clamped.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);
