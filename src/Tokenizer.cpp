// Splitting one exchange-file record into its tokens.
#include "Tokenizer.h"

namespace jwwgaibu {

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
    for (char16_t c : line) {
        // Everything above ASCII is kept as it stands: wide characters, each
        // half of a surrogate pair, half-width katakana.
        if (c > u'~') {
            token->push_back(c);
            continue;
        }
        const bool separator = splitting && (c == u' ' || c == u'\t');
        if (separator) {
            if (token->empty())
                continue;
            if (cur + 1 == static_cast<size_t>(kMaxTokens))
                break;
            token = &start(++cur);
            continue;
        }
        if (c < u' ')
            continue;
        if (splitting && c == u'"') {
            splitting = false;
            continue;
        }
        if (splitting && c == u'=')
            splitting = false;
        token->push_back(c);
    }
    count_ = static_cast<int32_t>(cur) + 1;
    if (count_ == 1 && token->empty())
        count_ = 0;
}

} // namespace jwwgaibu
