// The number functions of MyFunc.h: the number formats of NumberText.h with
// a text around them.
#include "MyFunc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "text/NumberText.h"

int32_t ToInt(const std::u16string& text)
{
    return jwwgaibu::ParseInt(text);
}

std::u16string IntStr(int32_t v)
{
    std::array<char16_t, jwwgaibu::kIntRoom> buf{};
    return std::u16string(buf.data(), jwwgaibu::FormatInt(v, buf.data()));
}

double ToFloat(const std::u16string& text)
{
    return jwwgaibu::ParseFloat(text);
}

std::u16string FloatStr(double v)
{
    std::array<char16_t, jwwgaibu::kFloatRoom> buf{};
    return std::u16string(buf.data(), jwwgaibu::FormatFloat(v, buf.data()));
}

namespace {

// Room for any finite double in fixed notation with every digit of its exact
// value: 309 before the point, 1074 after it at most.
constexpr int kExactDigits = 1100;
constexpr size_t kExactRoom = 1500;

} // namespace

std::u16string FixedStr(double v, int32_t decimals)
{
    if (!std::isfinite(v))
        return FloatStr(v);
    const int d = std::clamp(decimals, 0, 15);
    // to_chars rounds the exact value to even at a tie; half up differs only
    // where the exact value ends in a 5 right after the last digit kept.
    std::array<char, kExactRoom> exact{};
    const auto [exactEnd, ec] = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(v),
                                              std::chars_format::fixed, kExactDigits);
    (void)ec;
    const std::string_view digits(exact.data(), static_cast<size_t>(exactEnd - exact.data()));
    const size_t point = digits.find('.');
    const std::string_view rest = digits.substr(point + 1 + static_cast<size_t>(d));
    const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
    double magnitude = std::fabs(v);
    if (tie)  // the next double up rounds the same way as half up does here
        magnitude = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
    std::array<char, kExactRoom> out{};
    const auto [end, ec2] = std::to_chars(out.data(), out.data() + out.size(), magnitude,
                                          std::chars_format::fixed, d);
    (void)ec2;
    std::u16string text;
    const std::string_view shown(out.data(), static_cast<size_t>(end - out.data()));
    if (v < 0 && shown.find_first_not_of("0.") != std::string_view::npos)
        text += u'-';
    text.append(shown.begin(), shown.end());
    return text;
}

bool TryToInt(const std::u16string& s, int32_t& v)
{
    return jwwgaibu::TryParseInt(s, v);
}

bool TryToFloat(const std::u16string& s, double& v)
{
    return jwwgaibu::TryParseFloat(s, v);
}
