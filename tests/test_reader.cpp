// Reading the exchange file: tokens, the matching order, loading whole files
// in every encoding, and input of any shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FileFixtures.h"
#include "Invariants.h"
#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"
#include "exchange/Tokenizer.h"

using Peer = TJGdataTestPeer;
using testutil::EntityInvariantFault;
using testutil::U;
using testutil::Utf8;

namespace {

// Binds the shared helper to this class's test peer, so the tests can hand over records as strings
// without a file, its encoding or its line ends coming into play.
void Read(TJGdata& d, const std::vector<std::string_view>& records)
{
    testutil::Read<Peer>(d, records);
}

// Uses a new tokenizer for each line and copies the tokens out, so cases compare as whole vectors
// and nothing carries over from an earlier line. Tests about reuse must keep their own TTokenizer
// instead.
std::vector<std::u16string> Split(std::u16string_view line)
{
    jwwgaibu::TTokenizer t;
    t.Split(line);
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < t.Count(); ++i)
        out.push_back(t[i]);
    return out;
}

// The folder comes from a macro that the build has to define. The fixtures are read from there and
// not written by the tests.
std::u16string Data(std::string_view name)
{
    return U(std::string(M284_TEST_DATA_DIR) + "/reader/" + std::string(name));
}

// Files of the given bytes in a scratch folder of the test's own.
class TempDir : public testutil::TempDir {
public:
    TempDir() : testutil::TempDir("m284-reader-") {}

    // Binary mode matters: a text stream on Windows would turn each LF into CR LF and spoil the
    // line end and UTF-16 cases. The stream is a temporary, so it is closed at the end of its
    // statement and the file is complete before the path is returned. The length is passed along,
    // so zero bytes are written too, and a second call with the same name replaces the file.
    std::u16string Write(const std::string& name, std::string_view bytes) const
    {
        const auto p = path() / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p.u16string();
    }
    std::u16string Path() const { return path().u16string(); }
};

} // namespace

// ---- Tokens ------------------------------------------------------------------

TEST(reader, tokens_split_as_the_host_writes_them)
{
    struct Case {
        std::u16string line;
        std::vector<std::u16string> tokens;
    };
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"\t \t", {}},
        {u"\"", {}},
        {u"  \"", {}},
        {u"\x01\x02", {}},
        {u"lg2", {u"lg2"}},
        {u"  lg2   1  ", {u"lg2", u"1", u""}},
        {u"hk 12.5 ", {u"hk", u"12.5", u""}},
        {u"a\tb\t\tc", {u"a", u"b", u"c"}},
        // The double quote is dropped and stops splitting; blanks, quotes and
        // equals signs after it stay.
        {u"ch 1 2 3 4 \"a  b \"c\" =d ", {u"ch", u"1", u"2", u"3", u"4", u"a  b \"c\" =d "}},
        {u"ch 1 2 3 4 \"", {u"ch", u"1", u"2", u"3", u"4", u""}},
        {u"cn\"$ＭＳ ゴシック", {u"cn$ＭＳ ゴシック"}},
        {u"cn$ＭＳ ゴシック", {u"cn$ＭＳ", u"ゴシック"}},
        // After the quote a tab is dropped, blanks stay.
        {u"a \"\tb c", {u"a", u"b c"}},
        // The equals sign is kept and stops splitting.
        {u"file=C:\\図面 1\\a.zumen", {u"file=C:\\図面 1\\a.zumen"}},
        {u"x y=1 2", {u"x", u"y=1 2"}},
        // Control characters are dropped wherever they stand; DEL is kept.
        {u"a\x01" u"b c\x7f\r", {u"ab", u"c\x7f"}},
        {u"a \x01", {u"a", u""}},
        // Wide characters, the ideographic space, half-width katakana and
        // surrogates are kept as they are.
        {u"名前　二 ﾃｽﾄ", {u"名前　二", u"ﾃｽﾄ"}},
        {u"t \U0001F600x", {u"t", u"\U0001F600x"}},
        {std::u16string{u'a', 0xD800, u' ', 0xDC00, u'b'},
         {std::u16string{u'a', 0xD800}, std::u16string{0xDC00, u'b'}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.line), c.tokens) << Utf8(c.line);
}

TEST(reader, tokens_of_a_long_record_keep_the_first_400)
{
    std::u16string line;
    // Each number is followed by a blank, so the line offers 10000 tokens. As each token is its
    // own position, the last one kept shows where reading stopped.
    for (int i = 1; i <= 10000; ++i)
        line += U(std::to_string(i)) + u' ';
    const auto tokens = Split(line);
    ASSERT_EQ(tokens.size(), 400u);
    EXPECT_EQ(tokens.front(), u"1");
    EXPECT_EQ(tokens.back(), u"400");

    // Exactly 400 tokens and a trailing blank: no 401st, empty token.
    std::u16string exact;
    // The blank after the 400th token would normally open an empty one, as in "lg2 ". Here the
    // limit has to win over that rule.
    for (int i = 1; i <= 400; ++i)
        exact += U(std::to_string(i)) + u' ';
    const auto t400 = Split(exact);
    ASSERT_EQ(t400.size(), 400u);
    EXPECT_EQ(t400.back(), u"400");
}

