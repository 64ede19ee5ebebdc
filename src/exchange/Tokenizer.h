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
    // or a double quote. A token is a piece of the line where it can be and
    // a text of the tokenizer's own only where a dropped character splits
    // it, so the line must stay as it is while its tokens are used. Throws
    // only std::bad_alloc.
    void Split(std::u16string_view line);

    // t0 of a line that begins with head (ASCII characters as themselves, a
    // byte from 0x80 up where a character outside ASCII begins; whole: head
    // is the whole line), when head shows it whole and the splitting alone
    // made it: leading blanks and tabs, then ASCII characters kept as they
    // are, then a blank, a tab or the line's end. Empty when head cannot tell
    // (head ends first, or a control character, quote, equals sign or
    // character outside ASCII comes before the end of t0).
    static std::string_view FirstToken(std::string_view head, bool whole);

    // Number of tokens of the last line split.
    int32_t Count() const { return count_; }

    // Token i (0-based); the empty text for i outside 0 .. Count() - 1.
    std::u16string_view View(int32_t i) const
    {
        return i >= 0 && i < count_ ? tokens_[static_cast<size_t>(i)].view : std::u16string_view();
    }

    // Token i as a text of its own, made on first use.
    const std::u16string& operator[](int32_t i) const;

private:
    // Split for a line that only blanks and tabs split, the common case;
    // false for any other line, which is left to the careful splitting.
    bool SplitPlain(std::u16string_view line);

    struct TToken {
        std::u16string_view view;
        // The token is text_, not a piece of the line (or it was asked for
        // as a text).
        mutable bool inText = false;
        mutable std::u16string text;
    };

    // Grows to the most tokens a line had; kept from line to line.
    std::vector<TToken> tokens_;
    int32_t count_ = 0;
    std::u16string empty_;
};

} // namespace jwwgaibu
