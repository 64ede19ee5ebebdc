// The number formats of the exchange file: ToInt, IntStr, ToFloat and
// FloatStr over views and buffers, without the locale.

#include "NumberText.h"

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
// 10^0 to 10^-4 as doubles; each is the double just above the power, so that
// a comparison with it decides as one with the power itself would.
constexpr std::array<double, 5> kNegativePowersOfTen = {1e0, 1e-1, 1e-2, 1e-3, 1e-4};
// The largest mantissa below which every integer is an exact double.
constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

// "00" to "99", for writing two digits at a time.
constexpr std::array<char16_t, 200> MakeDigitPairs()
{
    std::array<char16_t, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}
constexpr std::array<char16_t, 200> kDigitPairs = MakeDigitPairs();

// Writes the width lowest decimal digits of v at out, leading zeros included.
void WriteDigits(uint32_t v, int width, char16_t* out)
{
    for (; width >= 2; width -= 2) {
        const uint32_t pair = (v % 100) * 2;
        v /= 100;
        out[width - 2] = kDigitPairs[pair];
        out[width - 1] = kDigitPairs[pair + 1];
    }
    if (width == 1)
        out[0] = static_cast<char16_t>(u'0' + v % 10);
}

// A positive finite value rounded to 15 significant digits: the digits
// without trailing zeros, and the decimal exponent of the first one.
struct Digits15 {
    std::array<char16_t, 15> digits{};
    int count = 0;
    int exp10 = 0;
};

// The digits of a in [1e-4, 1e15) from one multiplication: a * 10^k lies in
// [1e14, 1e15), below 2^50, where the product's rounding error is at most
// 1/16. When the product is further than that from a tie, its nearest
// integer is the nearest integer of the exact product: the 15 digits. False
// when the product is too close to a tie to tell.
bool RoundTo15ByProduct(double a, Digits15& d)
{
    if (!(a >= 1e-4 && a < 1e15))
        return false;
    // Digits before the decimal point: 10^(n-1) <= a < 10^n. The binary
    // exponent gives n or one less (1233 / 4096 is just below log10 2).
    auto below = [a](int n) {
        return a < (n > 0 ? kPowersOfTen[static_cast<size_t>(n - 1)]
                          : kNegativePowersOfTen[static_cast<size_t>(1 - n)]);
    };
    const int binary = static_cast<int>((std::bit_cast<uint64_t>(a) >> 52) & 0x7FF) - 1023;
    int n = std::clamp(((binary * 1233) >> 12) + 1, -3, 15);
    while (n < 15 && !below(n + 1))
        ++n;
    while (n > -3 && below(n))
        --n;
    const double m = a * kPowersOfTen[static_cast<size_t>(15 - n)];
    // m + 0.5 is exact below 2^50: the sum rounds half up.
    auto digits = static_cast<uint64_t>(m + 0.5);
    if (!(m >= 1e14 && digits < 1000000000000000u) || std::fabs(m - static_cast<double>(digits)) > 0.4375)
        return false;
    // In 32-bit halves, the first seven digits and the last eight, which
    // are often all zeros; then the trailing zeros come off.
    const auto high = static_cast<uint32_t>(digits / 100000000);
    const auto low = static_cast<uint32_t>(digits % 100000000);
    WriteDigits(high, 7, d.digits.data());
    int count = 7;
    if (low != 0) {
        WriteDigits(low, 8, d.digits.data() + 7);
        count = 15;
    }
    while (count > 1 && d.digits[static_cast<size_t>(count) - 1] == u'0')
        --count;
    d.count = count;
    d.exp10 = n - 1;
    return true;
}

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
    d.count = 15;
    while (d.count > 1 && d.digits[static_cast<size_t>(d.count) - 1] == u'0')
        --d.count;
    return d;
}

Digits15 RoundTo15(double a)
{
    Digits15 d;
    if (RoundTo15ByProduct(a, d))
        return d;
    return RoundTo15ByText(a);
}

} // namespace

int32_t jwwgaibu::ParseInt(std::u16string_view s)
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
        return 0;
    for (char16_t c : digits)
        if (base == 16 ? !IsHexDigit(c) : !IsDigit(c))
            return 0;

    // Leading zeros are free; what remains must fit in 32 bits.
    size_t first = digits.find_first_not_of(u'0');
    digits = first == std::u16string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
    if (digits.size() > (base == 16 ? 8u : 10u))
        return 0;

    AsciiBuffer ascii(digits);
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(ascii.begin(), ascii.end(), magnitude, base);
    if (ec != std::errc() || end != ascii.end())
        return 0;

    if (base == 16) {
        // 80000000..FFFFFFFF wrap to negative values; a sign negates the
        // wrapped value, in unsigned arithmetic so that nothing overflows.
        auto bits = static_cast<uint32_t>(magnitude);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    constexpr uint64_t maxPositive = std::numeric_limits<int32_t>::max();
    if (magnitude > maxPositive + (negative ? 1u : 0u))
        return 0;
    auto bits = static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

char16_t* jwwgaibu::FormatInt(int32_t v, char16_t* out)
{
    std::array<char, kIntRoom> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec;
    return std::copy(buf.data(), end, out);
}

double jwwgaibu::ParseFloat(std::u16string_view s)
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
        return 0.0;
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
            return 0.0;
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (p != end)
        return 0.0;

    // A lone full stop, with or without exponent, reads as zero.
    if (integerDigits + fractionDigits == 0)
        return negative ? -0.0 : 0.0;

    // A mantissa up to 2^53 and a power of ten up to 10^22 are both exact
    // doubles, so one multiplication or division rounds as from_chars does.
    const auto power = exponent - fractionDigits;
    if (integerDigits + fractionDigits <= 19 && mantissa <= kExactMantissa && power >= -kExactPower &&
        power <= kExactPower) {
        const auto m = static_cast<double>(mantissa);
        const double value = power < 0 ? m / kPowersOfTen[static_cast<size_t>(-power)]
                                       : m * kPowersOfTen[static_cast<size_t>(power)];
        return negative ? -value : value;
    }

    AsciiBuffer ascii(std::u16string_view(start, static_cast<size_t>(end - start)));
    double value = 0.0;
    auto [last, ec] = std::from_chars(ascii.begin(), ascii.end(), value, std::chars_format::general);
    // Out of range: overflow gives 0 by rule; underflow is 0 anyway.
    if (ec != std::errc() || last != ascii.end())
        return 0.0;
    return negative ? -value : value;
}

char16_t* jwwgaibu::FormatFloat(double v, char16_t* out)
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

    const Digits15 d = RoundTo15(std::fabs(v));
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
