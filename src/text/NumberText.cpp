// The number formats of the exchange file: ToInt, IntStr, ToFloat and
// FloatStr over views and buffers, without the locale.

#include "text/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Position of the first code unit that is no blank (U+0020).
size_t SkipBlanks(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return i;
}

// ASCII code units as chars, for std::from_chars. Short texts stay on the
// stack; only unusually long numbers take the heap.
class AsciiBuffer {
public:
    explicit AsciiBuffer(std::u16string_view s)
    {
        char* out = fixed_.data();
        if (s.size() > fixed_.size()) {
            heap_.resize(s.size());
            out = heap_.data();
        }
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<char>(s[i]);
        view_ = std::string_view(out, s.size());
    }
    AsciiBuffer(const AsciiBuffer&) = delete;
    AsciiBuffer& operator=(const AsciiBuffer&) = delete;

    const char* begin() const { return view_.data(); }
    const char* end() const { return view_.data() + view_.size(); }

private:
    std::array<char, 128> fixed_{};
    std::string heap_;
    std::string_view view_;
};

// The exact powers of ten of a double, 10^0 to 10^22.
constexpr int kExactPower = 22;
constexpr std::array<double, kExactPower + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
// The largest mantissa below which every integer is an exact double.
constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

// A positive finite value rounded to 15 significant digits: the digits
// without trailing zeros, and the decimal exponent of the first one.
struct Digits15 {
    std::array<char16_t, 15> digits{};
    int count = 0;
    int exp10 = 0;
};

// The first count significant digits of a by to_chars, which rounds the
// exact value (d.ddd...e[+-]xx), into out; returns the decimal exponent.
int ScientificDigits(double a, int count, char16_t* out)
{
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, count - 1);
    (void)ec;
    const std::string_view sci(buf.data(), static_cast<size_t>(end - buf.data()));
    out[0] = static_cast<char16_t>(sci[0]);
    for (size_t k = 1; k < static_cast<size_t>(count); ++k)
        out[k] = static_cast<char16_t>(sci[k + 1]);
    std::string_view expText = sci.substr(sci.find('e') + 1);
    if (expText.front() == '+')
        expText.remove_prefix(1);
    int exp10 = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    return exp10;
}

// Significant digits of the exact decimal value of a positive finite a whose
// first digit stands at 10^exp10. With a = m * 2^e, m odd: for e < 0, a is
// m * 5^-e / 10^-e, and m * 5^-e ends in 5; for e >= 0, a is an integer whose
// trailing zeros are the factors 5 of m that meet a factor 2.
int ExactDigits(double a, int exp10)
{
    int e = 0;
    auto m = static_cast<uint64_t>(std::ldexp(std::frexp(a, &e), 53));
    const int twos = std::countr_zero(m);
    m >>= twos;
    e += twos - 53;
    if (e < 0)
        return exp10 + 1 - e;
    int tens = 0;
    for (; tens < e && m % 5 == 0; ++tens)
        m /= 5;
    return exp10 + 1 - tens;
}

// The digits by to_chars. It breaks an exact tie to even, where the format
// rounds it up: a value of exactly 16 significant digits, the last a 5,
// takes its first 15 plus one unit of the last.
Digits15 RoundTo15ByText(double a)
{
    Digits15 d;
    d.exp10 = ScientificDigits(a, 15, d.digits.data());
    // The rounded exponent is the value's own, or one more after a carry.
    const int exact = ExactDigits(a, d.exp10);
    if (exact == 16 || exact == 17) {
        std::array<char16_t, 16> digits16{};
        const int exp16 = ScientificDigits(a, 16, digits16.data());
        if (digits16[15] == u'5' && ExactDigits(a, exp16) == 16) {
            std::copy_n(digits16.begin(), 15, d.digits.begin());
            d.exp10 = exp16;
            size_t k = 15;
            while (k > 0 && d.digits[k - 1] == u'9')
                d.digits[--k] = u'0';
            if (k == 0) {
                d.digits[0] = u'1';
                ++d.exp10;
            } else {
                ++d.digits[k - 1];
            }
        }
    }
    // Next to the largest double, rounding up would write a number past the
    // range, which every reader takes for 0: such values keep the largest
    // 15 digits below it.
    constexpr std::u16string_view kRoundedPastRange = u"179769313486232";
    if (d.exp10 == 308 && std::u16string_view(d.digits.data(), 15) == kRoundedPastRange)
        d.digits[14] = u'1';
    d.count = 15;
    while (d.count > 1 && d.digits[static_cast<size_t>(d.count) - 1] == u'0')
        --d.count;
    return d;
}

