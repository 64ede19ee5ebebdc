// The command buffer, the frame commands, S_Init, and the write-back of the
// exchange file: its exact bytes, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "CommandCase.h"
#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "exchange/ListGrowth.h"
#include "platform/TextCodec.h"
#include "TestPeer.h"
#include "TestUtil.h"

namespace fs = std::filesystem;
using Peer = TJGdataTestPeer;
using testutil::ExpectCases;
using testutil::Lines;
using testutil::TempDir;
using Strings = std::vector<std::string>;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

// The UTF-8 byte order mark. The save cases expect it in front of the first line only when
// MojiCode is true.
const std::string kBom = "\xEF\xBB\xBF";

// The host's own input, as it stands at the path before the write-back.
const std::string kHostInput = "hq\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 50\r\n";

// Runs SaveTempFile and checks the common part of every failure: false, no
// exception, and the buffer as it was.
void ExpectFailedSave(TJGdata& d, const fs::path& fn)
{
    // Lines stops at the count t_MemN, so the length of t_Mem is kept separately to notice a
    // change beyond the count.
    const Strings before = Lines(d);
    const size_t length = d.t_Mem.size();
    // Starting from true makes a throw count as a failure here too: the assignment would not
    // happen and EXPECT_FALSE would see true.
    bool saved = true;
    EXPECT_NO_THROW(saved = d.SaveTempFile(fn.u16string()));
    EXPECT_FALSE(saved);
    EXPECT_EQ(Lines(d), before);
    EXPECT_EQ(d.t_Mem.size(), length);
}

// A buffer of a few commands, enough to notice a partial write.
void SendSome(TJGdata& d, int n)
{
    // The third number runs from 1 to n, so each line differs from the others and a lost or
    // swapped one shows in a comparison.
    for (int k = 0; k < n; ++k)
        d.S_Line(0, 0, k + 1, 0.5);
}

} // namespace

TEST(buffer, grows_in_blocks_of_1000)
{
    TJGdata d;
    EXPECT_TRUE(d.t_Mem.empty());
    for (int k = 1; k <= 1001; ++k) {
        d.SendMem(testutil::U(std::to_string(k)));
        // The first send takes the length from 0 to 1000 at once and the thousandth still fits.
        // Only the 1001st, checked after the loop, takes it to 2000.
        if (k == 1 || k == 1000) {
            EXPECT_EQ(d.t_Mem.size(), 1000u) << k;
        }
    }
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem.size(), 2000u);
    EXPECT_EQ(d.t_Mem[0], u"1");
    EXPECT_EQ(d.t_Mem[999], u"1000");
    EXPECT_EQ(d.t_Mem[1000], u"1001");
    // Slots between the count and the length hold no line but can be read, and they give an empty
    // text.
    EXPECT_TRUE(d.t_Mem[1001].empty());
    EXPECT_TRUE(d.t_Mem[1999].empty());
}

// The buffer keeps its lines in one text; the count set by hand still says
// where the next line goes, as it did for a list of texts.
TEST(buffer, a_count_set_by_hand_places_the_next_line)
{
    TJGdata d;
    for (const char16_t* s : {u"a", u"bb", u"ccc"})
        d.SendMem(s);

    // Lowered: the next line takes slot 1, the lines after it are gone.
    d.t_MemN = 1;
    d.SendMem(u"x");
    EXPECT_EQ(Lines(d), (Strings{"a", "x"}));
    EXPECT_TRUE(d.t_Mem[2].empty());
    // Text is the lines joined without separators, so "ax" also shows that the characters of "bb"
    // and "ccc" are gone and not merely hidden by the count.
    EXPECT_EQ(d.t_Mem.Text(), "ax");

    // Raised within the length: empty lines up to it, all of them written.
    d.t_MemN = 4;
    d.SendMem(u"y");
    // Two lines were held and the count said 4, so slots 2 and 3 are filled with empty lines and
    // "y" lands in slot 4.
    EXPECT_EQ(Lines(d), (Strings{"a", "x", "", "", "y"}));
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    ASSERT_TRUE(d.SaveTempFile(fn.u16string()));
    // Empty lines are written as bare line ends: the two CR LF pairs in a row after "x" are slots
    // 2 and 3.
    EXPECT_EQ(ReadBytes(fn), "a\r\nx\r\n\r\n\r\ny\r\n");

    // Lowered to 0 after the first thousand: the length starts again at 1000.
    for (int k = 0; k < 1000; ++k)
        d.SendMem(u"z");
    // Five lines plus a thousand make 1005, which passes the first block and brings the length to
    // 2000. Without this the return to 1000 below would prove nothing.
    ASSERT_EQ(d.t_Mem.size(), 2000u);
    d.t_MemN = 0;
    d.SendMem(u"first");
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    EXPECT_EQ(Lines(d), Strings{"first"});
    EXPECT_TRUE(d.t_Mem[1].empty());
}