// The splitting rules one unit at a time, as the reference for lines of
// any mix: blanks and tabs split until a quote (dropped) or an equals sign
// (kept); control characters are dropped; a separator at the end leaves an
// empty token; the first 400 tokens are kept.
std::vector<std::u16string> ReferenceSplit(std::u16string_view line)
{
    // Starts with one empty token, the one being filled. Text is appended to the last token
    // throughout, so there is no separate case for the first.
    std::vector<std::u16string> tokens(1);
    bool splitting = true;
    for (const char16_t c : line) {
        if (splitting && (c == u' ' || c == u'\t')) {
            // An empty last token means that the separator leads the line or follows another, so
            // it opens nothing. For "a  b" the first blank adds the token and the second finds it
            // still empty.
            if (!tokens.back().empty()) {
                // Must leave the loop and not merely skip the new token: otherwise the text after
                // the blank would run on into the 400th token, and "400 401" would end as
                // "400401".
                if (tokens.size() == 400)
                    break;
                tokens.emplace_back();
            }
        } else if (splitting && (c == u'"' || c == u'=')) {
            if (c == u'=')
                tokens.back() += c;
            // One way only: once it is false, blanks, quotes and equals signs fall through to the
            // last branch and are kept as text, while a tab is below 0x20 and gets dropped.
            splitting = false;
        } else if (c >= 0x20) {
            tokens.back() += c;
        }
    }
    // Tells a line without text from one with a trailing separator: "   " leaves a single empty
    // token and becomes none, while "a " has two tokens and keeps its empty one.
    if (tokens.size() == 1 && tokens[0].empty())
        tokens.clear();
    return tokens;
}

// Random lines of every length around the sixteen units looked at a time,
// split one after the other by one tokenizer, against the reference.
TEST(reader, tokens_of_random_lines_follow_the_rules)
{
    // The order counts: the shortened alphabet is the first eight units, four of which are
    // separators, so tokens there are short and runs of blanks frequent. A unit added among the
    // first eight changes what two thirds of the lines contain.
    constexpr char16_t kUnits[] = {u'a', u'1', u'-', u'.', u' ', u' ', u' ', u'\t', u'"', u'=', 0x01, u'\r',
                                   0x7F, 0x30A2, 0xD800, 0xFF71, 0x8000, 0xFFFF, u'1', u'2', u'5'};
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(0x546F6Bu);
    // Shared by all rounds on purpose: a short line after a long one would show tokens left
    // behind. A tokenizer made inside the loop would lose that check.
    jwwgaibu::TTokenizer t;
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 69, which covers the empty line, several full groups of sixteen
        // and each remainder. Such a line cannot reach 400 tokens, so the limit is left to the
        // test above.
        std::u16string line(rng() % 70, u' ');
        // Most lines without the quote, equals sign and control characters.
        const size_t alphabet = n % 3 == 0 ? std::size(kUnits) : 8;
        for (char16_t& c : line)
            c = kUnits[rng() % alphabet];
        t.Split(line);
        std::vector<std::u16string> tokens;
        for (int32_t i = 0; i < t.Count(); ++i)
            tokens.push_back(t[i]);
        ASSERT_EQ(tokens, ReferenceSplit(line)) << Utf8(line);
    }
}

TEST(reader, tokens_of_a_shorter_line_replace_the_longer_ones)
{
    // The first line fills five tokens, two of them longer than sixteen units, so both the count
    // and the text have something to leave behind. Index 2 held "c" before and must read as empty
    // afterwards, as must -1: an index outside the count gives an empty token.
    jwwgaibu::TTokenizer t;
    t.Split(u"aaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbb c d e");
    t.Split(u"x y");
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t[0], u"x");
    EXPECT_EQ(t[1], u"y");
    EXPECT_EQ(t[2], u"");
    EXPECT_EQ(t[-1], u"");
    t.Split(u"  ");
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t[0], u"");
}

// ---- The matching order --------------------------------------------------------

