// What the preview's fuzz target asks of a picture: well-formed XML (one root,
// tags that nest and match, quoted attributes, escaped markup characters,
// UTF-8 of characters XML allows), every number in the markup finite and
// short, and a page and a drawing of positive size. Each check returns what
// is wrong, empty when nothing is.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace svgcheck {

// The longest number the preview may write: a sign, 16 digits, the point and
// 15 decimals, or a shortest form with an exponent.
constexpr size_t kLongestNumber = 40;

// Names are limited to ASCII: a byte of 0x80 or above falls in none of these ranges, so a tag or
// attribute name that holds one ends there or is refused.
inline bool NameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

inline bool NameChar(char c)
{
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Well-formed UTF-8 of characters XML 1.0 allows.
inline std::string CheckChars(std::string_view s)
{
    // The loop head has no step because a character takes one to four bytes. i moves by n at the
    // bottom, so it stands on the first byte of a sequence at each turn.
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            n = 1;
            c = b;
        } else if (b >= 0xC2 && b < 0xE0) {
            n = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b < 0xF0) {
            n = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b < 0xF5) {
            n = 4;
            c = b & 0x07;
        } else {
            // Lands here for 80..BF, which can only continue a sequence, for C0 and C1, which
            // could only spell ASCII in two bytes, and for F5..FF, which would lie beyond
            // U+10FFFF.
            return "a byte that starts no UTF-8 sequence at " + std::to_string(i);
        }
        // Must come before the loop below, which reads s[i + k] without a bounds test of its own.
        if (i + n > s.size())
            return "a UTF-8 sequence cut at the end";
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return "a UTF-8 sequence cut at " + std::to_string(i);
            // Each continuation byte adds six bits. E3 81 82 starts with c = 3, becomes 0xC1 and
            // then 0x3042.
            c = (c << 6) | (t & 0x3F);
        }
        // Two-byte forms need no test here, since the lead byte starts at C2. E0 81 81 decodes to
        // 0x41, below 0x800, and is refused as a longer spelling of "A".
        const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
        // The gaps leave out most control characters, the surrogates D800..DFFF, and FFFE and
        // FFFF. The upper bound still matters: F4 90 80 80 gives 0x110000.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
                             (c >= 0xE000 && c < 0xFFFE) || (c >= 0x10000 && c <= 0x10FFFF);
        if (overlong || !allowed)
            return "a character XML does not allow at " + std::to_string(i);
        i += n;
    }
    return {};
}

// Character data or an attribute value: no '<', and '&' only as a reference.
inline std::string CheckEscaped(std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<')
            return "a bare '<'";
        if (s[i] != '&')
            continue;
        const size_t end = s.find(';', i);
        if (end == std::string_view::npos)
            return "an unterminated reference";
        const std::string_view ref = s.substr(i + 1, end - i - 1);
        // Just the five predefined names pass. A numeric reference such as &#10; is reported as
        // unknown, and so is the empty name of "&;".
        if (ref != "amp" && ref != "lt" && ref != "gt" && ref != "quot" && ref != "apos")
            return "an unknown reference &" + std::string(ref) + ";";
        // Leaves i on the semicolon, and the loop's ++i then steps past it.
        i = end;
    }
    return {};
}

// Every number of an attribute value (path data, lists, transforms):
// finite and short. Letters and separators between them are passed over.
inline std::string CheckNumbers(std::string_view value)
{
    const char* p = value.data();
    const char* end = p + value.size();
    while (p < end) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            double v = 0.0;
            const auto r = std::from_chars(p, end, v);
            // Tested apart from the finite check because from_chars leaves v at 0.0 when the
            // number does not fit, so 1e999 would look finite below. The message quotes at most 60
            // characters.
            if (r.ec == std::errc::result_out_of_range)
                return "a number out of range: " + std::string(p, std::min<size_t>(static_cast<size_t>(end - p), 60));
            // A lone '-' or '.' starts no number. Stepping over one character keeps the loop
            // moving.
            if (r.ec != std::errc() || r.ptr == p) {
                ++p;
                continue;
            }
            // from_chars also reads "-inf" as a number, which the finite test catches. The length
            // counts every character read, sign and exponent included.
            if (!std::isfinite(v) || static_cast<size_t>(r.ptr - p) > kLongestNumber)
                return "a number not finite or too long: " + std::string(p, r.ptr);
            // Numbers may touch: in "M10-5" the first read stops at the second sign, and the next
            // turn reads -5.
            p = r.ptr;
        } else {
            ++p;
        }
    }
    return {};
}

// The attributes whose values are no numbers.
inline bool Textual(std::string_view name)
{
    // A colour shows why these are exempt: "#1e9999" would be read as the number 1e9999 and
    // reported as out of range. An attribute not listed here has its numbers checked.
    for (std::string_view t : {"class", "fill", "stroke", "xmlns", "text-anchor", "fill-rule", "xml:space"})
        if (name == t)
            return true;
    return false;
}