TEST(buffer, copies_and_room_keep_the_lines)
{
    TJGdata d;
    d.S_Line(0, 0, 1, 2);
    d.S_Comment(u"見出し");
    // The copy is taken before the source is emptied and must own its lines. Below, the assignment
    // back is tested the same way, with a point added to one side only.
    TJGdata copy = d;
    d.StopJwwGaibu();
    EXPECT_EQ(Lines(copy), (Strings{"0 0 1 2", "h#見出し"}));
    d = copy;
    d.S_Ten(3, 4);
    EXPECT_EQ(Lines(copy), (Strings{"0 0 1 2", "h#見出し"}));
    EXPECT_EQ(Lines(d), (Strings{"0 0 1 2", "h#見出し", "pt 3 4"}));

    // Room is no length, and the views stay what they were; the bounds count
    // bytes of the stored form, three for each character here of the
    // comment.
    d.t_Mem.reserve(100000, 4000000);
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    EXPECT_EQ(Lines(d), (Strings{"0 0 1 2", "h#見出し", "pt 3 4"}));
    // The bounds are running ends in bytes. "0 0 1 2" ends at 7, "h#" with three characters of
    // three bytes adds 11 to give 18, and "pt 3 4" adds 6 to give 24.
    EXPECT_EQ(std::vector<uint32_t>(d.t_Mem.Ends().begin(), d.t_Mem.Ends().end()),
              (std::vector<uint32_t>{7, 18, 24}));

    // A shorter length drops the lines beyond it.
    d.t_Mem.resize(1);
    EXPECT_EQ(d.t_Mem.size(), 1u);
    EXPECT_EQ(d.t_Mem[0], u"0 0 1 2");
    // Slot 1 held the comment and now lies beyond the length of 1. Reading there still gives an
    // empty text.
    EXPECT_TRUE(d.t_Mem[1].empty());
}

namespace {

// A caller written for the buffer as a list of strings.
std::u16string Quoted(const std::u16string& s)
{
    // The parameter is a std::u16string, so a call with t_Mem[1] compiles only while a line
    // converts to a string without a cast.
    return u"[" + s + u"]";
}

} // namespace

// Callers add offsets to begin(), as the vector built from the first two lines below does, and
// that needs random access.
static_assert(std::random_access_iterator<TJwwCommandBuffer::iterator>);
// Only a buffer that may change gives lines that can be assigned.
static_assert(std::is_assignable_v<TJwwCommandBuffer::Line, const char16_t*>);
// Indexing a const buffer has to give a type without assignment, or a const TJGdata could have its
// commands changed through it.
static_assert(!std::is_assignable_v<decltype(std::declval<const TJwwCommandBuffer&>()[0]), std::u16string_view>);

TEST(buffer, lines_convert_and_compare_as_texts)
{
    TJGdata d;
    for (const char16_t* s : {u"lg0", u"lc1", u"0 0 1 2"})
        d.SendMem(s);
    const TJGdata& cd = d;

    EXPECT_EQ(Quoted(d.t_Mem[1]), u"[lc1]");
    EXPECT_EQ(Quoted(cd.t_Mem[1]), u"[lc1]");
    const std::u16string copy = cd.t_Mem[2];
    EXPECT_EQ(copy, u"0 0 1 2");
    EXPECT_TRUE(cd.t_Mem[0] == u"lg0");
    EXPECT_TRUE(u"lg0" == cd.t_Mem[0]);
    EXPECT_TRUE(cd.t_Mem[0] == std::u16string(u"lg0"));
    EXPECT_TRUE(cd.t_Mem[0] != std::u16string_view(u"lg"));
    // The order is that of the texts, not of the slots: "lc1" is less than "lg0" because c comes
    // before g.
    EXPECT_TRUE(cd.t_Mem[1] < cd.t_Mem[0]);
    // Slot 5 is past the three lines sent but inside the length of 1000, so it compares equal to
    // an empty text.
    EXPECT_TRUE(cd.t_Mem[5] == u"");
    EXPECT_EQ(cd.t_Mem[2].size(), 7u);

    // The algorithms of a list of strings.
    EXPECT_EQ(std::count(cd.t_Mem.begin(), cd.t_Mem.end(), u"lc1"), 1);
    const std::vector<std::u16string> first(cd.t_Mem.begin(), cd.t_Mem.begin() + 2);
    EXPECT_EQ(first, (std::vector<std::u16string>{u"lg0", u"lc1"}));

    // A line reads the buffer when used, not when made.
    const auto line = cd.t_Mem[1];
    // The line object was taken while slot 1 held "lc1". It stands for the slot, so a caller who
    // needs the old text has to copy it into a string first.
    d.t_Mem[1] = u"lc2";
    EXPECT_EQ(std::u16string(line), u"lc2");
}