// One record per row, in the order of the rows, each checked for the effect of
// its own row; the overlapping keys ("lgn" and "lg", "cn$" and "cn", "pt" or
// "ci" with two counts) show that each went to the right one.
TEST(reader, each_row_takes_its_record)
{
    // The row number only labels a failure. The records are a list because a row may need a state
    // set up first, and the predicate looks at the finished object.
    struct Case {
        int row;
        std::vector<std::string_view> records;
        std::function<bool(TJGdata&)> took;
    };
    // The values are chosen so that a neighbouring row could not pass. "hcw" must set the width of
    // kind 10 to 10 and leave the height of kind 1 at 3, where "hch" would have put 1 there. Row
    // 22 expects 4 from "z3", while "z1" gives 1 further down, so the number is not stored as
    // written. Row 26 needs "pl" first, or there would be no open curve for "#" to end. The
    // corners of rows 36 and 37 all differ, since coinciding ones change the kind of solid.
    const Case cases[] = {
        {1, {"file=C:\\drawings\\a b.zumen"}, [](TJGdata& d) { return d.ZumenFile == u"C:\\drawings\\a b.zumen"; }},
        {2, {"hk 30"}, [](TJGdata& d) { return d.Jikukaku == 30.0; }},
        {3, {"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
         [](TJGdata& d) { return d.LGrpScale[0] == 1.0 && d.LGrpScale[15] == 16.0; }},
        {4, {"hzs 420 297"}, [](TJGdata& d) { return d.ZumenXsize == 420.0 && d.ZumenYsize == 297.0; }},
        {5, {"hcw 1 2 3 4 5 6 7 8 9 10"}, [](TJGdata& d) { return d.Mojisyu[10].mw == 10.0 && d.Mojisyu[1].mh == 3.0; }},
        {6, {"hch 1 2 3 4 5 6 7 8 9 10"}, [](TJGdata& d) { return d.Mojisyu[10].mh == 10.0 && d.Mojisyu[1].mw == 3.0; }},
        {7, {"hcd 1 2 3 4 5 6 7 8 9 10"}, [](TJGdata& d) { return d.Mojisyu[10].md == 10.0; }},
        {8, {"hcc 1 2 3 4 5 6 7 8 9 10"}, [](TJGdata& d) { return d.Mojisyu[10].mc == 10; }},
        {9, {"bz"}, [](TJGdata& d) { return d.Zusun; }},
        {10, {"hn 1 2 3 4"}, [](TJGdata& d) { return d.AreaX1 == 1.0 && d.AreaY2 == 4.0; }},
        {11, {"hrgb 1 2 3 4 5 6 7 8"}, [](TJGdata& d) { return d.RGB[1] == 1 && d.RGB[8] == 8; }},
        {12, {"lgnA"}, [](TJGdata& d) { return d.LGrpName[0] == u"A" && Peer::FlgLGrp(d); }},
        {13, {"lynB"}, [](TJGdata& d) { return d.LayName[0] == u"B" && Peer::FlgLay(d); }},
        {14, {"lg3"}, [](TJGdata& d) { return Peer::LGrp(d) == 3; }},
        {15, {"ly4"}, [](TJGdata& d) { return Peer::Lay(d) == 4; }},
        {16, {"lc5"}, [](TJGdata& d) { return Peer::Col(d) == 5; }},
        {17, {"lt6"}, [](TJGdata& d) { return Peer::Ltp(d) == 6; }},
        {18, {"lw7"}, [](TJGdata& d) { return Peer::Wid(d) == 7; }},
        {19, {"cn$F"}, [](TJGdata& d) { return Peer::Font(d) == u"F" && Peer::FlgMjs(d); }},
        {20, {"cn4"}, [](TJGdata& d) { return Peer::Mjs(d) == 4; }},
        {21, {"cc5"}, [](TJGdata& d) { return Peer::Mbs(d) == 5; }},
        {22, {"z3"}, [](TJGdata& d) { return Peer::Attr(d) == 4; }},
        {23, {"pn6"}, [](TJGdata& d) { return Peer::PtCol(d) == 6; }},
        {24, {"pl"}, [](TJGdata& d) { return Peer::CrvNo(d) == 1 && Peer::CrvFl(d); }},
        {25, {"msg"}, [](TJGdata& d) { return Peer::DimFl(d); }},
        {26, {"pl", "#"}, [](TJGdata& d) { return !Peer::CrvFl(d); }},
        {27, {"hp5 1 2"}, [](TJGdata& d) { return d.IPoints[5].flg && d.IPoints[5].y == 2.0; }},
        {28, {"hhp9"}, [](TJGdata& d) { return Peer::IPNo(d) == 9; }},
        {29, {"ci 1 2 3"}, [](TJGdata& d) { return d.EntCircN == 1 && d.EntArcN == 0; }},
        {30, {"ci 1 2 3 4 5 6 7"}, [](TJGdata& d) { return d.EntArcN == 1 && d.EntCircN == 0; }},
        {31, {"cv 1 2 3 4 x"}, [](TJGdata& d) { return d.EntTextN == 1 && d.EntText[0].no == 1; }},
        {32, {"pt 1 2"}, [](TJGdata& d) { return d.EntPntN == 1 && d.EntMarkN == 0; }},
        {33, {"pt 1 2 3 4 5"}, [](TJGdata& d) { return d.EntMarkN == 1 && d.EntPntN == 0; }},
        {34, {"BL 1 2 n"}, [](TJGdata& d) { return d.EntBlkN == 1; }},
        {35, {"sl 1 2 3 4"}, [](TJGdata& d) { return d.EntSld2N == 1; }},
        {36, {"sl 0 0 1 0 1 1"}, [](TJGdata& d) { return d.EntSld3N == 1; }},
        {37, {"sl 0 0 1 0 1 1 0 1"}, [](TJGdata& d) { return d.EntSld4N == 1; }},
        {38, {"sc 1 2 3 4 5 6 7 8"}, [](TJGdata& d) { return d.EntSldCN == 1; }},
        {39, {"se 1 2 3 4 5 6 7 8"}, [](TJGdata& d) { return d.EntSldEN == 1; }},
        {40, {"so 1 2 3 4 5 6 7 8"}, [](TJGdata& d) { return d.EntSldON == 1; }},
        {41, {"sg 1 2 3 4 5 6 7 8"}, [](TJGdata& d) { return d.EntSldGN == 1; }},
        {42, {"1 2 3 4"}, [](TJGdata& d) { return d.EntLineN == 1; }},
    };
    // Keeps the table complete: a row added or removed here has to be matched by this number.
    ASSERT_EQ(std::size(cases), 42u);
    for (const Case& c : cases) {
        // A new object for each row, since a counter or flag left by an earlier row could satisfy
        // the predicate of a later one.
        TJGdata d;
        Read(d, c.records);
        EXPECT_TRUE(c.took(d)) << "row " << c.row << ": " << c.records.back();
        EXPECT_EQ(EntityInvariantFault(d), "") << "row " << c.row;
    }
}

// A known key whose count fits none of its rows: with exactly four tokens the
// record becomes a line from (0, t1) to (t2, t3), since t0 reads as 0;
// otherwise it is skipped.
TEST(reader, records_whose_count_fits_no_row_fall_through)
{
    struct Case {
        std::string_view record;
        bool line;
    };
    // The key counts as a token, so "hs 1 2 3" has the four that make a line. "ci 1 2 3 " has
    // five, the last one empty from the trailing blank, and is therefore neither a circle nor a
    // line. "HK" and "bl" show that keys are matched by case: "hk 1 2 3" would be taken as an
    // angle, and "BL 1 2 3" as a block.
    const Case cases[] = {
        {"hs 1 2 3", true},
        {"hcw 1 2 3", true},
        {"hrgb 1 2 3", true},
        {"hn 1 2 3", true},
        {"ci 1 2 3 4", false},
        {"ci 1 2 3 4 5", false},
        {"ci 1 2 3 4 5 6", false},
        {"ci 1 2 3 ", false},
        {"ch 1 2 3", true},
        {"ch 1 2 3 4", false},
        {"pt 1 2 3", true},
        {"pt 1 2 3 4", false},
        {"sl 1 2 3", true},
        {"sl 1 2 3 4 5", false},
        {"sl 1 2 3 4 5 6 7", false},
        {"sc 1 2 3", true},
        {"sg 1 2 3 4 5 6 7", false},
        {"hk", false},
        {"hzs 1", false},
        {"hp1 10", false},
        {"HK 1 2 3", true},
        {"bl 1 2 3", true},
        {"xyz 1 2 3", true},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, {c.record});
        // EntN counts entities of every kind, so a record that wrongly became a circle or solid
        // shows up here as well, not only a surplus line.
        EXPECT_EQ(d.EntN, c.line ? 1 : 0) << c.record;
        // The second condition protects the access below: when the expected line was not made, the
        // failure is already reported and EntLine[0] may not exist.
        if (!c.line || d.EntLineN != 1)
            continue;
        const TJwwEntLine& l = d.EntLine[0];
        EXPECT_EQ(l.x1, 0.0) << c.record;
        EXPECT_EQ(l.y1, 1.0) << c.record;
        EXPECT_EQ(l.x2, 2.0) << c.record;
        EXPECT_EQ(l.y2, 3.0) << c.record;
    }
}