// The product of two 64-bit integers, in two halves.
struct Product128 {
    uint64_t high;
    uint64_t low;
};

Product128 Multiply(uint64_t a, uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Unsigned128 = unsigned __int128;
    const Unsigned128 p = static_cast<Unsigned128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
    // Four partial products of the 32-bit halves.
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

constexpr std::array<uint64_t, 21> MakePowersOfFive()
{
    std::array<uint64_t, 21> powers{};
    uint64_t p = 1;
    for (size_t k = 1; k < powers.size(); ++k) {
        powers[k] = p;
        p *= 5;
    }
    return powers;
}
// 5^k for k = -1 to 19 at k + 1 (10^k is 5^k 2^k, and the 2^k goes into the
// shift): the decade below and the one above are both looked up, and at
// either end of the range one of them lies outside and is not chosen.
constexpr std::array<uint64_t, 21> kPowersOfFive = MakePowersOfFive();

// 10^-4 to 10^15, the bounds of the fixed notation's decades, as the bits of
// their doubles: positive doubles order as their bits do. Each negative
// power is the double just above the power, so that a comparison with it
// decides as one with the power itself would.
constexpr std::array<uint64_t, 20> kDecades = {
    std::bit_cast<uint64_t>(1e-4), std::bit_cast<uint64_t>(1e-3), std::bit_cast<uint64_t>(1e-2),
    std::bit_cast<uint64_t>(1e-1), std::bit_cast<uint64_t>(1e0), std::bit_cast<uint64_t>(1e1),
    std::bit_cast<uint64_t>(1e2), std::bit_cast<uint64_t>(1e3), std::bit_cast<uint64_t>(1e4),
    std::bit_cast<uint64_t>(1e5), std::bit_cast<uint64_t>(1e6), std::bit_cast<uint64_t>(1e7),
    std::bit_cast<uint64_t>(1e8), std::bit_cast<uint64_t>(1e9), std::bit_cast<uint64_t>(1e10),
    std::bit_cast<uint64_t>(1e11), std::bit_cast<uint64_t>(1e12), std::bit_cast<uint64_t>(1e13),
    std::bit_cast<uint64_t>(1e14), std::bit_cast<uint64_t>(1e15),
};

// The code units are put together four to a 64-bit word, the first unit
// in the lowest bits, and stored as one.
static_assert(std::endian::native == std::endian::little, "the words of code units are little-endian");

// 00 to 99 as their two digit values in the lanes of a 32-bit word, the
// first digit in the lower.
constexpr std::array<uint64_t, 100> MakeDigitPairs()
{
    std::array<uint64_t, 100> pairs{};
    for (uint64_t i = 0; i < 100; ++i)
        pairs[i] = i / 10 | (i % 10) << 16;
    return pairs;
}
constexpr std::array<uint64_t, 100> kDigitPairs = MakeDigitPairs();

// The units j < n of a word, n = 0 to 4.
constexpr std::array<uint64_t, 5> kUnitsBelow = {0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFF, ~uint64_t{0}};
uint64_t UnitsBelow(int n) { return kUnitsBelow[static_cast<size_t>(std::clamp(n, 0, 4))]; }

void StoreWord(uint64_t word, char16_t* out) { std::memcpy(out, &word, sizeof word); }

// FormatFloat of a finite v with 1e-4 <= |v| < 1e15, the fixed notation's
// range, in exact integer arithmetic. With |v| = M 2^b and 10^d <= |v| <
// 10^(d+1), the 15 digits are |v| 10^k rounded half up, k = 14 - d; that is
// M 5^k / 2^s with s = -(k + b), which is 3 to 49 here, and M 5^k < 2^95.
// The digits and the text are then made in words of four code units.
// Adding half of 2^s before the shift rounds the exact quotient half up, so
// no tie is ever in doubt.
char16_t* FormatFixed(double v, char16_t* out)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    *out = u'-';
    out += bits >> 63;

    // The binary exponent gives the decade or the one below it (1233 / 4096
    // is just below log10 2); the products for both are made while the
    // comparison decides.
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const int below = ((biased - 1023) * 1233) >> 12;
    const bool up = (bits & ~(uint64_t{1} << 63)) >= kDecades[static_cast<size_t>(below + 5)];
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const Product128 inBelow = Multiply(mantissa, kPowersOfFive[static_cast<size_t>(15 - below)]);
    const Product128 inAbove = Multiply(mantissa, kPowersOfFive[static_cast<size_t>(14 - below)]);
    int d = below + (up ? 1 : 0);
    Product128 p = up ? inAbove : inBelow;

    const int s = 1061 - biased + d;
    const uint64_t half = uint64_t{1} << (s - 1);
    p.low += half;
    p.high += p.low < half ? 1 : 0;
    uint64_t digits = (p.high << (64 - s)) | (p.low >> s);
    // Rounding up to 10^15 carries into the next decade.
    if (digits == 1000000000000000u) {
        if (d == 14)
            return std::copy_n(u"1E15", 4, out);
        digits = 100000000000000u;
        ++d;
    }

    // The digit values shifted by one unit behind a 0, four to a word: the
    // first seven digits and the last eight in 32-bit halves, each pair from
    // two quotients that do not wait for each other.
    const auto high = static_cast<uint32_t>(digits / 100000000);
    const auto low = static_cast<uint32_t>(digits - uint64_t{high} * 100000000);
    auto pair = [](uint32_t above, uint32_t at) { return kDigitPairs[at - above * 100]; };
    const uint64_t s0 = uint64_t{high / 1000000} << 16 | pair(high / 1000000, high / 10000) << 32;
    const uint64_t s1 = pair(high / 10000, high / 100) | pair(high / 100, high) << 32;
    const uint64_t s2 = kDigitPairs[low / 1000000] | pair(low / 1000000, low / 10000) << 32;
    const uint64_t s3 = pair(low / 10000, low / 100) | pair(low / 100, low) << 32;
    // Trailing zeros: the zero lanes from the last digit back (the first
    // digit is never 0).
    int zeros = std::countl_zero(s3) / 16;
    zeros += s3 == 0 ? std::countl_zero(s2) / 16 : 0;
    zeros += (s3 | s2) == 0 ? std::countl_zero(s1) / 16 : 0;
    zeros += (s3 | s2 | s1) == 0 ? std::countl_zero(s0) / 16 : 0;
    const int count = 15 - zeros;
    constexpr uint64_t zeroUnits = 0x0030003000300030u;
    const std::array<uint64_t, 4> shifted = {s0 + zeroUnits, s1 + zeroUnits, s2 + zeroUnits, s3 + zeroUnits};
    // The digits as they stand, a 0 behind.
    const std::array<uint64_t, 4> text = {
        shifted[0] >> 16 | shifted[1] << 48,
        shifted[1] >> 16 | shifted[2] << 48,
        shifted[2] >> 16 | shifted[3] << 48,
        shifted[3] >> 16 | uint64_t{u'0'} << 48,
    };

    // E, the digits before the decimal point, is d + 1, -3 to 15.
    const int e = d + 1;
    if (e <= 0) {
        // "0.", -E zeros, the digits.
        StoreWord(u'0' | uint64_t{u'.'} << 16 | uint64_t{u'0'} << 32 | uint64_t{u'0'} << 48, out);
        out[4] = u'0';
        for (size_t i = 0; i < 4; ++i)
            StoreWord(text[i], out + 2 - e + 4 * i);
        return out + 2 - e + count;
    }
    // The first E digits, the point, the rest one unit on: each word of
    // the 16 units is a blend of the digits, the point and the digits
    // shifted, so that nothing branches on E.
    constexpr uint64_t points = 0x002E002E002E002Eu;
    for (size_t i = 0; i < 4; ++i) {
        const int first = 4 * static_cast<int>(i);
        const uint64_t before = UnitsBelow(e - first);
        const uint64_t through = UnitsBelow(e - first + 1);
        StoreWord((text[i] & before) | (points & through & ~before) | (shifted[i] & ~through), out + first);
    }
    return out + (count > e ? count + 1 : e);
}

