// The one UTF-8 codec: the text files, the program's arguments and messages,
// and the POSIX paths. Decoding never stops at bad bytes: each maximal
// ill-formed subsequence (overlongs, surrogate code points and truncated
// sequences included) is one U+FFFD, or, for the paths, bytes kept as they
// are by the caller. Encoding writes a lone surrogate as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace jwwgaibu {

inline constexpr char16_t kReplacement = 0xFFFD;

inline bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point of a high and a low surrogate.
inline uint32_t CombineSurrogates(uint32_t high, uint32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends the UTF-8 bytes of cp (at most U+10FFFF; surrogates are the
// caller's to exclude).
inline void AppendUtf8(std::string& out, uint32_t cp)
{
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

// Writes cp (a scalar value) as one or two UTF-16 code units at out and
// returns the end.
inline char16_t* PutUtf16(uint32_t cp, char16_t* out)
{
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

// The sequence at p (p < end): a well-formed one with its code point, or else
// the maximal ill-formed subsequence there, at least one byte.
struct Utf8Sequence {
    uint32_t cp;
    size_t length;
    bool valid;
};

inline Utf8Sequence Utf8SequenceAt(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = *p;
    if (lead < 0x80)
        return {lead, 1, true};
    size_t need = 0;
    uint32_t cp = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0Fu;
        lo = lead == 0xE0 ? 0xA0 : 0x80;
        hi = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07u;
        lo = lead == 0xF0 ? 0x90 : 0x80;
        hi = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (size_t k = 1; k <= need; ++k) {
        if (static_cast<size_t>(end - p) <= k || p[k] < lo || p[k] > hi)
            return {0, k, false};
        cp = (cp << 6) | (p[k] & 0x3Fu);
        lo = 0x80;
        hi = 0xBF;
    }
    return {cp, need + 1, true};
}

// Copies the run of ASCII bytes at p as code units, eight at a time where it
// can; returns where the run ends.
inline const unsigned char* CopyAscii(const unsigned char* p, const unsigned char* end, char16_t*& out)
{
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080u)
            break;
        for (int k = 0; k < 8; ++k)
            *out++ = p[k];
        p += 8;
    }
    while (p < end && *p < 0x80)
        *out++ = *p++;
    return p;
}

// Walks bytes into out: each run of ASCII as it stands, every other character
// through step(p, end, out), which writes it and returns where it ends.
template <typename Step>
char16_t* DecodeByRuns(std::string_view bytes, char16_t* out, Step&& step)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        p = CopyAscii(p, end, out);
        if (p != end)
            p = step(p, end, out);
    }
    return out;
}

// Appends the run of ASCII code units at text[i] and returns where the run
// ends. Four units go at a time while all four are ASCII.
inline size_t AppendAscii(std::u16string_view text, size_t i, std::string& out)
{
    // The run is measured first, so that out grows by the run alone: a long
    // text of many short runs stays linear.
    const char16_t* const from = text.data() + i;
    const char16_t* const end = text.data() + text.size();
    const char16_t* p = from;
    while (end - p >= 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0xFF80FF80FF80FF80u)
            break;
        p += 4;
    }
    while (p != end && *p < 0x80)
        ++p;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(p - from));
    char* o = out.data() + at;
    for (const char16_t* q = from; q != p; ++q)
        *o++ = static_cast<char>(*q);
    return static_cast<size_t>(p - text.data());
}

// UTF-8 to UTF-16 at out, which has room for one code unit per byte; returns
// the end. The whole-text pair is the public Utf8ToText and TextToUtf8.
char16_t* DecodeUtf8(std::string_view bytes, char16_t* out);

// Appends the UTF-8 of text to out.
void EncodeUtf8(std::u16string_view text, std::string& out);

} // namespace jwwgaibu