TEST(reader, rows_that_take_any_count_are_not_lines)
{
    // Four tokens, but an earlier row takes them first.
    TJGdata d;
    // Tokens beyond those a row uses are ignored, as with the 6 and 7 after "hk". The block takes
    // its third value, "3", as its name. "z1" stands last on purpose: the block was read before it
    // and so keeps attribute 0, while the reader's own attribute ends as 1.
    Read(d, {"lg2 1 2 3", "hp1 10 20 30", "hk 5 6 7", "BL 1 2 3", "z1 1 2 3"});
    EXPECT_EQ(d.EntLineN, 0);
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_TRUE(d.IPoints[1].flg);
    EXPECT_EQ(d.Jikukaku, 5.0);
    ASSERT_EQ(d.EntBlkN, 1);
    EXPECT_EQ(d.EntBlk[0].nam, u"3");
    EXPECT_EQ(d.EntBlk[0].att.Attr, 0);
    EXPECT_EQ(Peer::Attr(d), 1);
}

TEST(reader, blank_and_quote_only_lines_change_nothing)
{
    TJGdata d;
    Read(d, {"", "   ", "\"", "\t", " \" "});
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(d.IPointN, 0);
    EXPECT_TRUE(Peer::FlgLGrp(d));
}

// ---- Whole files -------------------------------------------------------------

