// The text helpers of MyFunc.h: 0-based slicing, blanks stripped, the
// character classes the host's tools test.
#include "MyFunc.h"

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
    const size_t start = i < 0 ? 0 : static_cast<size_t>(i);
    if (start >= s.size() || n <= 0)
        return {};
    return s.substr(start, static_cast<size_t>(n));
}

std::u16string StripBlanks(const std::u16string& s)
{
    std::u16string out;
    out.reserve(s.size());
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
    if (c >= 0xD800 && c <= 0xDBFF)
        return 1;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 2;
    return 0;
}