// The digit values of 0000 to 9999 in the lanes of a word, the first digit
// lowest.
uint64_t FourDigitValues(uint32_t n) { return kDigitPairs[n / 100] | kDigitPairs[n % 100] << 32; }

// 10^0 to 10^15, for the number of digits of an integer.
constexpr std::array<uint64_t, 16> MakeDecimalPowers()
{
    std::array<uint64_t, 16> powers{};
    uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}
constexpr std::array<uint64_t, 16> kDecimalPowers = MakeDecimalPowers();

// The number of decimal digits of 0 < n < 10^15: 1233 / 4096 is just below
// log10 2, so the bit width gives the count or one less.
int DecimalDigits(uint64_t n)
{
    const int below = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return below + (n >= kDecimalPowers[static_cast<size_t>(below)] ? 1 : 0);
}

// FormatFloat of v = n / 10^4 for an integer n, 0 < |n| < 10^15: the
// coordinates of a drawing mostly are such values. v lies within half an
// ulp, under 1.2 * 10^-16 of itself, of n / 10^4, which has at most 15
// significant digits; the decimals of 15 digits around v are 10^-14 of v
// apart or more, so v rounded to 15 digits is n / 10^4 exactly, written as
// it stands.
char16_t* FormatTenThousandths(int64_t n, char16_t* out)
{
    *out = u'-';
    out += n < 0 ? 1 : 0;
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const uint64_t whole = magnitude / 10000;
    const auto fraction = static_cast<uint32_t>(magnitude - whole * 10000);
    constexpr uint64_t zeroUnits = 0x0030003000300030u;

    // The whole part: up to eight digits as two words shifted down past
    // the leading zeros (a value below 1 keeps one 0); more, rarely, a
    // pair at a time from the end.
    int count = 0;
    if (whole < 100000000) {
        count = whole == 0 ? 1 : DecimalDigits(whole);
        const auto high = static_cast<uint32_t>(whole / 10000);
        const uint64_t first = FourDigitValues(high) + zeroUnits;
        const uint64_t second = FourDigitValues(static_cast<uint32_t>(whole - uint64_t{high} * 10000)) + zeroUnits;
        // Both words shifted down as one by 0 to 112 bits, without a branch
        // on the count: the digit counts of coordinates do not repeat.
        const auto shift = static_cast<unsigned>(16 * (8 - count));
        const bool far = shift >= 64;
        const uint64_t lowWord = far ? second >> (shift & 63) : first >> shift | (second << 1) << (63 - shift);
        const uint64_t highWord = far ? 0 : second >> shift;
        StoreWord(lowWord, out);
        StoreWord(highWord, out + 4);
    } else {
        count = DecimalDigits(whole);
        uint64_t rest = whole;
        for (int k = count; k > 0; --k, rest /= 10)
            out[k - 1] = static_cast<char16_t>(u'0' + rest % 10);
    }
    out += count;

    // The point and all four digits of the fraction go in any case; its
    // trailing zeros, or all five units, are then left past the end.
    const uint64_t digits = FourDigitValues(fraction);
    *out = u'.';
    StoreWord(digits + zeroUnits, out + 1);
    const int zeros = std::countl_zero(digits) / 16;
    return out + (fraction != 0 ? 5 - zeros : 0);
}

} // namespace

