// Splitting text into lines at CR LF, LF or CR: a whole text, the place a
// piece of a file may be cut, and the walk that looks at no more of a line
// than its head and its end unless the line is wanted.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace jwwgaibu {

// Calls onLine for each line of text (line ends CR LF, LF, CR).
void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine);

// Where the decoding of body may stop: just after its last line end (a CR
// LF kept whole, so a CR as the very last unit does not count, its LF may
// follow), or 0 when body holds none. unit is 1, or 2 for UTF-16.
size_t LastLineEnd(std::string_view body, size_t unit, bool bigEndian);

// The first of the code units from p on that may be below U+000E (a line
// end among them), or where fewer than four are left: four units at a time,
// (x - 0x000E per unit) & ~x setting a unit's top bit just for those.
inline const char16_t* SkipPlainUnits(const char16_t* p, const char16_t* end)
{
    while (end - p >= 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word - 0x000E000E000E000Eu) & ~word & 0x8000800080008000u) != 0)
            break;
        p += 4;
    }
    return p;
}

// The most characters of the head that ForEachFileLineIf shows.
inline constexpr size_t kLineHeadUnits = 32;

// The CR and LF bytes of [begin, end), found 64 at a time: a mask of their
// places in one block, so that a line end costs no loop of its own.
class LineEnds {
public:
    LineEnds(const unsigned char* begin, const unsigned char* end) : block_(begin), end_(end) { Load(); }

    // The first CR or LF at p or after it, or end; p never goes back.
    const unsigned char* Next(const unsigned char* p)
    {
        for (;;) {
            // p lies before the block when a line outgrew the last one.
            const size_t at = p > block_ ? static_cast<size_t>(p - block_) : 0;
            if (at < kBlock) {
                const uint64_t ahead = mask_ & (~uint64_t{0} << at);
                if (ahead != 0)
                    return block_ + std::countr_zero(ahead);
            }
            if (end_ - block_ <= static_cast<ptrdiff_t>(kBlock))
                return end_;
            block_ += kBlock;
            Load();
        }
    }

private:
    static constexpr size_t kBlock = 64;

    void Load()
    {
        const auto left = static_cast<size_t>(end_ - block_);
        mask_ = 0;
#if defined(__SSE2__) || defined(_M_X64)
        if (left >= kBlock) {
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            for (size_t k = 0; k < kBlock; k += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block_ + k));
                const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
                mask_ |= static_cast<uint64_t>(static_cast<unsigned>(hits)) << k;
            }
            return;
        }
#endif
        for (size_t k = 0; k < std::min(left, kBlock); ++k)
            mask_ |= static_cast<uint64_t>(block_[k] == '\r' || block_[k] == '\n') << k;
    }

    const unsigned char* block_;
    const unsigned char* const end_;
    uint64_t mask_ = 0;
};

// The same over UTF-16 code units, which are rare: four at a time while
// none of them is below U+000E, as ForEachLine goes.
class Utf16LineEnds {
public:
    Utf16LineEnds(const char16_t*, const char16_t* end) : end_(end) {}

    const char16_t* Next(const char16_t* p) const
    {
        for (;;) {
            p = SkipPlainUnits(p, end_);
            const char16_t* const stop = std::min(end_, p + 4);
            while (p != stop && *p != u'\r' && *p != u'\n')
                ++p;
            if (p != stop || p == end_)
                return p;
        }
    }

private:
    const char16_t* const end_;
};

// The head of the line at p (of n units) for keep: the bytes as they are,
// or the units copied into buf, 0x80 for any above ASCII.
inline std::string_view LineHead(const unsigned char* p, size_t n, std::array<char, kLineHeadUnits>&)
{
    return {reinterpret_cast<const char*>(p), std::min(n, kLineHeadUnits)};
}

inline std::string_view LineHead(const char16_t* p, size_t n, std::array<char, kLineHeadUnits>& buf)
{
    const size_t most = std::min(n, buf.size());
    for (size_t k = 0; k < most; ++k)
        buf[k] = static_cast<char>(p[k] < 0x80 ? p[k] : 0x80);
    return {buf.data(), most};
}

// Splits [p, end) into lines as ForEachLine does and calls take(begin, end)
// for those that keep(head, whole) asks for; the rest are only looked at as
// far as their head and their line end.
template <typename Unit, typename Keep, typename Take>
void ForEachKeptLine(const Unit* p, const Unit* const end, Keep& keep, Take&& take)
{
    std::array<char, kLineHeadUnits> buf{};
    std::conditional_t<sizeof(Unit) == 1, LineEnds, Utf16LineEnds> ends(p, end);
    while (p != end) {
        const Unit* const lineEnd = ends.Next(p);
        const auto units = static_cast<size_t>(lineEnd - p);
        const std::string_view head = LineHead(p, units, buf);
        if (keep(head, head.size() == units))
            take(p, lineEnd);
        p = lineEnd;
        if (p != end)
            p += *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
    }
}

} // namespace jwwgaibu
