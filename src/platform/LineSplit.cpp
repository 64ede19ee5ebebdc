// Splitting a text into its lines, and finding where a piece of a file may
// be cut so that its lines are those of the whole.
#include "platform/LineSplit.h"

namespace jwwgaibu {

void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine)
{
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    const char16_t* p = begin;
    while (p != end) {
#if defined(__SSE2__) || defined(_M_X64)
        // Sixteen code units at a time while none of them is below U+000E
        // (unsigned: taking 0x0D away leaves nothing of exactly those).
        while (end - p >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            const __m128i limit = _mm_set1_epi16(0x0D);
            const __m128i zero = _mm_setzero_si128();
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(a, limit), zero),
                                               _mm_cmpeq_epi16(_mm_subs_epu16(b, limit), zero))) != 0)
                break;
            p += 16;
        }
#endif
        p = SkipPlainUnits(p, end);
        if (p == end)
            break;
        const char16_t c = *p;
        if (c != u'\r' && c != u'\n') {
            ++p;
            continue;
        }
        onLine(std::u16string_view(start, static_cast<size_t>(p - start)));
        p += c == u'\r' && p + 1 != end && p[1] == u'\n' ? 2 : 1;
        start = p;
    }
    if (start != end)
        onLine(std::u16string_view(start, static_cast<size_t>(end - start)));
}

size_t LastLineEnd(std::string_view body, size_t unit, bool bigEndian)
{
    auto at = [&](size_t i) -> char16_t {
        if (unit == 1)
            return static_cast<unsigned char>(body[i]);
        const auto b0 = static_cast<unsigned char>(body[i * 2]);
        const auto b1 = static_cast<unsigned char>(body[i * 2 + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    size_t units = body.size() / unit;
    if (units > 0 && at(units - 1) == u'\r')
        --units;
    for (size_t i = units; i-- > 0;) {
        const char16_t c = at(i);
        if (c == u'\n')
            return (i + 1) * unit;
        if (c == u'\r')
            return (at(i + 1) == u'\n' ? i + 2 : i + 1) * unit;
    }
    return 0;
}

} // namespace jwwgaibu