bool jwwgaibu::TryParseInt(std::u16string_view s, int32_t& value)
{
    size_t i = SkipBlanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';

    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }

    std::u16string_view digits = s.substr(i);
    if (digits.empty())
        return false;
    for (char16_t c : digits)
        if (base == 16 ? !IsHexDigit(c) : !IsDigit(c))
            return false;

    // Leading zeros are free; what remains must fit in 32 bits.
    size_t first = digits.find_first_not_of(u'0');
    digits = first == std::u16string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
    if (digits.size() > (base == 16 ? 8u : 10u))
        return false;

    AsciiBuffer ascii(digits);
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(ascii.begin(), ascii.end(), magnitude, base);
    if (ec != std::errc() || end != ascii.end())
        return false;

    if (base == 16) {
        // 80000000..FFFFFFFF wrap to negative values; a sign negates the
        // wrapped value, in unsigned arithmetic so that nothing overflows.
        auto bits = static_cast<uint32_t>(magnitude);
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    constexpr uint64_t maxPositive = std::numeric_limits<int32_t>::max();
    if (magnitude > maxPositive + (negative ? 1u : 0u))
        return false;
    auto bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

int32_t jwwgaibu::ParseInt(std::u16string_view s)
{
    int32_t value = 0;
    return TryParseInt(s, value) ? value : 0;
}

char16_t* jwwgaibu::FormatInt(int32_t v, char16_t* out)
{
    std::array<char, kIntRoom> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec;
    return std::copy(buf.data(), end, out);
}

bool jwwgaibu::TryParseFloat(std::u16string_view s, double& value)
{
    const char16_t* p = s.data() + SkipBlanks(s);
    const char16_t* const end = s.data() + s.size();
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-'))
        negative = *p++ == u'-';

    // Validate the grammar here: from_chars also takes "inf", "nan" and
    // forms we must refuse, and it knows no leading '+'. The digits are
    // gathered on the way for the exact conversion below; past 19 of them
    // the mantissa may wrap, and only the slow path is taken.
    const char16_t* const start = p;
    uint64_t mantissa = 0;
    auto gather = [&p, end, &mantissa] {
        // Four units at a time while all four are digits: less '0', each
        // lies in 0..9 exactly when neither it nor it + 0x76 has a bit above
        // the seventh (a unit below '0' borrows and sets them).
        while (end - p >= 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t d = word - 0x0030003000300030u;
            if (((d | (d + 0x0076007600760076u)) & 0xFF80FF80FF80FF80u) != 0)
                break;
            // The first unit is the lowest: pairs d0d1 and d2d3, then the four.
            const uint64_t pairs = d * 10 + (d >> 16);
            mantissa = mantissa * 10000 + (pairs & 0xFFFF) * 100 + ((pairs >> 32) & 0xFFFF);
            p += 4;
        }
        while (p != end && IsDigit(*p))
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - u'0');
    };
    gather();
    const auto integerDigits = p - start;
    ptrdiff_t fractionDigits = 0;
    if (p != end && *p == u'.') {
        const char16_t* const fraction = ++p;
        gather();
        fractionDigits = p - fraction;
    }
    if (p == start)
        return false;
    int exponent = 0;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == u'+' || *p == u'-'))
            negativeExponent = *p++ == u'-';
        const char16_t* const digits = p;
        for (; p != end && IsDigit(*p); ++p) {
            // Far beyond any double; the slow path below sorts it out.
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - u'0');
        }
        if (p == digits)
            return false;
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (p != end)
        return false;

    // A lone full stop, with or without exponent, reads as zero.
    if (integerDigits + fractionDigits == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }

    // A mantissa up to 2^53 and a power of ten up to 10^22 are both exact
    // doubles, so one multiplication or division rounds as from_chars does.
    const auto power = exponent - fractionDigits;
    if (integerDigits + fractionDigits <= 19 && mantissa <= kExactMantissa && power >= -kExactPower &&
        power <= kExactPower) {
        const auto m = static_cast<double>(mantissa);
        const double v = power < 0 ? m / kPowersOfTen[static_cast<size_t>(-power)]
                                   : m * kPowersOfTen[static_cast<size_t>(power)];
        value = negative ? -v : v;
        return true;
    }

    AsciiBuffer ascii(std::u16string_view(start, static_cast<size_t>(end - start)));
    double v = 0.0;
    auto [last, ec] = std::from_chars(ascii.begin(), ascii.end(), v, std::chars_format::general);
    // Out of range, overflow or underflow: no number a double holds.
    if (ec != std::errc() || last != ascii.end())
        return false;
    value = negative ? -v : v;
    return true;
}