TEST(buffer, an_assigned_line_replaces_it_and_the_rest_follow)
{
    struct Case {
        const char* name;
        size_t line;
        std::u16string text;
        Strings expected;
    };
    // Each case starts from the same three lines. Slot 4 is inside the length, so the lines held
    // stretch to five with slot 3 empty. Slot 1000 equals the length, so that assignment is
    // dropped without an error.
    const std::vector<Case> cases = {
        {"longer", 1, u"lc3 and more", {"lg0", "lc3 and more", "0 0 1 2"}},
        {"shorter", 0, u"l", {"l", "lc1", "0 0 1 2"}},
        {"as long", 1, u"lc9", {"lg0", "lc9", "0 0 1 2"}},
        {"emptied", 1, u"", {"lg0", "", "0 0 1 2"}},
        {"the last", 2, u"pt 1 1", {"lg0", "lc1", "pt 1 1"}},
        {"beyond the lines sent", 4, u"x", {"lg0", "lc1", "0 0 1 2", "", "x"}},
        {"beyond the length", 1000, u"x", {"lg0", "lc1", "0 0 1 2"}},
        {"grown far", 1, std::u16string(100000, u'a'), {"lg0", std::string(100000, 'a'), "0 0 1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata d;
        for (const char16_t* s : {u"lg0", u"lc1", u"0 0 1 2"})
            d.SendMem(s);
        d.t_Mem[c.line] = c.text;
        // Assigning does not move the count, not even for slot 4, which lies beyond it. Only the
        // held lines change.
        EXPECT_EQ(d.t_MemN, 3);
        EXPECT_EQ(d.t_Mem.size(), 1000u);
        // Every line of the buffer, the count's and those beyond it.
        d.t_MemN = static_cast<int32_t>(c.expected.size());
        // Lines reads up to the count, so the count was raised to the expected number of lines.
        // Otherwise the line assigned to slot 4 would not be compared.
        EXPECT_EQ(Lines(d), c.expected);
        std::string joined;
        for (const std::string& l : c.expected)
            joined += l;
        // The joined text shows bytes left over or lost when a replaced line changes its size and
        // the lines after it have to move.
        EXPECT_EQ(d.t_Mem.Text(), joined);
        // The next command still goes after the count.
        d.t_MemN = 3;
        // With the count back at 3 the send takes slot 3 and drops what follows. In the case that
        // filled slot 4, "hq" replaces the empty line and "x" disappears.
        d.SendMem(u"hq");
        EXPECT_EQ(Lines(d).back(), "hq");
    }
}

TEST(buffer, a_line_assigned_from_the_buffer_itself)
{
    TJGdata d;
    for (const char16_t* s : {u"a", u"bb", u"ccc"})
        d.SendMem(s);
    // The source lies in the same text that is being changed. Slot 0 grows from one character to
    // three, which shifts slot 2 while it is being read, so its content must survive the move.
    d.t_Mem[0] = d.t_Mem[2];
    EXPECT_EQ(Lines(d), (Strings{"ccc", "bb", "ccc"}));
    // Here the line shrinks from "ccc" to "bb", and the source comes through CommandLine instead
    // of indexing.
    d.t_Mem[2] = d.CommandLine(1);
    EXPECT_EQ(Lines(d), (Strings{"ccc", "bb", "bb"}));
    // Text at this point is "ccc", "bb" and "bb" joined, which gives the seven characters
    // "cccbbbb" for slot 1.
    d.t_Mem[1] = testutil::U(d.t_Mem.Text());
    EXPECT_EQ(Lines(d), (Strings{"ccc", "cccbbbb", "bb"}));

    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    ASSERT_TRUE(d.SaveTempFile(fn.u16string()));
    EXPECT_EQ(ReadBytes(fn), "ccc\r\ncccbbbb\r\nbb\r\n");
}

TEST(buffer, sends_and_assignments_match_a_list_of_strings)
{
    // The model: the lines held, and the length, as a list of strings has them.
    std::vector<std::u16string> model;
    // The length is kept apart from the model because the model holds only real lines, while the
    // length also counts the empty slots after them.
    size_t length = 0;
    TJGdata d;
    // The fixed seed gives the same steps on each run, so a step number reported by SCOPED_TRACE
    // can be reproduced.
    std::mt19937 rng(7);
    const auto randomText = [&rng] {
        // About one text in eight has 3000 to 7999 characters and the others have at most 39, so
        // storage growth and large shifts are mixed with small edits.
        const size_t n = rng() % 8 == 0 ? 3000 + rng() % 5000 : rng() % 40;
        std::u16string t(n, u'a');
        for (char16_t& c : t)
            c = static_cast<char16_t>(u'a' + rng() % 26);
        return t;
    };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        // Of ten values, 0 to 3 send a line, 4 to 7 assign one, and 8 and 9 set the count by hand.
        const auto what = rng() % 10;
        if (what < 4) {
            const std::u16string t = randomText();
            // The next slot is the count, held between 0 and the length. Resizing the model to it
            // drops later lines or adds empty ones, whichever is needed.
            const size_t slot = std::min<size_t>(static_cast<size_t>(std::max(d.t_MemN, 0)), length);
            model.resize(slot);
            model.push_back(t);
            // The length becomes slot + 1000 when the line does not fit or when it is the first of
            // a block. Slot 1000 with length 1000 gives 2000, slot 0 with length 2000 falls back
            // to 1000, and slot 999 with length 1000 leaves it alone.
            length = slot + 1 > length || (slot + 1) % 1000 == 1 ? slot + 1000 : length;
            d.SendMem(t);
        } else if (what < 8) {
            // The slot may lie up to 19 places past the length, where the assignment has to be
            // ignored. The check of i against the length below mirrors that.
            const size_t i = rng() % (length + 20);
            const std::u16string t = what == 7 && !model.empty() ? model[rng() % model.size()] : randomText();
            // The value 7 assigns from a line of the buffer itself. The model finds the first slot
            // with the same text, and t is a copy, so the expected text is fixed before the buffer
            // changes.
            if (what == 7 && !model.empty())
                d.t_Mem[i] = d.t_Mem[static_cast<size_t>(std::find(model.begin(), model.end(), t) - model.begin())];
            else
                d.t_Mem[i] = t;
            if (i < length) {
                if (i >= model.size())
                    model.resize(i + 1);
                model[i] = t;
            }
        } else {
            // The count may go up to two past the lines held, which makes a later send fill the
            // gap with empty lines.
            d.t_MemN = static_cast<int32_t>(rng() % (model.size() + 3));
        }
        ASSERT_EQ(d.t_Mem.size(), length);
        // There is one bound for each line held, not one for each slot of the length.
        ASSERT_EQ(d.t_Mem.Ends().size(), model.size());
        std::u16string joined;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_TRUE(d.t_Mem[i] == model[i]) << i;
            joined += model[i];
        }
        ASSERT_TRUE(d.t_Mem[model.size()].empty());
        ASSERT_TRUE(d.t_Mem.Text() == testutil::Utf8(joined));
    }
}

