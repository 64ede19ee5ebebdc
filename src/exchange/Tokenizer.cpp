// Splitting one exchange-file record into its tokens.
#include "exchange/Tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace jwwgaibu {

namespace {

// What each ASCII character does while splitting and once splitting is off:
// kept in the token, or not (separators, the quote and the equals sign while
// splitting; control characters always).
constexpr uint8_t kKeptSplitting = 1;
constexpr uint8_t kKeptQuoted = 2;

constexpr std::array<uint8_t, 128> MakeAsciiClasses()
{
    std::array<uint8_t, 128> classes{};
    for (size_t c = u' '; c < classes.size(); ++c) {
        const bool special = c == u' ' || c == u'"' || c == u'=';
        classes[c] = static_cast<uint8_t>(kKeptQuoted | (special ? 0 : kKeptSplitting));
    }
    return classes;
}
constexpr std::array<uint8_t, 128> kAsciiClasses = MakeAsciiClasses();

// The test FirstToken makes eight bytes at a time picks the same characters.
constexpr bool KeptSplittingIsWordTest()
{
    for (size_t c = 0; c < kAsciiClasses.size(); ++c) {
        const bool word = c >= u'!' && c != u'"' && c != u'=';
        if (((kAsciiClasses[c] & kKeptSplitting) != 0) != word)
            return false;
    }
    return true;
}
static_assert(KeptSplittingIsWordTest());

// True for a character that goes into the token as it stands. Everything
// above ASCII does: wide characters, each half of a surrogate pair,
// half-width katakana. Control characters never do.
bool Plain(char16_t c, uint8_t kept)
{
    return c >= kAsciiClasses.size() || (kAsciiClasses[c] & kept) != 0;
}

// The end of the run of plain characters from p while splitting. Four code
// units at a time while none of them can end it: a unit below '!' (blanks,
// tabs, control characters), '"' or '='. (x - 1 per unit) & ~x sets a unit's
// top bit exactly when some unit of x is zero, so a word with none of the
// three sets nothing; units from U+8000 on never borrow.
const char16_t* SkipPlainSplitting(const char16_t* p, const char16_t* end)
{
    constexpr uint64_t kOnes = 0x0001000100010001u;
    constexpr uint64_t kTops = 0x8000800080008000u;
    while (end - p >= 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t quote = word ^ (kOnes * u'"');
        const uint64_t equals = word ^ (kOnes * u'=');
        const uint64_t stops = ((word - kOnes * u'!') & ~word) | ((quote - kOnes) & ~quote) |
                               ((equals - kOnes) & ~equals);
        if ((stops & kTops) != 0)
            break;
        p += 4;
    }
    while (p != end && Plain(*p, kKeptSplitting))
        ++p;
    return p;
}

// Sixteen code units of a line, sorted into two masks, bit k for unit k:
// separators (blank, tab) and the units that need the careful splitting
// (the quote, the equals sign, control characters).
struct TBlockClasses {
    uint32_t separators;
    uint32_t special;
};

TBlockClasses Classify16(const char16_t* p)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    auto separators = [](__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(' ')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\t')));
    };
    // Below U+0020 unsigned: nothing is left after taking 0x1F away.
    auto special = [](__m128i v) {
        const __m128i control = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\t')),
                                                 _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x1F)),
                                                                 _mm_setzero_si128()));
        return _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')),
                                                  _mm_cmpeq_epi16(v, _mm_set1_epi16('='))));
    };
    return {static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(separators(a), separators(b)))),
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(special(a), special(b))))};
#else
    TBlockClasses classes{0, 0};
    for (uint32_t k = 0; k < 16; ++k) {
        const char16_t c = p[k];
        classes.separators |= static_cast<uint32_t>(c == u' ' || c == u'\t') << k;
        classes.special |= static_cast<uint32_t>((c < u' ' && c != u'\t') || c == u'"' || c == u'=') << k;
    }
    return classes;
#endif
}

} // namespace

bool TTokenizer::SplitPlain(std::u16string_view line)
{
    // Token i is the i-th run of units that are no separators, sixteen
    // units looked at a time: a run starts or ends where the mask of
    // separators changes from one unit to the next.
    const char16_t* const base = line.data();
    const size_t size = line.size();
    size_t runs = 0;
    size_t runStart = 0;
    uint32_t inRun = 0; // the unit before the block belongs to a run
    std::array<char16_t, 16> tail{};
    for (size_t at = 0; at < size; at += 16) {
        const char16_t* block = base + at;
        uint32_t valid = 0xFFFF;
        uint32_t before = 0;
        if (size - at < 16) {
            const auto left = static_cast<uint32_t>(size - at);
            valid = (uint32_t{1} << left) - 1;
            if (size >= 16) {
                // The last sixteen units of the line, those before at
                // shifted out.
                block = base + size - 16;
                before = 16 - left;
            } else {
                std::copy(block, base + size, tail.begin());
                block = tail.data();
            }
        }
        TBlockClasses classes = Classify16(block);
        classes.separators >>= before;
        classes.special >>= before;
        if ((classes.special & valid) != 0)
            return false;
        const uint32_t kept = ~classes.separators & valid;
        for (uint32_t edges = (kept ^ (kept << 1 | inRun)) & valid; edges != 0; edges &= edges - 1) {
            const size_t i = at + static_cast<size_t>(std::countr_zero(edges));
            if (inRun == 0) {
                runStart = i;
            } else {
                if (runs == tokens_.size())
                    tokens_.emplace_back();
                tokens_[runs].view = line.substr(runStart, i - runStart);
                tokens_[runs].inText = false;
                if (++runs == static_cast<size_t>(kMaxTokens)) {
                    count_ = kMaxTokens;
                    return true;
                }
            }
            inRun ^= 1;
        }
    }
    if (inRun != 0) {
        if (runs == tokens_.size())
            tokens_.emplace_back();
        tokens_[runs].view = line.substr(runStart);
        tokens_[runs].inText = false;
        ++runs;
    } else if (runs > 0) {
        // A separator at the end leaves one empty token.
        if (runs == tokens_.size())
            tokens_.emplace_back();
        tokens_[runs].view = {};
        tokens_[runs].inText = false;
        ++runs;
    }
    count_ = static_cast<int32_t>(runs);
    return true;
}

