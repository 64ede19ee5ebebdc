// Splitting one exchange-file record into its tokens.
//
// Blanks and tabs separate tokens; a double quote (dropped) or an equals sign
// (kept) stops the splitting, so the rest of the line, blanks included, goes
// into the current token. Control characters are dropped; every other
// character is kept, half-width katakana and surrogates included. A line
// that ends in a separator ends with one empty token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jwwgaibu {

class TTokenizer {
public:
    // The most tokens a record holds; a longer record keeps its first ones.
    static constexpr int32_t kMaxTokens = 400;

    // Splits line into tokens, replacing those of the previous line. Count()
    // is 0 for a line that holds nothing but blanks, tabs, control characters
    // or a double quote. The storage of the tokens is kept between calls, so
    // splitting allocates only while lines grow longer. Throws only
    // std::bad_alloc.
    void Split(std::u16string_view line);

    // Number of tokens of the last line split.
    int32_t Count() const { return count_; }

    // Token i (0-based); the empty text for i outside 0 .. Count() - 1.
    const std::u16string& operator[](int32_t i) const
    {
        return i >= 0 && i < count_ ? tokens_[static_cast<size_t>(i)] : empty_;
    }

private:
    std::vector<std::u16string> tokens_;
    int32_t count_ = 0;
    std::u16string empty_;
};

} // namespace jwwgaibu
