// The buffered writer of the preview's SVG: raw markup, numbers through
// std::to_chars (never the locale), and texts as escaped UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace jwwpreview {

class TSvgOut {
public:
    // Writes into out, in blocks; out must outlive the writer.
    explicit TSvgOut(std::ostream& out);

    // Markup as it is.
    TSvgOut& Raw(std::string_view s);
    // A number read from the file: the shortest text that reads back as the
    // same double; negative zero (and, never valid in SVG, a non-finite
    // value) is written as 0.
    TSvgOut& Num(double v);
    // A computed number: rounded to the writer's decimals, trailing zeros
    // dropped, so that the last bits of a sine never show; non-finite as 0;
    // from 1e16 on, where no decimal is left, as Num.
    TSvgOut& Fix(double v);
    // The same with the given decimals (0..15).
    TSvgOut& Fix(double v, int decimals);
    TSvgOut& Int(int64_t v);
    // "#rrggbb" of a colour value laid out as r + g * 256 + b * 65536.
    TSvgOut& Colour(int32_t value);
    // The text as UTF-8, escaped for XML character data and attribute
    // values. A lone surrogate and characters XML forbids become U+FFFD.
    TSvgOut& Text(const std::u16string& s);

    // Decimals of Fix, 0..15.
    void SetDecimals(int decimals);

    // Writes what is buffered; false once any write failed.
    bool Flush();

private:
    // Room for n more bytes, writing out the block first when it is full.
    char* Room(size_t n);
    void Append(std::string_view s);

    std::ostream& out_;
    std::vector<char> buf_;
    size_t used_ = 0;
    int decimals_ = 3;
};

} // namespace jwwpreview