// Lines held in eight bits give back every code unit sent: random UTF-16
// of ASCII, other characters, pairs and lone surrogates, sent and assigned,
// then read, measured and compared as the texts themselves are.
TEST(buffer, lines_give_back_every_code_unit_sent)
{
    std::mt19937 rng(11);
    const auto randomUnits = [&rng] {
        // Texts have 0 to 11 units, so empty lines occur as well.
        std::u16string t(rng() % 12, u'a');
        for (char16_t& c : t) {
            // High and low surrogates are drawn independently, so a valid pair arises only when a
            // high one happens to be followed by a low one. The others stay lone or in the wrong
            // order.
            switch (rng() % 5) {
            case 0: c = static_cast<char16_t>(rng() % 0x80); break;
            case 1: c = static_cast<char16_t>(0xD800 + rng() % 0x400); break;   // high
            case 2: c = static_cast<char16_t>(0xDC00 + rng() % 0x400); break;   // low
            case 3: c = static_cast<char16_t>(0x80 + rng() % 0x780); break;     // two bytes
            default: c = static_cast<char16_t>(0x800 + rng() % 0xF800); break;  // any other
            }
        }
        return t;
    };
    TJGdata d;
    std::vector<std::u16string> sent;
    for (int k = 0; k < 3000; ++k) {
        sent.push_back(randomUnits());
        d.SendMem(sent.back());
    }
    // Replacing lines in the middle changes their stored size, so the lines behind them must still
    // be found at their new places.
    for (int k = 0; k < 500; ++k) {
        const size_t i = rng() % sent.size();
        sent[i] = randomUnits();
        d.t_Mem[i] = sent[i];
    }
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const std::u16string back = d.t_Mem[i];
        ASSERT_EQ(back, sent[i]);
        // The size counts UTF-16 units, not stored bytes: a character held in three bytes still
        // counts as one.
        ASSERT_EQ(d.t_Mem[i].size(), sent[i].size());
        ASSERT_EQ(std::u16string(d.CommandLine(static_cast<int32_t>(i))), sent[i]);
        const size_t j = rng() % sent.size();
        // The order must be that of UTF-16 units, which plain UTF-8 bytes do not give. U+1F600
        // begins with the unit D83D and sorts before U+FF71, while its first byte F0 sorts after
        // EF.
        ASSERT_EQ(d.t_Mem[i] <=> sent[j], sent[i] <=> sent[j]) << j;
        ASSERT_EQ(d.t_Mem[i] <=> d.t_Mem[j], sent[i] <=> sent[j]) << j;
        ASSERT_EQ(d.t_Mem[i] == d.t_Mem[j], sent[i] == sent[j]) << j;
    }
}

// The write-back encodes from the stored form exactly what the UTF-16 lines
// encode to: a surrogate, paired or not, is '?' in the code page, a lone one
// U+FFFD in UTF-8.
TEST(buffer, the_write_back_writes_what_the_texts_encode_to)
{
    const std::vector<std::u16string> lines = {
        u"lg0", u"h#\u7DDA\u5206 \uFF71\u00E9\u0410", u"\U0001F600",
        {u'a', 0xD800, u'b', 0xDC00}, {0xDBFF}, {0xDC00, 0xD800}, u"", u"0 0 1 2",
    };
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8);
        TJGdata d;
        // MojiCode chooses the encoding when the file is saved: true for UTF-8, false for the code
        // page.
        d.MojiCode = utf8;
        for (const std::u16string& l : lines)
            d.SendMem(l);
        TempDir dir;
        const fs::path fn = dir.path() / "JWC_TEMP.TXT";
        ASSERT_TRUE(d.SaveTempFile(fn.u16string()));
        // The expected bytes come from the UTF-16 lines directly, without passing through the
        // buffer, so a loss in the stored form would show as a difference.
        EXPECT_EQ(ReadBytes(fn), jwwgaibu::EncodeLines(lines, utf8 ? jwwgaibu::TextEncoding::Utf8
                                                                   : jwwgaibu::TextEncoding::Ansi));
    }
}

