/*
 * Collects SVG text in a block buffer and passes it to the stream when the next piece does not
 * fit. Every writing method gets its space from Room and then advances the fill mark, and returns
 * the writer so that calls can be chained. Flush has to be called after the last write, since
 * destroying the writer writes nothing.
 */
#include "SvgOut.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "JwwTool.h"

namespace jwwpreview {

namespace {

// Blocks of this size keep the writes few and the memory flat.
constexpr size_t kBlock = 1 << 20;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The UTF-8 text escaped for XML: the five markup characters as entities,
// and what XML 1.0 forbids (controls other than tab, line feed and carriage
// return; U+FFFE and U+FFFF) as U+FFFD.
void AppendEscaped(std::string& out, std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Here continue goes on with the next byte of the text. Working on single bytes is enough,
        // since no byte of a longer UTF-8 sequence equals a markup character.
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        default: break;
        }
        // Where char is signed, bytes from 0x80 up would be negative and pass for controls.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += kReplacement;
        } else if (u == 0xEF && utf8.substr(i, 2) == "\xEF\xBF" && i + 2 < utf8.size() &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += kReplacement;
            // The three bytes become one replacement; the loop itself steps over the third.
            i += 2;
        } else {
            out += c;
        }
    }
}

} // namespace

TSvgOut::TSvgOut(std::ostream& out)
    : out_(out), buf_(kBlock)
{
}

char* TSvgOut::Room(size_t n)
{
    // The fill mark is not moved here: the caller does that after writing. The pointer holds only
    // until the next call, which may empty or enlarge the buffer.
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
    // The buffer is emptied even after a failed write, so it does not keep growing.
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
    // Fixed notation would write up to 309 digits.
    constexpr double kLongFixed = 1e16;
    if (!std::isfinite(v) || std::fabs(v) >= kLongFixed)
        return Num(v);
    std::array<char, 40> b{};
    const auto r = std::to_chars(b.data(), b.data() + b.size(), v, std::chars_format::fixed, std::clamp(decimals, 0, 15));
    std::string_view s(b.data(), static_cast<size_t>(r.ptr - b.data()));
    // Without a point the zeros are digits of the number: 100 must not become 1. With three
    // decimals 2.5 is first "2.500", and -0.0004 is "-0.000", cut to "-0" and then written as "0".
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
    // Red is the lowest byte, so 33023 (255 + 128 * 256) gives "#ff8000"; bits above the third
    // byte are dropped.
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
    std::string escaped;
    AppendEscaped(escaped, TextToUtf8(s));
    Append(escaped);
    return *this;
}

void TSvgOut::SetDecimals(int decimals)
{
    decimals_ = std::clamp(decimals, 0, 15);
}

} // namespace jwwpreview