TEST(reader, a_missing_file_or_a_folder_reads_nothing)
{
    TempDir dir;
    TJGdata d;
    // Set by hand so that the check after the failed call proves something: opening must reset the
    // flag even when it reads nothing.
    d.MojiCode = true;
    EXPECT_FALSE(d.OpenTempFile(dir.Path() + u"/none.txt"));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_FALSE(d.OpenTempFile(dir.Path()));
    EXPECT_FALSE(d.OpenTempFile(u""));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_EQ(d.CurCol, 1);
}

TEST(reader, mojicode_is_true_only_for_utf8_with_byte_order_mark)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    // The UTF-16 bytes need their length given, because a string built from the bare literal would
    // end at the first zero byte. The zero before the 3 is written \000, since \03 would be read
    // as a single character.
    const Case cases[] = {
        {"ansi.txt", "lc3\r\n1 2 3 4\r\n", false},
        {"utf8.txt", "\xEF\xBB\xBFlc3\r\n1 2 3 4\r\n", true},
        {"utf16le.txt", std::string("\xFF\xFEl\0c\0003\0\n\0", 10), false},
        {"empty.txt", "", false},
    };
    for (const Case& c : cases) {
        TJGdata d;
        // An empty file still opens with success, unlike a missing one; it just holds no records.
        EXPECT_TRUE(d.OpenTempFile(dir.Write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(d.MojiCode, c.utf8) << c.name;
        if (!c.bytes.empty()) {
            // "lc3" is the first record, so it is only recognised if the byte order mark was
            // removed before it. The empty file has no record to check.
            EXPECT_EQ(d.CurCol, 3) << c.name;
        }
    }
}

TEST(reader, line_ends_cr_lf_lf_and_cr_all_end_a_record)
{
    TempDir dir;
    TJGdata d;
    // The last record has no line end and must still count. If a lone CR did not end a record it
    // would be dropped as a control character, making "12" and "13" one token "1213"; the seven
    // tokens would then fit no row, and only two lines would come out instead of four.
    ASSERT_TRUE(d.OpenTempFile(dir.Write("ends.txt", "1 2 3 4\r\n5 6 7 8\n9 10 11 12\r13 14 15 16")));
    ASSERT_EQ(d.EntLineN, 4);
    EXPECT_EQ(d.EntLine[3].y2, 16.0);
}

TEST(reader, a_second_file_adds_to_the_first)
{
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(dir.Write("a.txt", "lc3\r\npl\r\n1 2 3 4\r\n")));
    // Nothing is reset between the files. CurCol keeps the first colour ever read, 3, while the
    // reader's own colour moves on to 4 and goes to the new line. Curve numbers carry on as well,
    // so the second file's "pl" is number 2 and cannot be mixed up with curve 1.
    ASSERT_TRUE(d.OpenTempFile(dir.Write("b.txt", "lc4\r\n5 6 7 8\r\npl\r\n")));
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(Peer::Col(d), 4);
    ASSERT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[1].att.Col, 4);
    EXPECT_EQ(Peer::CrvNo(d), 2);
}

// ---- The fixture: one exchange file with every kind of record -------------------