TEST(buffer, a_line_beyond_the_count_changes_nothing)
{
    // The length alone stands for 2^31 - 1 empty lines: no storage behind them.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    TJGdata d;
    d.SendMem(u"lg0");
    // The length has to exceed kMax. A count beyond the length is lowered to it, and then the
    // sends below would not reach the slot they are meant for.
    d.t_Mem.resize(size_t{1} << 31);
    d.t_MemN = kMax;
    // The raw line, an entity command and the comment are each tried, so that none of them changes
    // the buffer before the failure.
    const std::vector<std::function<void(TJGdata&)>> sends = {
        [](TJGdata& g) { g.SendMem(u"C"); },
        [](TJGdata& g) { g.S_Line(0, 0, 1, 1); },
        [](TJGdata& g) { g.S_Comment(u"c"); },
    };
    for (const auto& send : sends) {
        EXPECT_THROW(send(d), std::bad_alloc);
        EXPECT_EQ(d.t_MemN, kMax);
        EXPECT_EQ(d.t_Mem.size(), size_t{1} << 31);
        // The text and the single bound show that no empty lines were filled in between "lg0" and
        // the far slot before the exception.
        EXPECT_EQ(d.t_Mem.Text(), "lg0");
        EXPECT_EQ(d.t_Mem.Ends().size(), 1u);
    }
    // Nor can a line be assigned there.
    EXPECT_THROW(d.t_Mem[size_t{kMax}] = u"C", std::bad_alloc);
    EXPECT_EQ(d.t_Mem.Ends().size(), 1u);
}

