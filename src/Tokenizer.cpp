// Splitting one exchange-file record into its tokens.
#include "Tokenizer.h"

namespace jwwgaibu {

namespace {

// True for a character that goes into the token as it stands. Everything
// above ASCII does: wide characters, each half of a surrogate pair,
// half-width katakana. Control characters never do.
bool Plain(char16_t c, bool splitting)
{
    if (c > u'~')
        return true;
    if (c < u' ')
        return false;
    return !splitting || (c != u' ' && c != u'"' && c != u'=');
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
        while (p != end && Plain(*p, splitting))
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