void TTokenizer::Split(std::u16string_view line)
{
    count_ = 0;
    if (line.empty() || SplitPlain(line))
        return;

    size_t cur = 0;
    auto start = [this](size_t i) {
        if (i == tokens_.size())
            tokens_.emplace_back();
        TToken* t = &tokens_[i];
        t->view = {};
        t->inText = false;
        return t;
    };
    TToken* token = start(0);
    // Appends [run, end) to the token: the piece grows while the runs touch,
    // a dropped character between them makes the token a text of its own.
    auto append = [&token](const char16_t* run, const char16_t* end) {
        if (run == end)
            return;
        const auto n = static_cast<size_t>(end - run);
        std::u16string_view& v = token->view;
        if (v.empty()) {
            v = std::u16string_view(run, n);
        } else if (!token->inText && v.data() + v.size() == run) {
            v = std::u16string_view(v.data(), v.size() + n);
        } else {
            if (!token->inText) {
                token->text.assign(v);
                token->inText = true;
            }
            token->text.append(run, n);
            v = token->text;
        }
    };

    bool splitting = true;
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    while (p != end) {
        const char16_t* const run = p;
        if (splitting) {
            p = SkipPlainSplitting(p, end);
        } else {
            while (p != end && Plain(*p, kKeptQuoted))
                ++p;
        }
        append(run, p);
        if (p == end)
            break;

        const char16_t* const at = p;
        const char16_t c = *p++;
        if (splitting && (c == u' ' || c == u'\t')) {
            // Runs of separators make no empty tokens.
            if (token->view.empty())
                continue;
            if (cur + 1 == static_cast<size_t>(kMaxTokens))
                break;
            token = start(++cur);
        } else if (c == u'"' || c == u'=') {
            // Only while splitting: the quote is dropped, the equals sign kept.
            if (c == u'=')
                append(at, p);
            splitting = false;
        }
        // Anything else here is a control character, dropped.
    }
    count_ = static_cast<int32_t>(cur) + 1;
    if (count_ == 1 && token->view.empty())
        count_ = 0;
    // A text of its own may have moved while the list grew.
    for (size_t i = 0; i <= cur; ++i) {
        if (tokens_[i].inText)
            tokens_[i].view = tokens_[i].text;
    }
}

std::string_view TTokenizer::FirstToken(std::string_view head, bool whole)
{
    size_t i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t'))
        ++i;
    const size_t from = i;
    // Eight at a time: a byte below '!' (control characters, blanks, tabs),
    // a quote, an equals sign or one from 0x80 up sets its top bit in stop.
    // Bytes after the first such may be marked too, through the borrows,
    // but never one before it.
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    bool found = false;
    while (!found && head.size() - i >= 8) {
        uint64_t word;
        std::memcpy(&word, head.data() + i, sizeof word);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t equals = word ^ (kOnes * '=');
        const uint64_t stop = ((word - kOnes * '!') | (quote - kOnes) | (equals - kOnes) | word) & kHigh;
        if (stop == 0) {
            i += 8;
        } else if constexpr (std::endian::native == std::endian::little) {
            // The first byte in memory is the lowest.
            i += static_cast<size_t>(std::countr_zero(stop)) / 8;
            found = true;
        } else {
            break;
        }
    }
    while (!found && i < head.size() && static_cast<unsigned char>(head[i]) < kAsciiClasses.size() &&
           (kAsciiClasses[static_cast<unsigned char>(head[i])] & kKeptSplitting) != 0)
        ++i;
    const bool ends = i == head.size() ? whole : head[i] == ' ' || head[i] == '\t';
    if (i == from || !ends)
        return {};
    return head.substr(from, i - from);
}

const std::u16string& TTokenizer::operator[](int32_t i) const
{
    if (i < 0 || i >= count_)
        return empty_;
    const TToken& token = tokens_[static_cast<size_t>(i)];
    if (!token.inText) {
        token.text.assign(token.view);
        token.inText = true;
    }
    return token.text;
}

} // namespace jwwgaibu
