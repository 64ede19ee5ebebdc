// The keys of the exchange file's records other than the entities' (each
// entity kind's keys are its row in EntityKinds.h): the reader's rows, the
// commands, the host-side writer and the checker all spell a key through
// these, so that none of them can drift from the others. Alternatives of one
// row are separated by '|', as in the reader's matching order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jwwgaibu::keys {

// ---- The header of the host's file -------------------------------------------

inline constexpr std::u16string_view kFileName = u"file=";    // the drawing's file, the rest of the line
inline constexpr std::u16string_view kAxisAngle = u"hk";
inline constexpr std::u16string_view kGroupScales = u"hs";    // the 16 layer groups' scales
inline constexpr std::u16string_view kSheetSize = u"hzs";
inline constexpr std::u16string_view kKindWidths = u"hcw";    // the text-kind table, a row each
inline constexpr std::u16string_view kKindHeights = u"hch";
inline constexpr std::u16string_view kKindSpacings = u"hcd";
inline constexpr std::u16string_view kKindColours = u"hcc";
inline constexpr std::u16string_view kZusun = u"bz";
inline constexpr std::u16string_view kArea = u"hn";
inline constexpr std::u16string_view kColourValues = u"hrgb";

// ---- Layer names, after their group's or layer's record -----------------------

inline constexpr std::u16string_view kGroupName = u"lgn";
inline constexpr std::u16string_view kLayerName = u"lyn";

// ---- Attributes: the key and its value with no blank between ---------------

inline constexpr std::u16string_view kGroup = u"lg";          // one hexadecimal digit
inline constexpr std::u16string_view kLayer = u"ly";          // one hexadecimal digit
inline constexpr std::u16string_view kColour = u"lc";
inline constexpr std::u16string_view kLineType = u"lt";
inline constexpr std::u16string_view kLineWidth = u"lw";
inline constexpr std::u16string_view kTextKind = u"cn";       // "cn0" carries the free kind's sizes
inline constexpr std::u16string_view kTextCode = u"cc";
inline constexpr std::u16string_view kPointColour = u"pn";
// A font as written: the quote keeps the blanks of its name. The reader's
// splitting drops the quote, so the record reaches the rows as kFont.
inline constexpr std::u16string_view kFontWritten = u"cn\"$";
inline constexpr std::u16string_view kFont = u"cn$";
// The marks of the next entity, bits 1, 2, 4, 8, 16.
inline constexpr std::u16string_view kMarks = u"z1|z2|z3|z4|z5";

// The colour number whose record carries a value after a blank: the solid
// colour, an RGB value.
inline constexpr int32_t kSolidColour = 10;

// ---- Grouping ----------------------------------------------------------------

inline constexpr std::u16string_view kPolylineStart = u"pl";
inline constexpr std::u16string_view kDimensionStart = u"msg";
inline constexpr std::u16string_view kGroupEnd = u"#";        // ends a polyline or a dimension

// ---- Indicated points --------------------------------------------------------

inline constexpr std::u16string_view kIndicatedPoint = u"hp";  // the number and a suffix follow
inline constexpr std::u16string_view kNextPointNo = u"hhp";    // the point the next entity belongs to
// The suffixes after an indicated point's number: alternative i is how
// point sta i + 1 was indicated. After "hhp" the first is no suffix.
inline constexpr std::u16string_view kPointSuffixes = u"-|ln|ci|ch";

// ---- The command file's own ----------------------------------------------------

inline constexpr std::u16string_view kComment = u"h#";
inline constexpr std::u16string_view kQuit = u"hq";            // the whole file: nothing to draw

// Alternative i of keys ("z1|z2" ...), or the empty key past the last.
constexpr std::u16string_view Alternative(std::u16string_view keys, size_t i)
{
    for (; i > 0; --i) {
        const size_t bar = keys.find(u'|');
        if (bar == std::u16string_view::npos)
            return {};
        keys.remove_prefix(bar + 1);
    }
    return keys.substr(0, keys.find(u'|'));
}

// How many alternatives keys holds.
constexpr size_t Alternatives(std::u16string_view keys)
{
    size_t n = 1;
    for (char16_t c : keys)
        n += c == u'|';
    return n;
}

// The alternatives of keys as a table, made when compiling: element i is
// alternative i. N is their count.
template <size_t N>
constexpr std::array<std::u16string_view, N> AlternativeTable(std::u16string_view keys)
{
    std::array<std::u16string_view, N> table{};
    for (size_t i = 0; i < N; ++i)
        table[i] = Alternative(keys, i);
    return table;
}

// The marks' keys, by bit 1, 2, 4, 8, 16.
inline constexpr auto kMarkKeys = AlternativeTable<Alternatives(kMarks)>(kMarks);
// The point suffixes, by sta 1, 2, 3, 4 at 0 .. 3.
inline constexpr auto kPointSuffixKeys = AlternativeTable<Alternatives(kPointSuffixes)>(kPointSuffixes);

} // namespace jwwgaibu::keys
