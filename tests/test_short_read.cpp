// The read without entities against the whole read: on generated and
// mutated exchange files in every encoding, every field the short read fills
// must come out as the whole read gives it, and the entities must stay out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "platform/Platform.h"
#include "ReadFields.h"
#include "exchange/TempFileRead.h"
#include "support/FileReaderFaults.h"
#include "TestPeer.h"
#include "TestUtil.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;
using jwwgaibu::TextEncoding;
using Peer = TJGdataTestPeer;
using testutil::EntitiesIn;
using testutil::FirstDifference;
using testutil::NonEntityFields;
using testutil::TFields;
using testutil::U;
using testutil::WriteBytes;

namespace {

// The keys of every row, near misses of them, and t0s no key begins with.
constexpr std::string_view kKeys[] = {
    "file=", "hk", "hs", "hzs", "hcw", "hch", "hcd", "hcc", "bz", "hn", "hrgb", "lgn", "lyn", "lg", "ly",
    "lc", "lt", "lw", "cn$", "cn", "cc", "z1", "z2", "z3", "z4", "z5", "pn", "pl", "msg", "#", "hp", "hhp",
    "ci", "ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2", "pt", "BL", "sl", "sc", "se", "so",
    "sg", "c", "l", "h", "p", "s", "z", "z6", "ms", "B", "bl", "x", "-1", "12.5", "0", "線", "ｱ", "",
};

// What may follow a key directly: digits, suffixes of points, names.
constexpr std::string_view kKeyTails[] = {
    "", "", "", "", "0", "1", "5", "A", "F", "G", "10", "99", "100", "3-", "7ln", "12ci", "4ch", "2-ci",
    "$ＭＳ ゴシック", "名前", "file=C:\\図面\\a b.zumen", "=x", "\"q", "\x01", "x\ty", "ci", "123456789012345678901234567890123",
};

// Tokens after t0: numbers of every shape, words, texts.
constexpr std::string_view kTokens[] = {
    "0", "1", "2", "3", "5", "10", "-2.5", "1e3", "12.75", "255", "-0", "abc", "$F", "1,5", "線",
    "ｱｲ", "file=y", "=", "a=b",
};

// Splitting's own characters between tokens.
constexpr std::string_view kGaps[] = {" ", " ", " ", " ", "\t", "  ", " \t "};

// Line ends, mostly the host's own.
constexpr std::string_view kEnds[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n\r\n"};

// Records hard to tell from entities by their beginning, always among the
// generated ones: four tokens after a non-entity key, file names and quotes
// where t0 ends, control characters, t0 longer than the head.
constexpr std::string_view kOddRecords[] = {
    "hs 1 2 3", "hp1 10 20", "hhp3ln", "lc10 77", "ci", "ci file=a.zumen 1", "cifile=x.zumen 1 2 3",
    "ci\"file=q 1 2 3", "ci= 1 2 3", "\x01lc5 1 2 3", "l\x01" "c6 1 2 3", " \tlt4 1 2 3", "\"lw2 1 2 3",
    "  12 13 14 15", "pt 1 2", "pt 1 2 3", "sl 1 1 1 1 5 5", "msg", "#", "pl",
    "123456789012345678901234567890123 1 2 3", "lynnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 2 3 4",
    "cs 5 1 1 0 \"10", "ch 1 2 3 4", "ch 1 2 3 4 \"", "hp2 5 6 ", "lg3 2", "ly7 1", "lgn  ｸﾞﾙｰﾌﾟ 名",
    "cn0 3 4 1 2", "cn\"$ＭＳ 明朝", "cc12", "pn4", "hrgb 1 2 3 4 5 6 7 8", "BL 1 2 名", "z1",
};

// A random exchange file as text: random records of every key, the odd
// ones, an entity-heavy stretch, line ends of every kind.
std::u16string GenerateFile(std::mt19937& rng)
{
    auto pick = [&rng](const auto& list) -> std::string_view { return list[rng() % std::size(list)]; };
    std::string text;
    std::vector<std::string> odd(std::begin(kOddRecords), std::end(kOddRecords));
    std::shuffle(odd.begin(), odd.end(), rng);
    const size_t records = 20 + rng() % 120;
    for (size_t r = 0; r < records; ++r) {
        std::string line;
        const unsigned shape = rng() % 8;
        if (shape == 0 && !odd.empty()) {
            line = odd.back();
            odd.pop_back();
        } else if (shape <= 2) {
            // An entity as the host writes it: the key and its numbers.
            constexpr std::string_view kEntityKeys[] = {"", "", "ci", "ci", "pt", "sl", "sc", "so", "BL", "ch", "cs"};
            constexpr int kEntityCounts[] = {4, 4, 4, 8, 3, 5, 9, 9, 4, 6, 6};
            const size_t e = rng() % std::size(kEntityKeys);
            line = kEntityKeys[e];
            for (int k = kEntityKeys[e].empty() ? 0 : 1; k < kEntityCounts[e]; ++k) {
                if (!line.empty())
                    line += " ";
                line += k + 1 == kEntityCounts[e] && e >= 9 ? "\"text 名" : std::string(pick(kTokens));
            }
        } else {
            if (rng() % 6 == 0)
                line += pick(kGaps);
            line += pick(kKeys);
            line += pick(kKeyTails);
            const size_t tokens = rng() % 3 == 0 ? rng() % 18 : rng() % 9;
            for (size_t k = 0; k < tokens; ++k) {
                line += pick(kGaps);
                line += pick(kTokens);
            }
            if (rng() % 8 == 0)
                line += rng() % 2 ? " \"quoted text = \"x\" 名" : " ";
        }
        text += line;
        text += r + 1 == records && rng() % 3 == 0 ? std::string_view() : pick(kEnds);
    }
    return U(text);
}

struct TEncoding {
    TextEncoding enc;
    const char* name;
};

constexpr TEncoding kEncodings[] = {
    {TextEncoding::Utf8, "UTF-8 with byte-order mark"},
    {TextEncoding::Utf16LE, "UTF-16 LE with byte-order mark"},
    {TextEncoding::Utf16BE, "UTF-16 BE with byte-order mark"},
    {TextEncoding::Ansi, "code page 932"},
};

// The file's bytes in enc; the line ends are in the text already, so the
// one that encoding adds is taken off again.
std::string Encode(const std::u16string& text, TextEncoding enc)
{
    std::string bytes = jwwgaibu::EncodeLines(std::span<const std::u16string>(&text, 1), enc);
    bytes.resize(bytes.size() - (enc == TextEncoding::Utf16LE || enc == TextEncoding::Utf16BE ? 4 : 2));
    return bytes;
}

// A byte-level change that the text cannot express: a cut anywhere (half a
// character, half a line end), or bytes that are no character.
void Mutate(std::string& bytes, std::mt19937& rng)
{
    constexpr std::string_view kBad[] = {"\x81", "\x82\r", "\xFF", "\xE7\xB7", std::string_view("\0", 1), "\x80\n"};
    switch (rng() % 3) {
    case 0:
        bytes.resize(bytes.size() - rng() % (bytes.size() / 2 + 1));
        break;
    case 1:
        for (int k = 0; k < 4; ++k)
            bytes.insert(rng() % (bytes.size() + 1), kBad[rng() % std::size(kBad)]);
        break;
    default:
        break;
    }
}

class short_read : public testing::Test {
protected:
    std::u16string Write(const std::string& name, std::string_view bytes) const
    {
        const fs::path p = dir_.path() / name;
        WriteBytes(p, bytes);
        return p.u16string();
    }

    // Reads the files one after the other into two fresh objects, whole and
    // without entities, and compares.
    void ExpectSameAsWholeRead(const std::vector<std::u16string>& files, const std::string& what) const
    {
        TJGdata whole;
        TJGdata part;
        for (const auto& fn : files) {
            const bool wholeRead = whole.OpenTempFile(fn);
            const bool partRead = part.OpenTempFile(fn, TJwwReadParts::NoEntities);
            EXPECT_EQ(partRead, wholeRead) << what;
        }
        EXPECT_EQ(FirstDifference(NonEntityFields(part), NonEntityFields(whole)), "") << what;
        EXPECT_EQ(EntitiesIn(part), "") << what;
    }

    testutil::TempDir dir_{"m284-short-read-"};
};

} // namespace

TEST_F(short_read, generated_files_in_every_encoding)
{
    std::mt19937 rng(14);
    for (int round = 0; round < 60; ++round) {
        const std::u16string text = GenerateFile(rng);
        for (const TEncoding& e : kEncodings) {
            std::string bytes = Encode(text, e.enc);
            if (round % 2 == 1)
                Mutate(bytes, rng);
            const std::string what = std::string(e.name) + ", round " + std::to_string(round);
            ExpectSameAsWholeRead({Write("one.txt", bytes)}, what);
        }
    }
}

TEST_F(short_read, a_second_file_adds_to_the_first)
{
    // The first record of each kind is the first of both files; names and
    // points of the second go over those of the first.
    std::mt19937 rng(15);
    for (int round = 0; round < 10; ++round) {
        for (const TEncoding& e : kEncodings) {
            const std::u16string first = Write("first.txt", Encode(GenerateFile(rng), e.enc));
            const std::u16string second = Write("second.txt", Encode(GenerateFile(rng), e.enc));
            ExpectSameAsWholeRead({first, second}, std::string(e.name) + ", round " + std::to_string(round));
        }
    }
}

TEST_F(short_read, large_file_across_pieces_and_a_line_longer_than_the_buffer)
{
    // Records cut by the pieces the file is read in, and one name and one
    // entity line that each outgrow the read buffer.
    std::mt19937 rng(16);
    std::u16string text;
    while (text.size() < 400000)
        text += GenerateFile(rng) + u"\r\n";
    text += u"lyn" + std::u16string(300000, u'名') + u"\r\nlw7\r\n";
    text += u"ci 1 2 " + std::u16string(300000, u'x') + u"\r\nhp9 1 2\r\n";
    for (const TEncoding& e : kEncodings)
        ExpectSameAsWholeRead({Write("big.txt", Encode(text, e.enc))}, e.name);
}

TEST_F(short_read, known_file_reads_its_settings_and_points)
{
    // Entities between the attribute records: the first of each kind still
    // gives the Cur fields, the points are read, no entity is kept.
    const std::u16string fn = Write("known.txt", Encode(U("lg2\r\nly5\r\nlc3\r\n0 0 10 10\r\nci 0 0 5\r\nz1\r\n"
                                                          "lt2\r\nlw1\r\nlc9\r\nch 1 2 3 4 \"lc8 x\r\n"
                                                          "hp1 10 20\r\npl\r\n1 2 3 4\r\n#\r\nhp2 110 20\r\n"),
                                                        TextEncoding::Ansi));
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(fn, TJwwReadParts::NoEntities));
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.CurLay, 5);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurLtp, 2);
    EXPECT_EQ(d.CurWid, 1);
    EXPECT_TRUE(d.WidF);
    EXPECT_EQ(Peer::Col(d), 9);
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_TRUE(d.IPoints[1].flg && d.IPoints[1].x == 10.0 && d.IPoints[1].y == 20.0);
    EXPECT_TRUE(d.IPoints[2].flg && d.IPoints[2].x == 110.0 && d.IPoints[2].y == 20.0);
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(EntitiesIn(d), "");
}

TEST_F(short_read, read_failing_in_mid_file_loads_nothing)
{
    std::string big = "\xEF\xBB\xBF" "lg3\r\nly5\r\nlc4\r\nhp1 10 20\r\n";
    for (int i = 0; i < 20000; ++i)
        big += "lc" + std::to_string(i % 9 + 1) + "\r\n5 6 7 8\r\n";
    big += "hp2 110 20\r\n";
    const std::u16string fn = Write("big.txt", big);
    const std::u16string small = Write("small.txt", "lc7\r\nlt3\r\nhp3 1 2\r\n");
    for (const int64_t failing : {int64_t{1}, int64_t{2}, int64_t{3}}) {
        SCOPED_TRACE(failing);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(small, TJwwReadParts::NoEntities));
        const TFields before = NonEntityFields(d);
        jwwgaibu::platform::FileReader file(fn);
        jwwgaibu::platform::FileReaderFaults::FailFromRead(file, failing);
        EXPECT_FALSE(jwwgaibu::ReadTempFile(d, file, TJwwReadParts::NoEntities));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(FirstDifference(NonEntityFields(d), before), "");
    }
}
