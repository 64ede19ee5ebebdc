// What the micro-benchmarks share: the exchange files the generator wrote
// at build time, their records, and the records of one family.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "support/TextLines.h"

namespace bench {

// The generated file of 10^5 entities: "cp932" or "utf8".
inline std::u16string DataFile(std::string_view encoding)
{
    return (std::filesystem::path(M284_BENCH_DATA_DIR) /
            ("exchange-" + std::string(encoding) + ".txt")).u16string();
}

// The file's bytes.
inline std::string DataBytes(std::string_view encoding)
{
    std::ifstream in(std::filesystem::path(DataFile(encoding)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's records as the reader sees them.
inline std::vector<std::u16string> Records(std::string_view encoding = "cp932")
{
    std::vector<std::u16string> lines;
    jwwgaibu::TextEncoding enc{};
    jwwgaibu::LoadTextLines(DataFile(encoding), lines, enc);
    return lines;
}

// The record families of the reader, each named by the keys its records
// start with.
enum class Kind { Header, Attributes, Lines, Texts, Solids, CirclesArcs, PointsMarks, Blocks };

// The family of a record: the first key of this table it starts with; a
// record of bare numbers is a line.
inline Kind Classify(std::u16string_view r)
{
    struct Row {
        std::u16string_view key;
        Kind kind;
    };
    constexpr Row rows[] = {
        {u"file=", Kind::Header}, {u"hk", Kind::Header}, {u"hs", Kind::Header}, {u"hzs", Kind::Header},
        {u"hcw", Kind::Header}, {u"hch", Kind::Header}, {u"hcd", Kind::Header}, {u"hcc", Kind::Header},
        {u"hn", Kind::Header}, {u"hrgb", Kind::Header}, {u"lgn", Kind::Header}, {u"lyn", Kind::Header},
        {u"hp", Kind::Header},
        {u"ch ", Kind::Texts}, {u"cv ", Kind::Texts}, {u"cs ", Kind::Texts}, {u"cr ", Kind::Texts},
        {u"co ", Kind::Texts}, {u"cp ", Kind::Texts}, {u"ct ", Kind::Texts}, {u"ck ", Kind::Texts},
        {u"cz ", Kind::Texts}, {u"c2 ", Kind::Texts},
        {u"sl ", Kind::Solids}, {u"sc ", Kind::Solids}, {u"se ", Kind::Solids}, {u"so ", Kind::Solids},
        {u"sg ", Kind::Solids},
        {u"ci ", Kind::CirclesArcs}, {u"pt ", Kind::PointsMarks}, {u"BL ", Kind::Blocks},
    };
    for (const Row& row : rows) {
        if (r.starts_with(row.key))
            return row.kind;
    }
    const bool number = !r.empty() && (r[0] == u'-' || (r[0] >= u'0' && r[0] <= u'9'));
    return number ? Kind::Lines : Kind::Attributes;
}

// The records of one family, in file order.
inline std::vector<std::u16string> Family(const std::vector<std::u16string>& records, Kind kind)
{
    std::vector<std::u16string> out;
    for (const std::u16string& r : records) {
        if (Classify(r) == kind)
            out.push_back(r);
    }
    return out;
}

// The file read into an object, as m284 and the example tool read it.
inline void ReadFile(TJGdata& d, std::string_view encoding = "cp932")
{
    d.OpenTempFile(DataFile(encoding));
}

} // namespace bench
