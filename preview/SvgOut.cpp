#include "SvgOut.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace jwwpreview {

namespace {

// Blocks of this size keep the writes few and the memory flat.
constexpr size_t kBlock = 1 << 20;

constexpr uint32_t kReplacement = 0xFFFD;

// XML 1.0 allows tab, line feed, carriage return and U+0020 upwards, except
// U+FFFE and U+FFFF.
bool XmlAllowed(uint32_t cp)
{
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

void AppendCodePoint(std::string& out, uint32_t cp)
{
    switch (cp) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&apos;"; return;
    default: break;
    }
    if (!XmlAllowed(cp))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

TSvgOut::TSvgOut(std::ofstream& out)
    : out_(out), buf_(kBlock)
{
}

char* TSvgOut::Room(size_t n)
{
    if (used_ + n > buf_.size()) {
        Flush();
        if (n > buf_.size())
            buf_.resize(n);
    }
    return buf_.data() + used_;
}

void TSvgOut::Append(std::string_view s)
{
    std::memcpy(Room(s.size()), s.data(), s.size());
    used_ += s.size();
}

bool TSvgOut::Flush()
{
    if (used_ > 0 && out_.good())
        out_.write(buf_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
    return out_.good();
}

TSvgOut& TSvgOut::Raw(std::string_view s)
{
    Append(s);
    return *this;
}

TSvgOut& TSvgOut::Num(double v)
{
    // A product of finite numbers may overflow: SVG has no infinity.
    if (v == 0.0 || !std::isfinite(v))
        v = 0.0; // no "-0"
    constexpr size_t kMax = 32;
    char* p = Room(kMax);
    used_ = static_cast<size_t>(std::to_chars(p, p + kMax, v).ptr - buf_.data());
    return *this;
}

TSvgOut& TSvgOut::Fix(double v)
{
    return Fix(v, decimals_);
}

TSvgOut& TSvgOut::Fix(double v, int decimals)
{
    if (!std::isfinite(v))
        v = 0.0;
    // Fixed notation of a finite double needs at most 309 digits before the
    // point.
    std::array<char, 400> b{};
    const auto r = std::to_chars(b.data(), b.data() + b.size(), v, std::chars_format::fixed, std::clamp(decimals, 0, 15));
    std::string_view s(b.data(), static_cast<size_t>(r.ptr - b.data()));
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0')
            s.remove_suffix(1);
        if (s.back() == '.')
            s.remove_suffix(1);
    }
    if (s == "-0")
        s = "0";
    Append(s);
    return *this;
}

TSvgOut& TSvgOut::Int(int64_t v)
{
    constexpr size_t kMax = 24;
    char* p = Room(kMax);
    used_ = static_cast<size_t>(std::to_chars(p, p + kMax, v).ptr - buf_.data());
    return *this;
}

TSvgOut& TSvgOut::Colour(int32_t value)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    const auto u = static_cast<uint32_t>(value);
    const std::array<uint32_t, 3> rgb{u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF};
    char* p = Room(7);
    *p++ = '#';
    for (uint32_t c : rgb) {
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
    }
    used_ += 7;
    return *this;
}

TSvgOut& TSvgOut::Text(const std::u16string& s)
{
    std::string utf8;
    utf8.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        uint32_t cp = c;
        if (IsHigh(c) && i + 1 < s.size() && IsLow(s[i + 1])) {
            cp = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (static_cast<uint32_t>(s[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            cp = kReplacement;
        }
        AppendCodePoint(utf8, cp);
    }
    Append(utf8);
    return *this;
}

void TSvgOut::SetDecimals(int decimals)
{
    decimals_ = std::clamp(decimals, 0, 15);
}

} // namespace jwwpreview
