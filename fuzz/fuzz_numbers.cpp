// Fuzzes the number conversions against models written from their contract:
// ToInt and ToFloat against grammar-driven references, FloatStr against its
// format rules, its accuracy and the round trip through ToFloat, IntStr
// through ToInt; FloatStr also against its exact route, which is the oracle
// of its fast routes.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "MyFunc.h"
#include "text/NumberText.h"

using fuzzcheck::Require;

namespace {

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Blanks, then an optional sign; returns where the rest starts.
size_t SkipBlanksAndSign(std::u16string_view s, bool& negative)
{
    size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    return i;
}

int32_t Wrap(uint64_t magnitude, bool negative)
{
    const auto bits = static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

// ToInt as its contract reads: every prefix form is tried on its own.
int32_t ReferenceToInt(std::u16string_view s)
{
    bool negative = false;
    const std::u16string_view rest = s.substr(SkipBlanksAndSign(s, negative));
    constexpr std::array<std::u16string_view, 5> kHexPrefixes = {u"0x", u"0X", u"$", u"x", u"X"};
    for (std::u16string_view prefix : kHexPrefixes) {
        if (!rest.starts_with(prefix) || rest.size() == prefix.size())
            continue;
        uint64_t value = 0;
        int significant = 0;
        bool valid = true;
        for (char16_t c : rest.substr(prefix.size())) {
            const int h = HexValue(c);
            if (value != 0 || h > 0)
                ++significant; // leading zeros are free
            if (h < 0 || significant > 8) {
                valid = false;
                break;
            }
            value = value * 16 + static_cast<uint64_t>(h);
        }
        if (valid)
            return Wrap(value, negative);
    }
    if (rest.empty())
        return 0;
    uint64_t value = 0;
    for (char16_t c : rest) {
        if (!IsDigit(c))
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - u'0');
        if (value > 2147483648u)
            return 0;
    }
    if (value == 2147483648u && !negative)
        return 0;
    return Wrap(value, negative);
}

// ToFloat as its contract reads. The number is rebuilt as significant
// digits and a decimal exponent and converted from that canonical text, so
// that the odd spellings ("5.", ".5", leading zeros, long exponents) are
// checked against a form the converter surely reads right.
double ReferenceToFloat(std::u16string_view s)
{
    bool negative = false;
    size_t i = SkipBlanksAndSign(s, negative);
    std::string digits;     // significant digits, leading zeros dropped
    int64_t pointShift = 0; // the exponent that the full stop's place gives
    bool seenNonZero = false;
    size_t mantissaChars = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaChars) {
        if (s[i] != u'0' || seenNonZero) {
            seenNonZero = true;
            digits += static_cast<char>(s[i]);
        }
    }
    pointShift = static_cast<int64_t>(digits.size());
    if (i < s.size() && s[i] == u'.') {
        ++i;
        ++mantissaChars;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            if (s[i] != u'0' || seenNonZero) {
                seenNonZero = true;
                digits += static_cast<char>(s[i]);
            } else {
                --pointShift;
            }
        }
    }
    if (mantissaChars == 0)
        return 0.0;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            expNegative = s[i++] == u'-';
        size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - u'0'), 1'000'000);
        if (expDigits == 0)
            return 0.0;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != s.size())
        return 0.0;
    if (digits.empty())
        return negative ? -0.0 : 0.0;

    // 0.digits times ten to (pointShift + exponent), written as digits e x.
    const int64_t e = pointShift + exponent - static_cast<int64_t>(digits.size());
    const std::string canonical = digits + "e" + std::to_string(e);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (ec != std::errc() || end != canonical.data() + canonical.size())
        return 0.0;
    return negative ? -value : value;
}

// The decimal that a FloatStr text stands for: its significant digits and
// E, the exponent of the value written as 0.d1d2... times ten to E.
struct Decimal {
    std::string digits;
    int E = 0;
};

