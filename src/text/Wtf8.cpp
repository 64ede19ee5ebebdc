// The generalised UTF-8 of the command buffer: to and from UTF-16 code
// units, comparing by units, and UTF-8 proper for a file.
#include "text/Wtf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/Utf8.h"

namespace jwwgaibu {

namespace {

// The pair at s[i] and s[i + 1], when there is one.
bool PairAt(std::u16string_view s, size_t i)
{
    return IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1]);
}

// Reads the units of generalised UTF-8 bytes one at a time.
class UnitReader {
public:
    explicit UnitReader(std::string_view bytes)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(p_ + bytes.size())
    {
    }
    bool Done() const { return low_ == 0 && p_ == end_; }
    // The next unit; only when not Done().
    char16_t Next()
    {
        if (low_ != 0)
            return static_cast<char16_t>(std::exchange(low_, 0));
        const Wtf8Step s = Wtf8StepAt(p_);
        p_ += s.length;
        if (s.count == 2)
            low_ = s.units[1];
        return s.units[0];
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    char16_t low_ = 0;
};

template <typename Units>
std::strong_ordering CompareUnits(UnitReader a, Units& b)
{
    while (!a.Done() && !b.Done()) {
        const char16_t x = a.Next();
        const char16_t y = b.Next();
        if (x != y)
            return x <=> y;
    }
    return !a.Done() ? std::strong_ordering::greater
                     : (!b.Done() ? std::strong_ordering::less : std::strong_ordering::equal);
}

// The units of a UTF-16 view one at a time, beside UnitReader.
class ViewReader {
public:
    explicit ViewReader(std::u16string_view s) : s_(s) {}
    bool Done() const { return i_ == s_.size(); }
    char16_t Next() { return s_[i_++]; }

private:
    std::u16string_view s_;
    size_t i_ = 0;
};

// The leading ASCII bytes of a and b that agree.
size_t CommonAscii(std::string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(a[i]) < 0x80 && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

const char* SkipAsciiBytes(const char* p, const char* end)
{
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

size_t Wtf8Size(std::u16string_view s)
{
    size_t n = s.size();
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80)
            continue;
        if (c < 0x800) {
            n += 1;
        } else if (PairAt(s, i)) {
            // Four bytes for the two units.
            n += 2;
            ++i;
        } else {
            n += 2;
        }
    }
    return n;
}

char* PutWtf8(std::u16string_view s, char* out)
{
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (PairAt(s, i))
            c = CombineSurrogates(c, s[++i]);
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string ToWtf8(std::u16string_view s)
{
    std::string bytes(Wtf8Size(s), '\0');
    PutWtf8(s, bytes.data());
    return bytes;
}

char16_t* PutWtf8Units(std::string_view bytes, char16_t* out)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        const char* ascii = SkipAsciiBytes(p, end);
        for (; p != ascii; ++p)
            *out++ = static_cast<char16_t>(*p);
        if (p == end)
            break;
        const Wtf8Step s = Wtf8StepAt(reinterpret_cast<const unsigned char*>(p));
        *out++ = s.units[0];
        if (s.count == 2)
            *out++ = s.units[1];
        p += s.length;
    }
    return out;
}

std::u16string Wtf8ToUnits(std::string_view bytes)
{
    std::u16string units(bytes.size(), u'\0');
    units.resize(static_cast<size_t>(PutWtf8Units(bytes, units.data()) - units.data()));
    return units;
}

size_t Wtf8Units(std::string_view bytes)
{
    // Every byte that starts a sequence is a unit, and a four-byte one two.
    size_t n = 0;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        n += (u & 0xC0) != 0x80 ? 1 : 0;
        n += u >= 0xF0 ? 1 : 0;
    }
    return n;
}

std::strong_ordering CompareWtf8(std::string_view a, std::u16string_view b)
{
    const size_t same = CommonAscii(a, b);
    ViewReader rest(b.substr(same));
    return CompareUnits(UnitReader(a.substr(same)), rest);
}

std::strong_ordering CompareWtf8(std::string_view a, std::string_view b)
{
    // Equal bytes are equal units; the order of units differs from that of
    // bytes only past the first byte that differs.
    size_t same = 0;
    const size_t n = std::min(a.size(), b.size());
    while (same < n && a[same] == b[same] && static_cast<unsigned char>(a[same]) < 0x80)
        ++same;
    UnitReader rest(b.substr(same));
    return CompareUnits(UnitReader(a.substr(same)), rest);
}

void AppendWtf8AsUtf8(std::string_view bytes, std::string& out)
{
    // Only a lone surrogate's form (ED A0..BF xx) differs from UTF-8 proper.
    size_t from = 0;
    for (size_t at = bytes.find('\xED'); at != std::string_view::npos; at = bytes.find('\xED', at + 3)) {
        if (static_cast<unsigned char>(bytes[at + 1]) < 0xA0)
            continue;
        out.append(bytes.substr(from, at - from));
        out.append("\xEF\xBF\xBD");
        from = at + 3;
    }
    out.append(bytes.substr(from));
}

} // namespace jwwgaibu