namespace {

// What the fixture holds; the same in every encoding.
void CheckFixture(TJGdata& d)
{
    // Header.
    EXPECT_EQ(Utf8(d.ZumenFile), "C:\\図面 サンプル\\平面図.zumen");
    EXPECT_EQ(d.Jikukaku, 0.5);
    EXPECT_EQ(d.LGrpScale[0], 1.0);
    EXPECT_EQ(d.LGrpScale[2], 50.0);
    EXPECT_EQ(d.LGrpScale[15], 200.0);
    EXPECT_EQ(d.ZumenXsize, 841.0);
    EXPECT_EQ(d.ZumenYsize, 594.0);
    EXPECT_EQ(d.Mojisyu[1].mw, 2.0);
    EXPECT_EQ(d.Mojisyu[3].mh, 3.5);
    EXPECT_EQ(d.Mojisyu[10].md, 1.0);
    EXPECT_EQ(d.Mojisyu[10].mc, 5);
    EXPECT_EQ(d.RGB[1], 0);
    EXPECT_EQ(d.RGB[2], 255);
    EXPECT_EQ(d.RGB[9], 16777215);
    EXPECT_EQ(d.RGB[10], 0);
    EXPECT_TRUE(d.Zusun);
    EXPECT_EQ(d.AreaX1, -100.0);
    EXPECT_EQ(d.AreaY2, 50.25);

    // Tables.
    EXPECT_EQ(Utf8(d.LGrpName[0]), "基本");
    EXPECT_EQ(Utf8(d.LGrpName[2]), " 意匠 平面図");
    EXPECT_EQ(d.LGrpStat[0], 1);
    EXPECT_EQ(d.LGrpStat[2], 2);
    // Layers lie in one flat list, sixteen to a group, at group * 16 + layer: layer 5 of group 2
    // is entry 37.
    EXPECT_EQ(Utf8(d.LayName[0 * 16 + 0]), "通り芯");
    EXPECT_EQ(Utf8(d.LayName[2 * 16 + 5]), "建具ﾄﾋﾞﾗ");
    EXPECT_EQ(d.LayStat[2 * 16 + 5], 2);
    EXPECT_EQ(d.LayStat[0 * 16 + 1], 1);

    // The host's current settings: the first record of each kind.
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.CurLay, 5);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurLtp, 2);
    EXPECT_EQ(d.CurWid, 1);
    EXPECT_TRUE(d.WidF);
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 2.5);
    EXPECT_EQ(d.CurMjsH, 3.0);
    EXPECT_EQ(d.CurMjsD, 0.25);
    EXPECT_EQ(d.CurMjsC, 4);
    EXPECT_EQ(Utf8(d.CurFont), "ＭＳ ゴシック");

    // Indicated points.
    EXPECT_EQ(d.IPointN, 4);
    EXPECT_FALSE(d.IPoints[0].flg);
    EXPECT_TRUE(d.IPoints[1].flg);
    EXPECT_EQ(d.IPoints[2].x, 1000.0);
    EXPECT_EQ(d.IPoints[2].sta, 1);
    EXPECT_EQ(d.IPoints[3].sta, 2);
    EXPECT_EQ(d.IPoints[12].x, 250.5);
    EXPECT_EQ(d.IPoints[12].y, -125.25);
    EXPECT_EQ(d.IPoints[12].sta, 3);
    EXPECT_FALSE(d.IPoints[4].flg);

    // The order of the entities.
    const std::vector<std::pair<int32_t, int32_t>> order = {
        {kJwwLine, 0}, {kJwwLine, 1}, {kJwwLine, 2}, {kJwwLine, 3}, {kJwwLine, 4},
        {kJwwCircle, 0}, {kJwwArc, 0}, {kJwwText, 0}, {kJwwText, 1}, {kJwwPoint, 0},
        {kJwwMark, 0}, {kJwwBlock, 0}, {kJwwSolid2, 0}, {kJwwSolid3, 0}, {kJwwSolid4, 0},
        {kJwwSolid3, 1}, {kJwwSolidC, 0}, {kJwwSolidE, 0}, {kJwwSolidO, 0}, {kJwwSolidG, 0},
        {kJwwDim, 0}, {kJwwLine, 5},
    };
    // Has to stop the check here if the size is wrong, because the loop below indexes EntNo by
    // this list.
    ASSERT_EQ(d.EntN, static_cast<int32_t>(order.size()));
    // Each EntNo entry names a kind and an index in the list of that kind, which is how the order
    // of the file survives the split into separate lists. Entry 15 is {kJwwSolid3, 1}: the second
    // three-cornered solid, although a four-cornered one stands between it and the first.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(d.EntNo[i].yn, order[i].first) << i;
        EXPECT_EQ(d.EntNo[i].no, order[i].second) << i;
    }
    EXPECT_EQ(EntityInvariantFault(d), "");

    // Lines: one plain, one marked and tied to point 1, a polyline of three.
    ASSERT_EQ(d.EntLineN, 6);
    EXPECT_EQ(d.EntLine[0].att.LGrp, 2);
    EXPECT_EQ(d.EntLine[0].att.Lay, 5);
    // Differs from CurCol, which is 3: the host's setting stays at the first record, and entities
    // take the value in force when they are read. Line type and width differ from CurLtp and
    // CurWid in the same way.
    EXPECT_EQ(d.EntLine[0].att.Col, 2);
    EXPECT_EQ(d.EntLine[0].att.Ltp, 1);
    EXPECT_EQ(d.EntLine[0].att.Wid, 3);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(d.EntLine[1].att.Attr, 1);
    EXPECT_EQ(d.EntLine[1].att.IPNo, 1);
    EXPECT_EQ(d.EntLine[1].x2, 1000.0);
    // Lines of one polyline share a curve number and 0 means none. The last line carries 2, so a
    // later curve gets a number of its own and does not join the first.
    EXPECT_EQ(d.EntLine[2].CrvNo, 1);
    EXPECT_EQ(d.EntLine[4].CrvNo, 1);
    EXPECT_EQ(d.EntLine[4].att.Attr, 0);
    EXPECT_EQ(d.EntLine[5].CrvNo, 2);

    EXPECT_EQ(d.EntCirc[0].cr, 100.0);
    EXPECT_EQ(d.EntArc[0].ea, 90.0);
    EXPECT_EQ(d.EntArc[0].he, 1.0);

    // Texts take size and colour from their text kind.
    ASSERT_EQ(d.EntTextN, 2);
    EXPECT_EQ(Utf8(d.EntText[0].st), "こんにちは 世界 ﾃｽﾄ");
    EXPECT_EQ(Utf8(d.EntText[0].fo), "ＭＳ 明朝");
    EXPECT_EQ(d.EntText[0].no, 0);
    // Kind 3 is looked up in the table read from the header: its height there is 3.5, and the text
    // must have the same.
    EXPECT_EQ(d.EntText[0].cn, 3);
    EXPECT_EQ(d.EntText[0].cc, 2);
    EXPECT_EQ(d.EntText[0].mh, 3.5);
    EXPECT_EQ(d.EntText[0].att.Col, 2);
    EXPECT_EQ(Utf8(d.EntText[1].st), "縦書き");
    EXPECT_EQ(d.EntText[1].no, 1);
    EXPECT_EQ(d.EntText[1].cn, 0);
    EXPECT_EQ(d.EntText[1].mw, 4.0);
    EXPECT_EQ(d.EntText[1].att.Col, 6);

    EXPECT_EQ(d.EntPnt[0].att.Col, 2);
    EXPECT_EQ(d.EntMark[0].att.Col, 7);
    EXPECT_EQ(d.EntMark[0].cod, 3);
    EXPECT_EQ(d.EntMark[0].ang, 45.0);
    EXPECT_EQ(Utf8(d.EntBlk[0].nam), "扉Ａ");

    // Solids with the solid colour value, the reduced ones in their own kinds.
    EXPECT_EQ(d.EntSld2[0].Color, 255);
    EXPECT_EQ(d.EntSld2[0].att.Col, 10);
    EXPECT_EQ(d.EntSld3N, 2);
    EXPECT_EQ(d.EntSld3[1].x2, 10.0);
    EXPECT_EQ(d.EntSld3[1].y3, 20.0);
    EXPECT_EQ(d.EntSld4[0].y4, 10.0);
    EXPECT_EQ(d.EntSldC[0].fl, 1);
    EXPECT_EQ(d.EntSldE[0].da, 180.0);
    EXPECT_EQ(d.EntSldO[0].ri, 5.0);
    EXPECT_EQ(d.EntSldG[0].ri, 2.5);
    EXPECT_EQ(d.EntSldG[0].Color, 65280);

    // The dimension: its line and its text, no line or text of its own.
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.EntDim[0].lin.y1, -50.0);
    EXPECT_EQ(d.EntDim[0].lin.x2, 1000.0);
    EXPECT_EQ(d.EntDim[0].txt.no, 2);
    EXPECT_EQ(Utf8(d.EntDim[0].txt.st), "1,000");
}

} // namespace

