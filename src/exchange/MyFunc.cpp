// Common helpers: 0-based text slicing, character classes, file and key
// helpers, colour packing; the number conversions are NumberText.cpp's.

#include "MyFunc.h"

#include <array>
#include <cmath>

#include "text/NumberText.h"
#include "platform/Platform.h"

namespace {

// The test hook for the Escape key; nullptr reads the platform's own state.
TEscKeySource escKeySource = nullptr;

} // namespace

// Small free functions over UTF-16 texts, numbers, files and colours. Positions and lengths count
// code units, so a character outside the basic plane takes two, and CharAt returns one half of it,
// which SurrogateKind can tell apart. Positions out of range give an empty or clamped result
// instead of an exception. The one shared state is the Escape key source, which SetEscKeySource
// replaces and EscPressed consults.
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

double Distance2P(double x1, double y1, double x2, double y2)
{
    // Widened before subtracting: where long double exceeds double, squaring large differences
    // does not overflow midway.
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int32_t StrLen(const std::u16string& s)
{
    return static_cast<int32_t>(s.size());
}

std::u16string CharAt(const std::u16string& s, int32_t i)
{
    if (i < 0 || static_cast<size_t>(i) >= s.size())
        return {};
    return std::u16string(1, s[static_cast<size_t>(i)]);
}

int32_t IndexOfStr(const std::u16string& sub, const std::u16string& s)
{
    // An empty sub counts as not found, whereas find alone would report position 0.
    if (sub.empty() || s.empty())
        return -1;
    const size_t pos = s.find(sub);
    return pos == std::u16string::npos ? -1 : static_cast<int32_t>(pos);
}

std::u16string SubStrFrom(const std::u16string& s, int32_t i)
{
    if (i <= 0)
        return s;
    if (static_cast<size_t>(i) >= s.size())
        return {};
    return s.substr(static_cast<size_t>(i));
}

std::u16string SubStr(const std::u16string& s, int32_t i, int32_t n)
{
    // A negative start moves to 0 without shortening n: SubStr(u"abcd", -2, 3) gives "abc". An n
    // past the end is cut by substr.
    const size_t start = i < 0 ? 0 : static_cast<size_t>(i);
    if (start >= s.size() || n <= 0)
        return {};
    return s.substr(start, static_cast<size_t>(n));
}

std::u16string StripBlanks(const std::u16string& s)
{
    std::u16string out;
    out.reserve(s.size());
    // Drops control characters, blanks and the full-width space U+3000 anywhere in the text, not
    // just at its ends.
    for (char16_t c : s)
        if (c >= u' ' && c != u' ' && c != u'\u3000')
            out += c;
    return out;
}

bool IsHankaku(const std::u16string& s)
{
    // Text comparison, as the bounds are texts: one character is in a range
    // exactly when it lies between the range's bounds.
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

int32_t SurrogateKind(const std::u16string& s)
{
    if (s.empty())
        return 0;
    const char16_t c = s[0];
    // High half 1, low half 2: the pair D842 DFB7 gives 1 for its first unit and 2 for its second.
    if (c >= 0xD800 && c <= 0xDBFF)
        return 1;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 2;
    return 0;
}

bool FileExistsSafe(const std::u16string& fn)
{
    // An empty name is answered here and never reaches the platform.
    return !fn.empty() && jwwgaibu::platform::IsRegularFile(fn);
}

bool DeleteFileSafe(const std::u16string& fn)
{
    return !fn.empty() && jwwgaibu::platform::RemoveFile(fn);
}

bool EscPressed()
{
    return escKeySource ? escKeySource() : jwwgaibu::platform::EscapeKeyDown();
}

void SetEscKeySource(TEscKeySource source)
{
    escKeySource = source;
}

int32_t MakeRGB(int32_t r, int32_t g, int32_t b)
{
    // Unsigned arithmetic: out-of-range parts wrap rather than overflow.
    const uint32_t packed = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u
                          + static_cast<uint32_t>(b) * 65536u;
    // Red sits in the lowest byte: (255, 128, 0) gives 255 + 32768 = 33023. Parts are not masked,
    // so a red of 256 carries into green.
    return static_cast<int32_t>(packed);
}
