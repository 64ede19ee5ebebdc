// Text files: encoding detection, byte-exact decoding of good and bad input
// in every encoding, line ends, encoding, and saving that fails cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "platform/Platform.h"
#include "TestUtil.h"
#include "support/TextLines.h"

using jwwgaibu::TextEncoding;
using testutil::U;
using testutil::Utf8;
using testutil::ReadBytes;
using testutil::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Pins down, byte for byte, how text files are decoded, split into lines, encoded and saved. The
// in-memory tests feed literal bytes or lines to DecodeText, ForEachLine and EncodeLines and
// compare the results with tables. The disk tests load, walk and save real files, and the saving
// tests also check that a failed save leaves the folder as it was. Decoding a file whole and then
// splitting it serves as the yardstick for the walk in chunks, so a fault in those two steps is
// best looked for in the small tables first.
constexpr char16_t kBad = 0xFFFD;
// What code page 932 decodes a lone lead byte or a pair it lacks to.
constexpr char16_t kNoPair = 0x30FB;

// Collects what ForEachLine hands out. Each view is copied into a string, so the result does not
// depend on how long the text lives.
std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    jwwgaibu::ForEachLine(text, [&](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

// Lets the tables hold readable UTF-8 literals; U turns each into the UTF-16 that the tested
// functions use.
std::vector<std::u16string> Us(std::initializer_list<std::string_view> utf8)
{
    std::vector<std::u16string> out;
    for (auto s : utf8)
        out.push_back(U(s));
    return out;
}

class TempFolder : public testing::Test {
protected:
    std::u16string Path(const char* name) const { return (dir_ / name).u16string(); }

    // The names in the folder, sorted: shows a temporary file left behind.
    std::vector<std::string> Names() const
    {
        // The order of a folder listing is not fixed, so the names are sorted before a test
        // compares them.
        std::vector<std::string> names = temp_.Entries();
        std::sort(names.begin(), names.end());
        return names;
    }

    testutil::TempDir temp_{"m284-textfile-"};
    // Initialised from temp_, so it must stay declared after it: members are set up in the order
    // of their declaration.
    const fs::path& dir_ = temp_.path();
};

// Tests that work on files, each in a folder of its own.
using textfile_disk = TempFolder;

} // namespace

TEST(textfile, DecodeText_detects_the_byte_order_mark)
{
    struct Case {
        std::string bytes;
        TextEncoding enc;
        std::u16string text;
    };
    // Without a mark the bytes count as ANSI, even when there are none, and a mark that is found
    // does not become part of the text. Literals are split before a letter such as a because a
    // hexadecimal escape would otherwise swallow it as another digit.
    const Case cases[] = {
        {"", TextEncoding::Ansi, u""},
        {"\xEF\xBB\xBF", TextEncoding::Utf8, u""},
        {"\xFF\xFE", TextEncoding::Utf16LE, u""},
        {"\xFE\xFF", TextEncoding::Utf16BE, u""},
        {"\xEF\xBB\xBF" "\xE7\xB7\x9A\xE5\x88\x86", TextEncoding::Utf8, U("線分")},
        {"\xFF\xFE" "\xDA\x7D\x06\x52", TextEncoding::Utf16LE, U("線分")},
        {"\xFE\xFF" "\x7D\xDA\x52\x06", TextEncoding::Utf16BE, U("線分")},
        {"\x90\xFC\x95\xAA", TextEncoding::Ansi, U("線分")},
        // A byte-order mark cut short is ANSI text: a pair 932 lacks.
        {"\xEF\xBB", TextEncoding::Ansi, {kNoPair}},
        // A second mark is text.
        {"\xEF\xBB\xBF" "\xEF\xBB\xBF" "a", TextEncoding::Utf8, u"\uFEFFa"},
    };
    for (const auto& c : cases) {
        TextEncoding enc = TextEncoding::Ansi;
        EXPECT_EQ(jwwgaibu::DecodeText(c.bytes, enc), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(enc, c.enc) << testing::PrintToString(c.bytes);
    }
}

TEST(textfile, DecodeText_ansi_932)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The meaning of a byte depends on what came before it, so decoding must run from the start.
    // In 82 41 82 82 A0 the first two bytes are a pair the code page lacks, the next 82 82 is
    // U+FF42, its second byte being a lead value too, and A0 stands alone as U+F8F0.
    const Case cases[] = {
        {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", U("ＭＳ ゴシック")},
        {"\xB1\xB2\xB3", U("ｱｲｳ")},
        {"\xA1\xDF", u"\uFF61\uFF9F"},
        {"\x5C\x7E", u"\\~"},
        // The extensions whose mappings the platforms must agree on.
        {"\x87\x90\xED\x40\xFA\x40\xF0\x40", u"\u2252\u7E8A\u2170\uE000"},
        // The single bytes outside the standard set, as Windows maps them.
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        // A lead byte takes any byte after it, as Windows does; a pair the
        // code page lacks is its default character.
        {"\x82\x20" "a", {kNoPair, u'a'}},
        {"\x82\x7F", {kNoPair}},
        {"\x82\x41\x82\x82\xA0", {kNoPair, 0xFF42, 0xF8F0}},
        {"\x85\x40" "a", {kNoPair, u'a'}},
        {"\xEF\xFC\xB1", {kNoPair, 0xFF71}},
        // But never a NUL, CR or LF: there, and at the end, the lead stands
        // alone and the line end stays.
        {"\x82\x0D\x0A", {kNoPair, u'\r', u'\n'}},
        {"\x81\x0A" "a", {kNoPair, u'\n', u'a'}},
        {"a\x82", {u'a', kNoPair}},
    };
    for (const auto& c : cases) {
        // Starts as Utf8, so the check below fails if DecodeText leaves enc alone.
        TextEncoding enc = TextEncoding::Utf8;
        EXPECT_EQ(jwwgaibu::DecodeText(c.bytes, enc), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(enc, TextEncoding::Ansi);
    }
}

TEST(textfile, DecodeText_invalid_utf8)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // A second byte the lead does not allow makes the lead bad on its own, and each byte after it
    // is then bad too. That gives two for the overlong C0 80, three for the surrogate ED A0 80 and
    // four for F4 90 80 80, which lies above U+10FFFF. EF BF BD is no error: it is U+FFFD itself,
    // correctly encoded.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBD", {kBad}},
        {"\x80", {kBad}},
        {"\xBF" "a", {kBad, u'a'}},
        {"\xC0\x80", {kBad, kBad}},
        {"\xC1\xBF", {kBad, kBad}},
        {"\xE0\x80\x80", {kBad, kBad, kBad}},
        {"\xE0\x9F\xBF", {kBad, kBad, kBad}},
        {"\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
        {"\xED\xA0\x80", {kBad, kBad, kBad}},
        {"\xED\xBF\xBF", {kBad, kBad, kBad}},
        {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"\xF5\x80", {kBad, kBad}},
        {"\xFF\xFE" "a", {kBad, kBad, u'a'}},
        // A truncated sequence is one bad character, up to what breaks it.
        {"\xE7\xB7", {kBad}},
        {"\xE7\xB7" "a", {kBad, u'a'}},
        {"\xF0\x9F\x98" "\xE7\xB7\x9A", {kBad, 0x7DDA}},
        {"\xC2", {kBad}},
        {"\xE7\xB7\r\n", {kBad, u'\r', u'\n'}},
    };
    for (const auto& c : cases) {
        TextEncoding enc = TextEncoding::Ansi;
        // The mark in front makes the bytes count as UTF-8; without it they would be read in the
        // ANSI code page.
        EXPECT_EQ(jwwgaibu::DecodeText("\xEF\xBB\xBF" + c.bytes, enc), c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(textfile, DecodeText_utf16_odd_byte_and_lone_surrogates)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The lengths are given because the bytes contain NULs, at which a plain literal would end. In
    // the first two cases a mark and one unit leave one odd byte, which becomes U+FFFD. Lone
    // surrogates pass through unchanged, unlike in the UTF-8 table above.
    const Case cases[] = {
        {std::string("\xFF\xFE" "A\0B", 5), {u'A', kBad}},
        {std::string("\xFE\xFF" "\0A\0", 5), {u'A', kBad}},
        {std::string("\xFF\xFE" "\x00\xD8" "A\0", 6), {0xD800, u'A'}},
        {std::string("\xFE\xFF" "\xDC\x00\xD8\x00", 6), {0xDC00, 0xD800}},
        {std::string("\xFF\xFE" "\x3D\xD8\x00\xDE", 6), u"\U0001F600"},
        {std::string("\xFF\xFE" "\xFD\xFF", 4), {kBad}},
    };
    for (const auto& c : cases) {
        TextEncoding enc = TextEncoding::Ansi;
        EXPECT_EQ(jwwgaibu::DecodeText(c.bytes, enc), c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(textfile, ForEachLine_line_ends)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // A line end closes a line and opens none, so a text ending in one has no empty line after it.
    // CR LF is one end but LF CR is two. In a CR CR LF b the first CR ends a, the CR LF ends an
    // empty line, and b follows. Form feed and vertical tab are ordinary characters.
    const Case cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\n", {u"a"}},
        {u"a\n", {u"a"}},
        {u"a\r", {u"a"}},
        {u"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
        {u"\r\n\r\n", {u"", u""}},
        {u"\n\r", {u"", u""}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\n\nb\n", {u"a", u"", u"b"}},
        {u" \t\f\v", {u" \t\f\v"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << Utf8(c.text);
}

// A line end at every place of a long text, among units that are close to
// one (U+000C, U+000E) or far above ASCII, found wherever it stands in the
// units looked at together.
TEST(textfile, ForEachLine_line_end_anywhere_in_a_long_text)
{
    const std::u16string filler = u"a\u8A18\u000E\u000Cb\uFFFF\u3042 0123456789abcdefghijklmnopqrstu";
    for (const std::u16string end : {u"\r", u"\n", u"\r\n"}) {
        for (size_t at = 0; at <= filler.size(); ++at) {
            const std::u16string before = filler.substr(0, at);
            const std::u16string after = filler.substr(at);
            std::vector<std::u16string> lines = {before};
            // An empty rest adds no line, since nothing follows the line end. An empty beginning
            // does count: at place 0 the first expected line is empty.
            if (!after.empty())
                lines.push_back(after);
            EXPECT_EQ(SplitLines(before + end + after), lines) << at;
        }
    }
}

TEST(textfile, EncodeLines_ansi_932)
{
    struct Case {
        std::vector<std::u16string> lines;
        std::string bytes;
    };
    // Each line gets its CR LF, the last one too, so no lines give no bytes and one empty line
    // gives two. Where several codes decode to one character, encoding settles on one of them:
    // U+2252 is written as 81 E0, though 87 90 decodes to it as well.
    const Case cases[] = {
        {{}, ""},
        {{u""}, "\r\n"},
        {Us({"ＭＳ ゴシック", "ｱｲｳ", "線分"}),
         "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\n" "\xB1\xB2\xB3\r\n" "\x90\xFC\x95\xAA\r\n"},
        {{u"\u2252\u2235\u2170\uFFE2\uE000"}, "\x81\xE0\x81\xE6\xFA\x40\x81\xCA\xF0\x40\r\n"},
        // The single bytes outside the standard set go back as they came.
        {{u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"}, "\x80\xA0\xFD\xFE\xFF\r\n"},
        // Best fit, as Windows writes: a near form where there is one, else
        // '?'; each unit of a surrogate pair is '?'.
        {{u"\u00A2\u00A3\u00AC\u00E9\u00A5"}, "\x81\x91\x81\x92\x81\xCA" "e\\\r\n"},
        {{u"\u20AC\uD55C"}, "??\r\n"},
        {{u"a\U0001F600b"}, "a??b\r\n"},
        {{std::u16string{u'a', 0xD800, u'b', 0xDC00}}, "a?b?\r\n"},
        {{std::u16string{0xDBFF}}, "?\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jwwgaibu::EncodeLines(c.lines, TextEncoding::Ansi), c.bytes) << testing::PrintToString(c.bytes);
}

TEST(textfile, EncodeLines_utf8_and_utf16)
{
    using jwwgaibu::EncodeLines;
    const std::vector<std::u16string> none;
    // The mark is written even when there are no lines, so the encoding survives in an otherwise
    // empty file.
    EXPECT_EQ(EncodeLines(none, TextEncoding::Utf8), "\xEF\xBB\xBF");
    EXPECT_EQ(EncodeLines(Us({"線分", "", "a"}), TextEncoding::Utf8),
              "\xEF\xBB\xBF" "\xE7\xB7\x9A\xE5\x88\x86\r\n\r\na\r\n");
    // A proper surrogate pair becomes one four-byte sequence. A lone half has no UTF-8 form and is
    // written as U+FFFD, so it does not survive a save.
    EXPECT_EQ(EncodeLines(std::vector<std::u16string>{u"\U0001F600", {0xD800, u'x'}, {0xDC00}}, TextEncoding::Utf8),
              "\xEF\xBB\xBF" "\xF0\x9F\x98\x80\r\n" "\xEF\xBF\xBDx\r\n" "\xEF\xBF\xBD\r\n");
    // The eight bytes are two for the mark, two for the character and four for the line end, whose
    // CR and LF are full units in the byte order of the file.
    EXPECT_EQ(EncodeLines(Us({"線"}), TextEncoding::Utf16LE), std::string("\xFF\xFE\xDA\x7D\r\0\n\0", 8));
    EXPECT_EQ(EncodeLines(Us({"線"}), TextEncoding::Utf16BE), std::string("\xFE\xFF\x7D\xDA\0\r\0\n", 8));
}

TEST(textfile, code_page_round_trip)
{
    // Every character the ANSI code page decodes to goes back to bytes that
    // decode to it again.
    jwwgaibu::platform::AnsiCodePage cp;
    int characters = 0;
    for (unsigned b0 = 0x80; b0 < 0x100; ++b0) {
        // A lead byte is tried with all 256 second bytes, a single byte just once.
        for (unsigned b1 = 0; b1 < (cp.IsLeadByte(static_cast<unsigned char>(b0)) ? 0x100u : 1u); ++b1) {
            std::string bytes(1, static_cast<char>(b0));
            if (cp.IsLeadByte(static_cast<unsigned char>(b0)))
                bytes += static_cast<char>(b1);
            const char16_t c = cp.Decode(bytes);
            // Codes the page lacks decode to one of these two, so a real mapping to them cannot be
            // told from a missing one and both are left out.
            if (c == u'?' || c == 0x30FB)
                continue;
            ++characters;
            // Compares characters, not bytes: when two codes share a character, Encode can return
            // just one of them, and the bytes may differ from those tried.
            ASSERT_EQ(cp.Decode(cp.Encode(c)), c) << std::hex << b0 << ' ' << b1;
        }
    }
    // The count shows that the loop did not pass merely by skipping nearly everything. It holds
    // for code page 932; a page of single bytes has at most 128 characters here.
    if (cp.Number() == 932) {
        EXPECT_GT(characters, 7000);
    }
}

TEST_F(textfile_disk, LoadTextLines_fixtures_in_every_encoding)
{
    struct Case {
        const char* file;
        TextEncoding enc;
    };
    const Case cases[] = {
        {"lines_ansi.txt", TextEncoding::Ansi},
        {"lines_utf8.txt", TextEncoding::Utf8},
        {"lines_utf16le.txt", TextEncoding::Utf16LE},
        {"lines_utf16be.txt", TextEncoding::Utf16BE},
    };
    // The four files hold the same six lines in different encodings. The fifth is empty and must
    // not be dropped.
    const auto expected = Us({"ＭＳ ゴシック", "ｱｲｳ", "線分", "hp12-", "", "x"});
    for (const auto& c : cases) {
        const auto path = (fs::path(M284_TEST_DATA_DIR) / "textfile" / c.file).u16string();
        std::vector<std::u16string> lines;
        TextEncoding enc = TextEncoding::Ansi;
        ASSERT_TRUE(jwwgaibu::LoadTextLines(path, lines, enc)) << c.file;
        EXPECT_EQ(lines, expected) << c.file;
        EXPECT_EQ(enc, c.enc) << c.file;
    }
}

TEST_F(textfile_disk, LoadTextLines_empty_and_bom_only_files_have_no_lines)
{
    for (std::string bytes : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        WriteBytes(dir_ / "t.txt", bytes);
        // The old entry shows that loading replaces the contents of lines instead of adding to
        // them.
        std::vector<std::u16string> lines{u"stale"};
        TextEncoding enc = TextEncoding::Ansi;
        EXPECT_TRUE(jwwgaibu::LoadTextLines(Path("t.txt"), lines, enc));
        EXPECT_TRUE(lines.empty()) << testing::PrintToString(bytes);
    }
}

TEST_F(textfile_disk, LoadTextLines_refuses_missing_files_and_folders)
{
    fs::create_directory(dir_ / "sub");
    for (const char* name : {"missing.txt", "sub", "nofolder/missing.txt"}) {
        std::vector<std::u16string> lines{u"stale"};
        // Starts as Utf8 to show that a failed load resets enc to Ansi, just as it empties lines.
        TextEncoding enc = TextEncoding::Utf8;
        EXPECT_FALSE(jwwgaibu::LoadTextLines(Path(name), lines, enc)) << name;
        EXPECT_TRUE(lines.empty()) << name;
        EXPECT_EQ(enc, TextEncoding::Ansi) << name;

        // The walk must fail before it hands out a single line, so a caller never acts on part of
        // a file that cannot be read.
        int calls = 0;
        enc = TextEncoding::Utf8;
        EXPECT_FALSE(jwwgaibu::ForEachFileLine(Path(name), enc, [&](std::u16string_view) { ++calls; })) << name;
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(enc, TextEncoding::Ansi);
    }
}

// A file far larger than one chunk, with every line end, characters of every
// width and bad bytes in all places: walking it line by line gives exactly
// the lines of decoding it whole.
TEST_F(textfile_disk, ForEachFileLine_matches_whole_decoding)
{
    struct Case {
        std::string bom;
        std::vector<std::string> pieces;
        std::vector<std::string> ends;
    };
    const std::string le = "\xFF\xFE";
    const std::string be = "\xFE\xFF";
    // The pieces mix whole characters with broken ones, and neighbours can join up. In the ANSI
    // case 82 is followed by 85 40: it pairs with the 85 and leaves 40 as an @ sign, while at the
    // end of a line it stands alone before the CR or LF.
    const Case cases[] = {
        {"", {"a", "\x90\xFC", "\xB1", "\x80", "\x82", "\x85\x40"}, {"\r\n", "\n", "\r"}},
        {"\xEF\xBB\xBF", {"a", "\xE7\xB7\x9A", "\xF0\x9F\x98\x80", "\xE7\xB7", "\xC0"}, {"\r\n", "\n", "\r"}},
        {le, {std::string("a\0", 2), "\xDA\x7D", "\x3D\xD8\x00\xDE", std::string("\x00\xD8", 2)},
         {std::string("\r\0\n\0", 4), std::string("\n\0", 2), std::string("\r\0", 2)}},
        {be, {std::string("\0a", 2), "\x7D\xDA", "\xD8\x3D\xDE\x00", std::string("\xDC\x00", 2)},
         {std::string("\0\r\0\n", 4), std::string("\0\n", 2), std::string("\0\r", 2)}},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bom;
        for (size_t line = 0; bytes.size() < 300000; ++line) {
            for (size_t k = 0; k < line * 7 % 131; ++k)
                bytes += c.pieces[(line + k) % c.pieces.size()];
            bytes += c.ends[line % c.ends.size()];
        }
        WriteBytes(dir_ / "big.txt", bytes);

        TextEncoding wholeEnc = TextEncoding::Ansi;
        const auto expected = SplitLines(jwwgaibu::DecodeText(bytes, wholeEnc));
        std::vector<std::u16string> lines;
        TextEncoding enc = TextEncoding::Ansi;
        ASSERT_TRUE(jwwgaibu::LoadTextLines(Path("big.txt"), lines, enc));
        EXPECT_EQ(enc, wholeEnc);
        ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(c.bom);
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of lines.
        EXPECT_TRUE(lines == expected) << testing::PrintToString(c.bom);

        // Only some lines asked for: every line still shows its head (its
        // ASCII beginning exactly, at most kLineHeadUnits units), and the
        // lines kept come out whole, as above.
        auto asciiBeginning = [](std::string_view head) {
            // Only the leading bytes below 0x80 are compared; what a head shows from the first
            // other character on is left open.
            size_t n = 0;
            while (n < head.size() && static_cast<unsigned char>(head[n]) < 0x80)
                ++n;
            return std::string(head.substr(0, n));
        };
        // An arbitrary choice that rests on the ASCII beginning alone, so the walk and the
        // expected lists decide alike. Beginnings of 1, 4 or 7 characters are refused; an empty
        // one is kept.
        auto wanted = [&](std::string_view head) { return asciiBeginning(head).size() % 3 != 1; };
        std::vector<std::string> heads, expectedHeads;
        std::vector<std::u16string> kept, expectedKept;
        std::string wholes, expectedWholes;
        for (const auto& line : expected) {
            std::string head;
            for (size_t n = 0; n < line.size() && n < jwwgaibu::kLineHeadUnits && line[n] < 0x80; ++n)
                head += static_cast<char>(line[n]);
            expectedHeads.push_back(head);
            // Lines in ASCII: whole when they fit.
            const bool ascii = head.size() == std::min(line.size(), jwwgaibu::kLineHeadUnits);
            // One mark for each line: 1 for ASCII that fits in the head, 0 for a longer line whose
            // head is all ASCII, and ? where another character comes within the head, because the
            // flag is not checked there.
            expectedWholes += !ascii ? '?' : line.size() <= jwwgaibu::kLineHeadUnits ? '1' : '0';
            if (wanted(head))
                expectedKept.push_back(line);
        }
        jwwgaibu::platform::FileReader file(Path("big.txt"));
        // The first callback sees the head of every line and answers whether the line is wanted;
        // the second receives the wanted lines in full.
        ASSERT_TRUE(jwwgaibu::ForEachFileLineIf(
            file, enc,
            [&](std::string_view head, bool whole) {
                heads.push_back(asciiBeginning(head));
                // The length of wholes is the index of the current line. Copying the ? takes that
                // line out of the comparison, and the size check keeps the lookup in range if more
                // lines arrive than expected.
                const bool unknown = wholes.size() < expectedWholes.size() && expectedWholes[wholes.size()] == '?';
                wholes += unknown ? '?' : whole ? '1' : '0';
                return wanted(head);
            },
            [&](std::u16string_view line) { kept.emplace_back(line); }));
        EXPECT_EQ(enc, wholeEnc);
        EXPECT_TRUE(heads == expectedHeads) << testing::PrintToString(c.bom);
        EXPECT_EQ(wholes, expectedWholes) << testing::PrintToString(c.bom);
        ASSERT_EQ(kept.size(), expectedKept.size()) << testing::PrintToString(c.bom);
        EXPECT_TRUE(kept == expectedKept) << testing::PrintToString(c.bom);
    }
}

TEST_F(textfile_disk, SaveTextLines_writes_and_replaces)
{
    // The old content is far longer than the new text, so any of it left behind would show.
    WriteBytes(dir_ / "out.txt", std::string(5000, 'z'));
    const auto lines = Us({"ＭＳ ゴシック", "ｱｲｳ", "線分"});

    ASSERT_TRUE(jwwgaibu::SaveTextLines(Path("out.txt"), lines, TextEncoding::Ansi));
    EXPECT_EQ(ReadBytes(dir_ / "out.txt"),
              "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\n" "\xB1\xB2\xB3\r\n" "\x90\xFC\x95\xAA\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});

    // Saves over the first result in another encoding; loading must then find the mark and give
    // the same lines back.
    ASSERT_TRUE(jwwgaibu::SaveTextLines(Path("out.txt"), lines, TextEncoding::Utf8));
    std::vector<std::u16string> back;
    TextEncoding enc = TextEncoding::Ansi;
    ASSERT_TRUE(jwwgaibu::LoadTextLines(Path("out.txt"), back, enc));
    EXPECT_EQ(back, lines);
    EXPECT_EQ(enc, TextEncoding::Utf8);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(textfile_disk, SaveTextLines_fails_cleanly)
{
    const std::vector<std::u16string> lines{u"hq"};
    // A missing folder is not created for the caller, and an empty path is an ordinary failure.
    EXPECT_FALSE(jwwgaibu::SaveTextLines(Path("nofolder/out.txt"), lines, TextEncoding::Ansi));
    EXPECT_FALSE(jwwgaibu::SaveTextLines(u"", lines, TextEncoding::Ansi));

    // A folder standing at the target stays, and nothing is left beside it.
    fs::create_directory(dir_ / "out.txt");
    EXPECT_FALSE(jwwgaibu::SaveTextLines(Path("out.txt"), lines, TextEncoding::Utf8));
    EXPECT_TRUE(fs::is_directory(dir_ / "out.txt"));
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(textfile_disk, SaveTextLines_read_only_folder)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop creating files in it on Windows";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions are not checked";
    WriteBytes(dir_ / "out.txt", "old\r\n");
    // Without write permission no file can be created in the folder, but out.txt itself could
    // still be written. A save that wrote straight into it would succeed and fail this test.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(jwwgaibu::SaveTextLines(Path("out.txt"), std::vector<std::u16string>{u"new"}, TextEncoding::Ansi));
    // Removing files needs write permission on their folder, so it must be back before the
    // temporary folder is cleaned up. The check above is an EXPECT, which lets the test reach this
    // line even when it fails.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir_ / "out.txt"), "old\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
#endif
}

TEST_F(textfile_disk, SaveTextLines_write_cut_short_by_file_size_limit)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit";
#else
    WriteBytes(dir_ / "out.txt", "old\r\n");
    // Each line takes 12 bytes with its CR LF, so the 12000 bytes run well past the 4096 allowed
    // below and the write breaks off part way.
    const std::vector<std::u16string> lines(1000, u"0123456789");
    // The limit holds for a whole process, and lowering the hard limit cannot be undone without
    // privileges. A child process takes it on, so the other tests are not affected.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes beyond the limit fail with EFBIG instead of killing us.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code carries the result to the parent: 0 means the save failed as it should.
        // Leaving through _exit skips destructors and exit handlers, so the child neither removes
        // the folder the parent still needs nor reports test results of its own.
        const bool saved = jwwgaibu::SaveTextLines(Path("out.txt"), lines, TextEncoding::Ansi);
        ::_exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal ended the child, in which case the exit code below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    // The old file must be complete, not cut short or partly overwritten, even though the disk
    // took some of the new bytes.
    EXPECT_EQ(ReadBytes(dir_ / "out.txt"), "old\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
#endif
}