TEST(reader, fixture_in_code_page_932)
{
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(Data("full_cp932.txt")));
    EXPECT_FALSE(d.MojiCode);
    CheckFixture(d);
}

TEST(reader, fixture_in_utf8_with_byte_order_mark)
{
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(Data("full_utf8bom.txt")));
    EXPECT_TRUE(d.MojiCode);
    CheckFixture(d);
}

// Unicode input alone does not raise MojiCode; it stays false here although the text read is the
// same as in the UTF-8 file.
TEST(reader, fixture_in_utf16)
{
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(Data("full_utf16le.txt")));
    EXPECT_FALSE(d.MojiCode);
    CheckFixture(d);
}

// ---- Input of any shape ----------------------------------------------------------

TEST(reader, hostile_records_read_quietly)
{
    std::string huge(1 << 20, 'x');
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += "1 ";
    // The quote stops the splitting, so the whole megabyte is one token and must arrive uncut: the
    // limit applies to the number of tokens, not to their length.
    const std::string longText = "ch 1 2 3 4 \"" + huge;
    TJGdata d;
    // The second line holds the only record with four tokens that no earlier row takes, hence the
    // single line expected below. Several keys come without a number or with one that is out of
    // range, to show that none of them leads to an index outside its table.
    Read(d, {huge, "sl " + many, "hrgb " + many, "hs " + many, longText,
             "1e999 -1e999 99999999999999999999 1e-999",
             "lc99999999999 1", "lg", "ly", "lc", "lt", "lw", "cn", "cn$", "cc", "pn", "hhp",
             "hhpci", "hp 1 2", "hpch 1 2", "hp-5 1 2", "hp100 1 2", "file=", "lgn", "lyn",
             "lgZ 5", "lyZ 5", "\"\"\"", "= = =", "z1 z2", "z6", "#1"});
    EXPECT_EQ(EntityInvariantFault(d), "");
    // The Z in "lgZ 5" is no usable group number and is read as 0, so the state 5 lands in the
    // first entry; "lyZ 5" does the same for layers.
    EXPECT_EQ(d.LGrpStat[0], 5);
    EXPECT_EQ(d.LayStat[0], 5);
    EXPECT_EQ(d.RGB[356], 1);
    // A point number that is missing, negative or as high as 100 gives no point at all; it is not
    // moved to a neighbouring entry.
    EXPECT_EQ(d.IPointN, 0);
    // The 400 tokens kept of "sl" are all 1: the corners coincide.
    EXPECT_EQ(d.EntSld2N, 1);
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st.size(), huge.size());
    ASSERT_EQ(d.EntLineN, 1);
    // The number 1e999 is too large for a double and reads as 0, not as infinity, as does -1e999
    // for y1.
    EXPECT_EQ(d.EntLine[0].x1, 0.0);
    EXPECT_EQ(d.EntLine[0].y1, 0.0);
    EXPECT_EQ(Peer::Col(d), 0);
}