TEST(buffer, the_text_grows_by_doubling_within_what_the_bounds_address)
{
    // The largest value of a uint32_t, the type in which the bounds are held.
    constexpr size_t kLimit = 0xFFFFFFFF;
    struct Case {
        size_t needed, capacity, expected;
    };
    // The first block is 4096, and 4097 over 4096 doubles to 8192. A need of 100000 is more than
    // double 4096, so it is taken as it is. Doubling 2500000000 would give 5000000000, so the
    // limit is used instead.
    const Case cases[] = {
        {1, 0, 4096},
        {4097, 4096, 8192},
        {100000, 4096, 100000},
        {3000000000, 2500000000, kLimit},   // doubling would pass the bounds
        {kLimit, kLimit - 1, kLimit},
        {kLimit, 0, kLimit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jwwgaibu::GrownCapacity(c.needed, c.capacity, kLimit), c.expected) << c.needed << " " << c.capacity;
}

TEST(buffer, frame_commands)
{
    ExpectCases({
        {"empty comment", [](TJGdata& d) { d.S_Comment(u""); }, {"h#"}},
        {"comment without a blank", [](TJGdata& d) { d.S_Comment(u"メモ 1"); }, {"h#メモ 1"}},
        {"area",
         [](TJGdata& d) {
             // Only the second corner is set, and the first is written as 0 0 from its initial
             // value.
             d.AreaX2 = 420;
             d.AreaY2 = 297;
             d.S_Area();
         },
         {"hn 0 0 420 297"}},
        {"area in the number format",
         [](TJGdata& d) {
             // The two calls straddle the changes of notation: 0.0001 and a number of fifteen
             // digits are written plainly, while 1E-5 and 1E15 take an exponent.
             d.AreaX1 = 0.5;
             d.AreaY1 = 0;
             d.AreaX2 = 1e20;
             d.AreaY2 = 0.0001;
             d.S_Area();
             d.AreaX1 = -2.25;
             d.AreaY1 = 1e-5;
             d.AreaX2 = 123456789012345;
             d.AreaY2 = 1e15;
             d.S_Area();
         },
         {"hn 0.5 0 1E20 0.0001", "hn -2.25 1E-5 123456789012345 1E15"}},
        {"raw lines are kept as sent",
         [](TJGdata& d) {
             d.SendMem(u"");
             d.SendMem(u" x \"");
         },
         {"", " x \""}},
    });
}

namespace {

// A text as a caller holds it: UTF-16, or UTF-8 as bytes or as char8_t.
using AnyText = std::variant<std::u16string, std::string_view, std::u8string_view>;

// Each operation that takes a text, with whatever else it needs to write it.
struct TextOperation {
    const char* name;
    std::function<void(TJGdata&, const AnyText&)> call;
};

// std::visit hands over the text in the type it is held in, so each lambda is compiled for all
// three types and calls the overload for that type.
template <typename Call>
std::function<void(TJGdata&, const AnyText&)> WithAnyText(Call call)
{
    return [call](TJGdata& d, const AnyText& t) { std::visit([&](const auto& s) { call(d, s); }, t); };
}

std::vector<TextOperation> TextOperations()
{
    // The A_ operations only build entities. S_EntAll then writes them as commands, without which
    // their text would not reach the file.
    return {
        {"SendMem", WithAnyText([](TJGdata& d, const auto& s) { d.SendMem(s); })},
        {"S_Comment", WithAnyText([](TJGdata& d, const auto& s) { d.S_Comment(s); })},
        {"S_Font", WithAnyText([](TJGdata& d, const auto& s) { d.S_Font(s); })},
        {"S_Text", WithAnyText([](TJGdata& d, const auto& s) { d.S_Text(1, 2, 3, 1, 0, s); })},
        {"S_Dim", WithAnyText([](TJGdata& d, const auto& s) { d.S_Dim(0, 0, 3, 4, 0, 1, 1, 0, s); })},
        {"A_Font", WithAnyText([](TJGdata& d, const auto& s) {
             d.A_Font(s);
             // The font gets into the output through a text built under it, so one is added before
             // the entities are written.
             d.A_Text(0, 0, 0, 1, 0, u"x");
             d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
         })},
        {"A_Text", WithAnyText([](TJGdata& d, const auto& s) {
             d.A_Text(3, 1, 2, 0, 1, s);
             d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
         })},
        {"A_Dim", WithAnyText([](TJGdata& d, const auto& s) {
             d.A_Dim(0, 0, 3, 4, 0, 1, 1, 0, s);
             d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
         })},
    };
}

// The bytes the operation leaves in the exchange file, in either encoding.
std::string SavedBytes(const TextOperation& op, const AnyText& text, bool utf8File)
{
    TJGdata d;
    d.MojiCode = utf8File;
    d.S_Init();
    op.call(d, text);
    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    EXPECT_TRUE(d.SaveTempFile(fn));
    // An empty buffer is saved as the same "hq" line whatever text was given, so the comparison
    // would pass without testing anything.
    EXPECT_GT(d.t_MemN, 0) << "the operation wrote nothing to compare";
    return ReadBytes(fn);
}

} // namespace

TEST(buffer, utf8_texts_give_the_bytes_of_their_utf16)
{
    // The ill-formed text has a stray byte, a sequence cut short, an overlong form and an encoded
    // surrogate. The literals are split because a hex escape would otherwise take a following b, c
    // or d as another digit.
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"ascii", "lc3 abc"},
        {"Japanese", "\xE8\xA6\x8B\xE5\x87\xBA\xE3\x81\x97"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80 smile"},
        {"line ends inside", "a\r\nb"},
        {"ill-formed", "a\xFF" "b\xE3\x81" "c\xC0\xAF" "d\xED\xA0\x80"},
    };
    for (const TextOperation& op : TextOperations()) {
        for (const auto& [what, utf8] : texts) {
            SCOPED_TRACE(std::string(op.name) + ", " + what);
            const std::u8string u8(utf8.begin(), utf8.end());
            for (bool utf8File : {true, false}) {
                // The UTF-16 form of the same text goes through the same operation, so only the
                // conversion at the entry can make the files differ.
                const std::string expected = SavedBytes(op, Utf8ToText(utf8), utf8File);
                EXPECT_EQ(SavedBytes(op, std::string_view(utf8), utf8File), expected);
                EXPECT_EQ(SavedBytes(op, std::u8string_view(u8), utf8File), expected);
            }
        }
    }
    // The conversion is Utf8ToText's: one U+FFFD for each ill-formed sequence.
    TJGdata d;
    d.SendMem("a\xFF" "b\xE3\x81" "c");
    d.SendMem(u8"見出し");
    d.SendMem(std::string("lc1"));
    d.SendMem(std::u8string(u8"lc2"));
    // The two bytes E3 81 begin one unfinished character and give a single U+FFFD, not one for
    // each byte.
    EXPECT_EQ(d.t_Mem[0], u"a\uFFFDb\uFFFDc");
    EXPECT_EQ(d.t_Mem[1], u"見出し");
    EXPECT_EQ(d.t_Mem[2], u"lc1");
    EXPECT_EQ(d.t_Mem[3], u"lc2");

    // A UTF-8 file name is a path: the same file as its UTF-16 name.
    TempDir dir;
    ASSERT_TRUE(d.SaveTempFile(dir.path() / fs::path(u8"見出し.txt")));
    TJGdata back;
    // Appending an empty component leaves a separator at the end of the folder, so the name can be
    // added as plain text.
    EXPECT_TRUE(back.OpenTempFile((dir.path() / "").u16string() + u"見出し.txt"));
}