double jwwgaibu::ParseFloat(std::u16string_view s)
{
    double value = 0.0;
    return TryParseFloat(s, value) ? value : 0.0;
}

char16_t* jwwgaibu::FormatFloat(double v, char16_t* out)
{
    // Exact at four decimals: the product's rounding cannot move it off
    // the integer the value stands for (see FormatTenThousandths).
    const double scaled = v * 1e4;
    if (std::fabs(scaled) < 1e15) {
        const auto n = static_cast<int64_t>(scaled);
        if (static_cast<double>(n) == scaled && n != 0)
            return FormatTenThousandths(n, out);
    }
    const double a = std::fabs(v);
    if (a >= 1e-4 && a < 1e15)
        return FormatFixed(v, out);
    return FormatFloatExact(v, out);
}

char16_t* jwwgaibu::FormatFloatExact(double v, char16_t* out)
{
    auto put = [&out](std::u16string_view text) {
        for (char16_t c : text)
            *out++ = c;
        return out;
    };
    if (std::isnan(v))
        return put(u"NAN");
    if (std::isinf(v))
        return put(v < 0 ? u"-INF" : u"INF");
    if (v == 0.0)
        return put(u"0");

    const Digits15 d = RoundTo15ByText(std::fabs(v));
    // E counts the digits before the decimal point: value = 0.d1d2... * 10^E.
    const int e = d.exp10 + 1;
    const int count = d.count;

    if (v < 0)
        *out++ = u'-';
    const char16_t* const digits = d.digits.data();
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out = put(u"0.");
            out = std::fill_n(out, -e, u'0');
            out = std::copy_n(digits, count, out);
        } else if (count <= e) {
            out = std::copy_n(digits, count, out);
            out = std::fill_n(out, e - count, u'0');
        } else {
            out = std::copy_n(digits, e, out);
            *out++ = u'.';
            out = std::copy_n(digits + e, count - e, out);
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = u'.';
            out = std::copy_n(digits + 1, count - 1, out);
        }
        *out++ = u'E';
        std::array<char, 8> ebuf{};
        auto [eend, eec] = std::to_chars(ebuf.data(), ebuf.data() + ebuf.size(), e - 1);
        (void)eec;
        for (const char* p = ebuf.data(); p != eend; ++p)
            *out++ = static_cast<char16_t>(*p);
    }
    return out;
}

char* jwwgaibu::FormatInt(int32_t v, char* out)
{
    return std::to_chars(out, out + kIntRoom, v).ptr;
}

char* jwwgaibu::FormatFloat(double v, char* out)
{
    // The units' fast paths write words of four units; their text is ASCII,
    // narrowed whole, the room's every unit at once.
    char16_t units[kFloatRoom] = {};
    const auto n = static_cast<size_t>(FormatFloat(v, units) - units);
#if defined(__SSE2__) || defined(_M_X64)
    static_assert(kFloatRoom == 24);
    const auto* in = reinterpret_cast<const __m128i*>(units);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_loadu_si128(in), _mm_loadu_si128(in + 1)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_packus_epi16(_mm_loadu_si128(in + 2), _mm_setzero_si128()));
#else
    for (size_t k = 0; k < n; ++k)
        out[k] = static_cast<char>(units[k]);
#endif
    return out + n;
}