// A start tag as CheckSvg met it. Values keep their references undecoded, so "&amp;" stays five
// characters, and CheckSvg lets no attribute name occur twice.
struct TElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    // Reads the number at the front of the value, so "10mm" gives 10. A missing attribute, or a
    // value that starts with no number, gives 0.0, which a caller cannot tell from a written zero.
    double Number(std::string_view attribute) const
    {
        for (const auto& [n, v] : attributes)
            if (n == attribute) {
                double d = 0.0;
                std::from_chars(v.data(), v.data() + v.size(), d);
                return d;
            }
        return 0.0;
    }

    std::string Value(std::string_view attribute) const
    {
        for (const auto& [n, v] : attributes)
            if (n == attribute)
                return v;
        return {};
    }
};

// Checks the whole document; the start tags it met go to elements.
inline std::string CheckSvg(std::string_view s, std::vector<TElement>& elements)
{
    // Runs first so that the scan below can go byte by byte: in well-formed UTF-8 no part of a
    // longer sequence equals '<', '&' or a quote.
    if (std::string e = CheckChars(s); !e.empty())
        return e;
    constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (s.substr(0, kProlog.size()) != kProlog)
        return "no XML declaration";
    size_t i = kProlog.size();
    // The names of the elements still open, innermost last. An end tag must match the last one.
    std::vector<std::string> open;
    bool rootSeen = false;
    bool inStyle = false;
    while (i < s.size()) {
        const size_t lt = s.find('<', i);
        const std::string_view text = s.substr(i, (lt == std::string_view::npos ? s.size() : lt) - i);
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
            return "text outside the root element";
        if (std::string e = CheckEscaped(text); !e.empty())
            return e;
        // In "stroke-width:0.25;" the piece after the colon runs to the semicolon and is checked
        // as "0.25". Without a delimiter the piece runs to the end of the text.
        if (inStyle) {
            // Numbers of the style sheet follow a colon or a blank.
            for (size_t k = 0; k < text.size(); ++k)
                if ((text[k] == ':' || text[k] == ' ') && k + 1 < text.size())
                    if (std::string e = CheckNumbers(text.substr(k + 1, text.find_first_of(" ;}", k + 1) - k - 1));
                        !e.empty())
                        return e;
        }
        // The text after the last tag has been checked by now; elements still open are reported
        // after the loop.
        if (lt == std::string_view::npos)
            break;
        i = lt + 1;
        const bool closing = i < s.size() && s[i] == '/';
        if (closing)
            ++i;
        const size_t nameStart = i;
        // Comments, CDATA sections and a DOCTYPE are refused here too, because '!' cannot start a
        // name.
        if (i >= s.size() || !NameStart(s[i]))
            return "a tag without a name at " + std::to_string(lt);
        while (i < s.size() && NameChar(s[i]))
            ++i;
        const std::string name(s.substr(nameStart, i - nameStart));
        if (closing) {
            if (i >= s.size() || s[i] != '>')
                return "a bad end tag </" + name;
            if (open.empty() || open.back() != name)
                return "an end tag </" + name + "> that closes nothing open";
            open.pop_back();
            inStyle = false;
            ++i;
            continue;
        }
        if (open.empty() && rootSeen)
            return "a second root element";
        rootSeen = true;
        TElement element{name, {}};
        bool empty = false;
        for (;;) {
            // If no blank is skipped, i stays equal to this mark and an attribute is refused, so
            // a="1"b="2" fails at b. The two tag ends are tested first because they need no blank.
            const size_t blank = i;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r'))
                ++i;
            if (i >= s.size())
                return "a start tag cut at the end";
            if (s[i] == '>') {
                ++i;
                break;
            }
            if (s.substr(i, 2) == "/>") {
                i += 2;
                empty = true;
                break;
            }
            if (i == blank || !NameStart(s[i]))
                return "a bad attribute in <" + name + ">";
            const size_t an = i;
            while (i < s.size() && NameChar(s[i]))
                ++i;
            std::string attribute(s.substr(an, i - an));
            // The equals sign and the double quote must follow the name directly. At the end of
            // the input substr gives a shorter piece, which fails the comparison.
            if (s.substr(i, 2) != "=\"")
                return "an attribute without a quoted value: " + attribute;
            i += 2;
            const size_t close = s.find('"', i);
            if (close == std::string_view::npos)
                return "an unterminated attribute value";
            const std::string_view value = s.substr(i, close - i);
            if (std::string e = CheckEscaped(value); !e.empty())
                return e + " in " + attribute;
            if (!Textual(attribute))
                if (std::string e = CheckNumbers(value); !e.empty())
                    return e + " in " + attribute;
            for (const auto& [n, v] : element.attributes)
                if (n == attribute)
                    return "attribute " + attribute + " twice";
            // The value is copied out of s, so elements stay usable after the document's text is
            // gone. The name is moved, hence this comes after its last use.
            element.attributes.emplace_back(std::move(attribute), std::string(value));
            i = close + 1;
        }
        // An element closed by "/>" never goes on the stack, as no end tag will follow to take it
        // off.
        if (!empty) {
            open.push_back(name);
            inStyle = name == "style";
        }
        // Appended in document order, a parent before its children, without clearing what the
        // caller passed in. After a fault the list holds the tags completed before it.
        elements.push_back(std::move(element));
    }
    // Reached when nothing but blanks follows the declaration.
    if (!rootSeen)
        return "no root element";
    if (!open.empty())
        return "element <" + open.back() + "> left open";
    return {};
}

} // namespace svgcheck