TEST(buffer, init_resets_the_suppression_state_only)
{
    TJGdata d;
    d.S_Init();
    d.S_LGrp(3);
    d.S_Col(5, 0);
    d.S_Font(u"Arial");
    // Flags and values are moved off their initial state first, since a field that S_Init skipped
    // would otherwise pass unnoticed.
    Peer::FlgMjs(d) = Peer::FlgMbs(d) = Peer::FlgPCol(d) = Peer::FlgSCol(d) = false;
    Peer::Lay(d) = 7;
    Peer::Ltp(d) = 4;
    Peer::Wid(d) = 9;
    Peer::Mjs(d) = 0;
    Peer::MjsW(d) = Peer::MjsH(d) = Peer::MjsD(d) = 8.5;
    Peer::MjsC(d) = 6;
    Peer::Mbs(d) = 3;
    Peer::PtCol(d) = 4;
    Peer::SlCol(d) = 255;
    Peer::IPNo(d) = 2;
    Peer::Attr(d) = 16;
    Peer::CrvNo(d) = 5;
    Peer::CrvFl(d) = true;
    Peer::DimFl(d) = true;

    d.S_Init();

    // A raised flag makes the next command of its kind write its value even when it equals the
    // remembered one.
    for (bool flag : {Peer::FlgLGrp(d), Peer::FlgLay(d), Peer::FlgCol(d), Peer::FlgLtp(d), Peer::FlgWid(d),
                      Peer::FlgMjs(d), Peer::FlgMbs(d), Peer::FlgFont(d), Peer::FlgPCol(d), Peer::FlgSCol(d)})
        EXPECT_TRUE(flag);
    EXPECT_EQ(Peer::LGrp(d), 0);
    EXPECT_EQ(Peer::Lay(d), 0);
    EXPECT_EQ(Peer::Col(d), 1);
    EXPECT_EQ(Peer::Ltp(d), 1);
    EXPECT_EQ(Peer::Wid(d), 0);
    EXPECT_EQ(Peer::Mjs(d), 1);
    EXPECT_EQ(Peer::MjsW(d), 2.0);
    EXPECT_EQ(Peer::MjsH(d), 2.0);
    EXPECT_EQ(Peer::MjsD(d), 0.0);
    EXPECT_EQ(Peer::MjsC(d), 1);
    EXPECT_EQ(Peer::Mbs(d), 0);
    EXPECT_EQ(Peer::Font(d), u"<ＭＳ ゴシック>");
    EXPECT_EQ(Peer::PtCol(d), 1);
    EXPECT_EQ(Peer::SlCol(d), 0);
    // What the reader left for the entities, and the buffer, stay.
    EXPECT_EQ(Peer::IPNo(d), 2);
    EXPECT_EQ(Peer::Attr(d), 16);
    EXPECT_EQ(Peer::CrvNo(d), 5);
    EXPECT_TRUE(Peer::CrvFl(d));
    EXPECT_TRUE(Peer::DimFl(d));
    EXPECT_EQ(Lines(d), (Strings{"lg3", "lc5", "cn\"$Arial"}));

    // Unchanged values are written again.
    d.S_LGrp(3);
    // Group 3 and colour 5 are already in the buffer, but the raised flags have them written once
    // more. The second S_Col with the same value is then suppressed, so only two lines are added.
    d.S_Col(5, 0);
    d.S_Col(5, 0);
    EXPECT_EQ(Lines(d), (Strings{"lg3", "lc5", "cn\"$Arial", "lg3", "lc5"}));
}

TEST(buffer, stop_discards_every_command)
{
    TJGdata d;
    // With 1001 lines the length is 2000, so the length of 1000 at the end shows that it started
    // afresh.
    SendSome(d, 1001);
    d.StopJwwGaibu();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());

    d.S_Ten(1, 2);
    EXPECT_EQ(Lines(d), Strings{"pt 1 2"});
    EXPECT_EQ(d.t_Mem.size(), 1000u);
}

