// Splitting one exchange-file record into its tokens.
#include "Tokenizer.h"

#include <array>
#include <cstdint>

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

// True for a character that goes into the token as it stands. Everything
// above ASCII does: wide characters, each half of a surrogate pair,
// half-width katakana. Control characters never do.
bool Plain(char16_t c, uint8_t kept)
{
    return c >= kAsciiClasses.size() || (kAsciiClasses[c] & kept) != 0;
}

} // namespace

void TTokenizer::Split(std::u16string_view line)
{
    count_ = 0;
    if (line.empty())
        return;

    size_t cur = 0;
    auto start = [this](size_t i) -> std::u16string& {
        if (tokens_.size() <= i)
            return tokens_.emplace_back();
        tokens_[i].clear();
        return tokens_[i];
    };
    std::u16string* token = &start(cur);
    bool splitting = true;
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    while (p != end) {
        const char16_t* const run = p;
        const uint8_t kept = splitting ? kKeptSplitting : kKeptQuoted;
        while (p != end && Plain(*p, kept))
            ++p;
        token->append(run, static_cast<size_t>(p - run));
        if (p == end)
            break;

        const char16_t c = *p++;
        if (splitting && (c == u' ' || c == u'\t')) {
            // Runs of separators make no empty tokens.
            if (token->empty())
                continue;
            if (cur + 1 == static_cast<size_t>(kMaxTokens))
                break;
            token = &start(++cur);
        } else if (c == u'"' || c == u'=') {
            // Only while splitting: the quote is dropped, the equals sign kept.
            if (c == u'=')
                token->push_back(c);
            splitting = false;
        }
        // Anything else here is a control character, dropped.
    }
    count_ = static_cast<int32_t>(cur) + 1;
    if (count_ == 1 && token->empty())
        count_ = 0;
}

} // namespace jwwgaibu