bool AllDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Checks the text against the general format's rules and returns its
// decimal; stops the run on any breach.
Decimal CheckGeneralFormat(std::string_view s)
{
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    Decimal d;
    const size_t ePos = s.find('E');
    if (ePos != std::string_view::npos) {
        const std::string_view mantissa = s.substr(0, ePos);
        std::string_view exp = s.substr(ePos + 1);
        Require(!mantissa.empty() && mantissa[0] >= '1' && mantissa[0] <= '9', "FloatStr: mantissa starts with 1..9");
        Require(mantissa.size() == 1 || (mantissa.size() >= 3 && mantissa[1] == '.'), "FloatStr: one digit before the point");
        const std::string_view fraction = mantissa.size() > 1 ? mantissa.substr(2) : std::string_view();
        Require(AllDigits(fraction) && (fraction.empty() || fraction.back() != '0'), "FloatStr: mantissa digits, no trailing zero");
        const bool negativeExp = !exp.empty() && exp[0] == '-';
        if (negativeExp)
            exp.remove_prefix(1);
        Require(!exp.empty() && AllDigits(exp) && exp[0] != '0', "FloatStr: exponent digits without sign or leading zero");
        Require(exp.size() <= 3, "FloatStr: exponent within double's range");
        int x = 0;
        std::from_chars(exp.data(), exp.data() + exp.size(), x);
        d.digits = std::string(1, mantissa[0]) + std::string(fraction);
        d.E = (negativeExp ? -x : x) + 1;
        Require(d.E < -3 || d.E > 15, "FloatStr: scientific only outside 1E-4 .. 1E15");
    } else {
        const size_t dot = s.find('.');
        const std::string_view whole = s.substr(0, dot);
        const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
        Require(!whole.empty() && AllDigits(whole) && (whole == "0" || whole[0] != '0'), "FloatStr: whole part");
        Require(dot == std::string_view::npos || (!fraction.empty() && AllDigits(fraction) && fraction.back() != '0'),
                "FloatStr: fraction digits, no trailing zero");
        if (whole == "0") {
            Require(!fraction.empty(), "FloatStr: nonzero value written as 0");
            const size_t lead = fraction.find_first_not_of('0');
            d.digits = std::string(fraction.substr(lead));
            d.E = -static_cast<int>(lead);
        } else {
            d.digits = std::string(whole) + std::string(fraction);
            d.E = static_cast<int>(whole.size());
        }
        while (d.digits.size() > 1 && d.digits.back() == '0')
            d.digits.pop_back();
        Require(d.E >= -3 && d.E <= 15, "FloatStr: fixed only within 1E-4 .. 1E15");
    }
    Require(d.digits.size() <= 15, "FloatStr: at most 15 significant digits");
    return d;
}

std::string Ascii(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        Require(c < 0x80, "FloatStr: ASCII only");
        out += static_cast<char>(c);
    }
    return out;
}

// The value of a positive finite double rounded to 15 significant digits,
// half up (a 16th digit of 5 or more rounds up), from its exact decimal
// expansion: a double has at most 767 significant digits, so 780 are exact.
Decimal Rounded15(double ax)
{
    std::array<char, 820> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::scientific, 780);
    Require(ec == std::errc(), "exact expansion");
    const std::string_view sci(buf.data(), static_cast<size_t>(end - buf.data()));
    const size_t ePos = sci.find('e');
    std::string digits = std::string(1, sci[0]) + std::string(sci.substr(2, ePos - 2));
    int x = 0;
    const std::string_view exp = sci.substr(ePos + 1);
    std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), x);

    Decimal d{digits.substr(0, 15), x + 1};
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && d.digits[static_cast<size_t>(k)] == '9')
            d.digits[static_cast<size_t>(k--)] = '0';
        if (k < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.E;
        } else {
            ++d.digits[static_cast<size_t>(k)];
        }
    }
    // Rounding up past the largest double is kept below it.
    if (d.E == 309 && d.digits == "179769313486232")
        d.digits = "179769313486231";
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