TEST(buffer, save_writes_exact_bytes)
{
    struct Case {
        const char* name;
        bool mojiCode;
        testutil::Commands commands;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty, ANSI", false, [](TJGdata&) {}, "hq\r\n"},
        {"empty, UTF-8", true, [](TJGdata&) {}, kBom + "hq\r\n"},
        {"stopped after commands", false,
         [](TJGdata& d) {
             SendSome(d, 3);
             d.StopJwwGaibu();
         },
         "hq\r\n"},
        {"the application's lines", false,
         [](TJGdata& d) {
             // Group 0 and line type 1 are the values S_Init sets, and both are written because
             // their flags are raised. Layer 10 becomes the single digit A.
             d.S_LGrp(0);
             d.S_Lay(10);
             d.S_Col(2, 0);
             d.S_Ltp(1, 0);
             d.S_Line(0, 0, 100, 50);
         },
         "lg0\r\nlyA\r\nlc2\r\nlt1\r\n0 0 100 50\r\n"},
        {"a text and a text line ending in a double quote", false,
         [](TJGdata& d) {
             // A text takes two lines: the command ending in a double quote, then the text alone.
             // The second text ends in a quote itself and must come out unchanged.
             d.S_Text(0, 10, 20, 1, 0, u"ABC");
             d.S_Text(2, 0, 0, 1, 0, u"say \"");
             d.S_Line(0, 0, 1, 0);
         },
         "ch 10 20 1 0 \"\r\nABC\r\ncs 0 0 1 0 \"\r\nsay \"\r\n0 0 1 0\r\n"},
        {"Japanese in code page 932", false,
         [](TJGdata& d) {
             // In code page 932 the full-width あ takes the two bytes 82 A0 and the half-width ｱ
             // the single byte B1.
             d.S_Font(u"<ＭＳ ゴシック>");
             d.S_Text(0, 0, 0, 1, 0, u"あｱ");
         },
         "cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>\r\n"
         "ch 0 0 1 0 \"\r\n\x82\xA0\xB1\r\n"},
        {"Japanese in UTF-8", true,
         [](TJGdata& d) {
             d.S_Font(u"<ＭＳ ゴシック>");
             d.S_Text(0, 0, 0, 1, 0, u"あｱ");
         },
         kBom + "cn\"$<ＭＳ ゴシック>\r\nch 0 0 1 0 \"\r\nあｱ\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path fn = dir.path() / "JWC_TEMP.TXT";
        TJGdata d;
        d.MojiCode = c.mojiCode;
        d.S_Init();
        c.commands(d);
        const Strings before = Lines(d);
        EXPECT_TRUE(d.SaveTempFile(fn.u16string())) << c.name;
        EXPECT_EQ(ReadBytes(fn), c.bytes) << c.name;
        // Saving does not consume the commands, so the same buffer can be saved again.
        EXPECT_EQ(Lines(d), before) << c.name;
        // Nothing but the target may stay in the folder, so a helper file used while writing would
        // be noticed.
        EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"}) << c.name;
    }
}

TEST(buffer, save_writes_1001_commands_in_order_over_the_host_file)
{
    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    // The old file is over 100 kB and the new one about 14 kB, so any tail left from the old one
    // would show.
    WriteBytes(fn, kHostInput + std::string(100000, 'x'));

    TJGdata d;
    std::string expected;
    for (int k = 1; k <= 1001; ++k) {
        d.S_Line(0, 0, k, 0.5);
        expected += "0 0 " + std::to_string(k) + " 0.5\r\n";
    }
    ASSERT_EQ(d.t_Mem.size(), 2000u);
    EXPECT_TRUE(d.SaveTempFile(fn.u16string()));
    EXPECT_EQ(ReadBytes(fn), expected);
    EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
    EXPECT_EQ(d.t_MemN, 1001);

    // Saving again gives the same file.
    EXPECT_TRUE(d.SaveTempFile(fn.u16string()));
    EXPECT_EQ(ReadBytes(fn), expected);
}

TEST(buffer, save_into_a_missing_folder_leaves_nothing)
{
    TempDir dir;
    TJGdata d;
    SendSome(d, 5);
    // The missing folder must not be created on the way, which the empty listing below confirms.
    ExpectFailedSave(d, dir.path() / "missing" / "JWC_TEMP.TXT");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(buffer, save_onto_a_folder_keeps_the_folder)
{
    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    fs::create_directory(fn);
    fs::path inner = fn / "keep.txt";
    // An empty folder can be removed like a file. The file inside shows that neither the folder
    // nor its content was touched.
    WriteBytes(inner, "keep");
    TJGdata d;
    SendSome(d, 5);
    ExpectFailedSave(d, fn);
    EXPECT_TRUE(fs::is_directory(fn));
    EXPECT_EQ(ReadBytes(inner), "keep");
    EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
}

TEST(buffer, save_into_a_read_only_folder_leaves_nothing)
{
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::path probe = dir.path() / "probe";
    // The stream is a temporary that closes at the end of the condition, before the probe is
    // removed.
    if (std::ofstream(probe).is_open()) {
        fs::remove(probe);
        GTEST_SKIP() << "the read-only folder is writable here (running as root, or the platform "
                        "ignores a folder's read-only flag)";
    }
    TJGdata d;
    SendSome(d, 5);
    ExpectFailedSave(d, dir.path() / "JWC_TEMP.TXT");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(buffer, save_cut_short_leaves_neither_part_nor_host_file)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit to cut a write short";
#else
    TempDir dir;
    const fs::path fn = dir.path() / "JWC_TEMP.TXT";
    WriteBytes(fn, kHostInput);
    TJGdata d;
    SendSome(d, 1001); // about 14 kB, far beyond the limit
    const Strings before = Lines(d);

    // The limit applies to the child only; it reports through its status.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
        // error, which SaveTempFile then has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        int status = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 8;
        // An exception must not leave this block, or the child would carry on as a second copy of
        // the test program.
        try {
            if (d.SaveTempFile(fn.u16string()))
                status |= 1;
        } catch (...) {
            status |= 2;
        }
        // The outcomes are separate bits, so one status can carry several: 5 means reported
        // success and a changed buffer. The child then leaves through _exit, which runs no
        // destructors or exit handlers.
        if (Lines(d) != before)
            status |= 4;
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: threw, 4: buffer changed, 8: no limit";
    // The folder held the host's input before the fork, so an empty listing means that file is
    // gone along with any part written.
    EXPECT_TRUE(dir.Entries().empty());
#endif
}