TEST(reader, any_bytes_read_without_fault)
{
    // Random bytes, biased towards the characters that steer the reader.
    const std::string alphabet = " \t\"=\r\n0123456789.-+eE$#zlgynctwphsrbBLkiov12345\x81\x82\xA0\xE3\xEF\xBB\xBF\xFF\xFE";
    std::mt19937 rng(284);
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const size_t n = rng() % 4000;
        // About one byte in four is fully random and the rest come from the alphabet, so many
        // lines get far enough to match a key, which purely random bytes would seldom do.
        for (size_t i = 0; i < n; ++i)
            bytes += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        // Every third round starts with a byte order mark, UTF-8 in even rounds and UTF-16 in odd
        // ones: round 0 has the first, round 3 the second. The other rounds leave the encoding to
        // the reader.
        if (round % 3 == 0)
            bytes.insert(0, round % 2 ? "\xFF\xFE" : "\xEF\xBB\xBF");
        TJGdata d;
        // The result is not looked at, since the round only asks that the object stays consistent
        // whatever the bytes were. The same file is overwritten each time.
        d.OpenTempFile(dir.Write("r.txt", bytes));
        ASSERT_EQ(EntityInvariantFault(d), "") << "round " << round;
    }
}

TEST(reader, many_entities_grow_the_lists_in_blocks)
{
    TJGdata d;
    for (int i = 0; i < 2500; ++i)
        Read(d, {"1 2 3 4", "ci 0 0 5"});
    EXPECT_EQ(d.EntLineN, 2500);
    // The list length is the count rounded up to full thousands, so 2500 lines give 3000 entries,
    // while the 5000 entities of both kinds fill their blocks exactly and add none. Entries past
    // EntLineN are spare, so loops must go by the count and not by size().
    EXPECT_EQ(d.EntLine.size(), 3000u);
    EXPECT_EQ(d.EntNo.size(), 5000u);
    EXPECT_EQ(EntityInvariantFault(d), "");

    // From a file, whose size lets the lists make room ahead: room only,
    // the lengths follow the same rule.
    std::string bytes;
    for (int i = 0; i < 2500; ++i)
        bytes += "1 2 3 4\r\nci 0 0 5\r\n";
    TempDir dir;
    TJGdata f;
    // Must end with the same lengths as reading record by record. Space reserved from the file
    // size may change the capacity of the lists but not their size().
    ASSERT_TRUE(f.OpenTempFile(dir.Write("JWC_TEMP.TXT", bytes)));
    EXPECT_EQ(f.EntLineN, 2500);
    EXPECT_EQ(f.EntLine.size(), 3000u);
    EXPECT_EQ(f.EntCirc.size(), 3000u);
    EXPECT_EQ(f.EntNo.size(), 5000u);
    EXPECT_EQ(EntityInvariantFault(f), "");
}