void CheckFloatStr(double x)
{
    const std::u16string text = FloatStr(x);
    std::array<char16_t, jwwgaibu::kFloatRoom> exact{};
    const char16_t* const exactEnd = jwwgaibu::FormatFloatExact(x, exact.data());
    Require(text == std::u16string_view(exact.data(), static_cast<size_t>(exactEnd - exact.data())),
            "FloatStr: the fast route writes what the exact route writes");
    if (std::isnan(x)) {
        Require(text == u"NAN", "FloatStr: NAN");
        return;
    }
    if (std::isinf(x)) {
        Require(text == (x < 0 ? u"-INF" : u"INF"), "FloatStr: INF");
        return;
    }
    if (x == 0.0) {
        Require(text == u"0", "FloatStr: zero is 0");
        return;
    }
    const std::string s = Ascii(text);
    Require((s[0] == '-') == (x < 0), "FloatStr: sign");
    const Decimal d = CheckGeneralFormat(s);
    const Decimal want = Rounded15(std::fabs(x));
    Require(d.digits == want.digits && d.E == want.E, "FloatStr: the value rounded half up to 15 significant digits");

    double r = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
    Require(end == s.data() + s.size(), "FloatStr: text is one number");
    Require(ec == std::errc(), "FloatStr: text parses, within the range of a double");

    // Rounded to 15 significant digits: off by at most half a unit of the
    // 15th digit (the rounded value's exponent can only make it looser),
    // plus the rounding of the written decimal to a double. Either
    // neighbour of an exact tie passes.
    if (std::fabs(x) >= std::numeric_limits<double>::min()) {
        // Kept below the largest double, the value is off by up to one unit.
        const double unit = std::pow(10.0, d.E - 15);
        const double halfUnit = std::fabs(x) > 1.797693134862315e308 ? unit : 0.5 * unit;
        Require(std::fabs(r - x) <= halfUnit * (1 + 1e-9) + std::fabs(x) * 4e-16, "FloatStr: rounded to 15 digits");
    }
    const double back = ToFloat(text);
    Require(std::memcmp(&back, &r, sizeof r) == 0, "ToFloat(FloatStr(x)): the written value");
    Require(FloatStr(back) == text, "FloatStr(ToFloat(FloatStr(x))) == FloatStr(x)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = fuzzcheck::Widen(bytes);

    Require(ToInt(text) == ReferenceToInt(text), "ToInt matches its grammar");
    const double f = ToFloat(text);
    const double ref = ReferenceToFloat(text);
    Require(f == ref, "ToFloat matches its grammar");
    Require(std::isfinite(f), "ToFloat: finite");
    CheckFloatStr(f);

    // The first eight bytes as a double, the first four as an integer.
    std::array<unsigned char, 8> raw{};
    std::memcpy(raw.data(), data, std::min(size, raw.size()));
    double x = 0.0;
    std::memcpy(&x, raw.data(), sizeof x);
    CheckFloatStr(x);
    // The same bytes as a decimal of up to 16 digits, 0 to 7 of them after
    // the point, and its neighbours: the values FloatStr writes from their
    // few decimals, and those just beyond 15 digits that it must not.
    uint64_t bits = 0;
    std::memcpy(&bits, raw.data(), sizeof bits);
    constexpr std::array<double, 8> kScales = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
    const double decimal = static_cast<double>(static_cast<int64_t>(bits >> 4) % 10000000000000000) *
                           ((bits & 8) != 0 ? -1 : 1) / kScales[bits & 7];
    CheckFloatStr(decimal);
    CheckFloatStr(std::nextafter(decimal, 0.0));
    CheckFloatStr(std::nextafter(decimal, std::numeric_limits<double>::infinity()));
    int32_t v = 0;
    std::memcpy(&v, raw.data(), sizeof v);
    const std::u16string intText = IntStr(v);
    Require(ToInt(intText) == v, "ToInt(IntStr(v)) == v");
    Require(ToFloat(intText) == static_cast<double>(v), "ToFloat(IntStr(v)) == v");
    return 0;
}
