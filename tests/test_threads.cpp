// The read, the re-emission and the write-back on threads give what one
// thread gives, to the field and to the byte: chunks forced down to a line
// or a few bytes, so that small files split into many; failures on the
// threaded paths as on the single one; the pipeline they share.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EntityFields.h"
#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "ReadFields.h"
#include "TestPeer.h"
#include "TestUtil.h"
#include "exchange/TempFileRead.h"
#include "platform/OrderedPipeline.h"
#include "platform/TextCodec.h"
#include "support/FileReaderFaults.h"

namespace fs = std::filesystem;
using Peer = TJGdataTestPeer;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

fs::path DataFile(const std::string& name)
{
    return fs::path(M284_TEST_DATA_DIR) / name;
}

// Every field a read leaves, the reader's working state included.
std::string Everything(TJGdata& d)
{
    // One string of name=value lines lets two objects be compared in a single EXPECT_EQ, and a
    // mismatch prints the field that differs.
    std::string s;
    for (const auto& [name, value] : testutil::NonEntityFields(d))
        s += name + "=" + value + "\n";
    return s + testutil::EntityFields(d);
}

// A file whose lines end in CR LF, LF and CR, with characters whose UTF-16
// units hold a 0x0A or 0x0D byte (U+4E0A, U+0D0A, U+0A0D), a line far
// longer than a piece, texts, dimensions, solids and attribute changes.
std::u16string MixedText()
{
    // In UTF-16 BE the character U+4E0A is the bytes 4E 0A. A split that looked for a lone 0x0A or
    // 0x0D byte would cut the file name here, so line ends have to be found by whole units.
    std::u16string t = u"file=\u4E0A\u0D0A\u0A0D.zumen\r\nhk 0.5\r\nlg2 1\nly5 2\rlc3\r\nlw2\r\n";
    t += u"cn0 2.5 3 0.25 4\r\ncn\"$\u30B4\u30B7\u30C3\u30AF\r\n";
    // The layer number runs 1 to 9 and starts over, and the line after it inherits that layer. A
    // piece that begins between the two has to know the layer set before it, or the line lands on
    // the wrong one.
    for (int i = 0; i < 40; ++i) {
        const std::u16string n = testutil::U(std::to_string(i));
        t += u"lc" + testutil::U(std::to_string(i % 9 + 1)) + (i % 3 == 0 ? u"\n" : u"\r\n");
        t += n + u" 1.5 -" + n + u" 2.25\r";
        t += u"ch 0 " + n + u" 1 0 \"\u4E0A\u0D0A \u3042 " + n + u"\r\n";
        t += u"pt " + n + u" 7\r\n";
        if (i % 7 == 0)
            t += u"sl 0 0 " + n + u" 0 " + n + u" 5 0 5\r\n";
        // This block comes at rounds 0, 11, 22 and 33. With pieces of a few bytes its lines fall
        // into different pieces, so what one line opens must still be in force when a later piece
        // is read.
        if (i % 11 == 0)
            t += u"msg\r\n0 0 10 0\r\nch 5 1 1 0 \"10\r\n#\r\npl\r\n1 1 2 2\r\n2 2 3 3\r\n#\r\n";
    }
    // The 3000 characters take about 6000 bytes in UTF-16, so there the line outgrows even the
    // largest forced piece of 4096 bytes and some cut points fall inside it.
    t += u"hp1 10 20\r\n" + std::u16string(3000, u'x') + u" 1 2 3 4\r\nlc10 255\r\nsl 1 1 2 2 3 3 4 4\r\n";
    // The text ends without a line end: the last line has to be taken at the end of the data.
    return t + u"hp2 110 20";
}

std::string Encoded(const std::u16string& text, jwwgaibu::TextEncoding enc)
{
    std::string bytes;
    if (enc == jwwgaibu::TextEncoding::Utf16LE || enc == jwwgaibu::TextEncoding::Utf16BE) {
        const bool big = enc == jwwgaibu::TextEncoding::Utf16BE;
        // The byte-order mark goes in first, then two bytes a unit, high byte first for BE: U+3042
        // becomes 30 42, and 42 30 in LE.
        bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : text) {
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            bytes += big ? hi : lo;
            bytes += big ? lo : hi;
        }
        return bytes;
    }
    // The whole text is handed over as one element. Cutting it into lines first would lose which
    // of them ended in CR LF, LF or CR, and that mix is what the read is tested on.
    return jwwgaibu::EncodeLines(std::vector<std::u16string>{text}, enc);
}

// The inputs of the read: the reader's fixtures in their four encodings, the
// host's file in UTF-16 BE, and the mixed file in every encoding.
std::vector<std::pair<std::string, std::string>> ReadInputs()
{
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const char* name : {"reader/full_cp932.txt", "reader/full.utf8.txt", "reader/full_utf8bom.txt",
                             "reader/full_utf16le.txt", "e2e/host_utf16be.txt", "reemit/selection.txt"})
        inputs.emplace_back(name, ReadBytes(DataFile(name)));
    using enum jwwgaibu::TextEncoding;
    for (auto enc : {Ansi, Utf8, Utf16LE, Utf16BE})
        inputs.emplace_back("mixed " + std::to_string(static_cast<int>(enc)), Encoded(MixedText(), enc));
    return inputs;
}

// Reads path with the setting of threads and the chunks forced to pieceBytes
// (0: the ordinary split).
std::string ReadWith(const fs::path& path, int32_t threads, int32_t pieceBytes, TJGdata& d)
{
    // The thread count and the piece size must be set before the read, which is what uses them.
    // The object comes from the caller and is not reset, so a test can read a second file on top
    // of a first. The read is checked with EXPECT_TRUE because a gtest ASSERT cannot be used in a
    // function that returns a value.
    d.SetThreadCount(threads);
    if (pieceBytes > 0)
        Peer::SplitSmall(d, pieceBytes);
    EXPECT_TRUE(d.OpenTempFile(path));
    return Everything(d);
}

std::vector<std::string> Commands(const TJGdata& d)
{
    return testutil::Lines(d);
}

} // namespace

// ---- The read --------------------------------------------------------------

TEST(threads, a_read_in_pieces_fills_every_field_as_one_thread_does)
{
    TempDir dir;
    for (const auto& [name, bytes] : ReadInputs()) {
        SCOPED_TRACE(name);
        WriteBytes(dir.Exchange(), bytes);
        TJGdata one;
        const std::string want = ReadWith(dir.Exchange(), 1, 0, one);
        // Without an entity in the reference, two empty reads would compare equal and the test
        // would prove nothing.
        ASSERT_GT(one.EntN, 0);
        // A piece of one byte is a line a piece; 3 bytes cut UTF-16 units.
        for (const int32_t piece : {1, 3, 7, 64, 4096}) {
            for (const int32_t threads : {2, 5}) {
                SCOPED_TRACE(std::to_string(piece) + " bytes, " + std::to_string(threads) + " threads");
                TJGdata d;
                // A new object for each setting, since a read adds to what the object already
                // holds.
                EXPECT_EQ(ReadWith(dir.Exchange(), threads, piece, d), want);
                EXPECT_EQ(d.MojiCode, one.MojiCode);
            }
        }
    }
}

// Both objects read the same two files in the same order. Only the second read differs: one thread
// for the first object, four threads and pieces of 5 bytes for the other. A piece that started
// from a fresh state instead of the one left by the first file would show up as a difference.
TEST(threads, a_read_on_threads_adds_to_what_the_object_holds)
{
    // The working state a first file leaves carries into the second.
    TempDir dir;
    const fs::path first = dir.path() / "first.txt";
    WriteBytes(first, ReadBytes(DataFile("reemit/selection.txt")));
    WriteBytes(dir.Exchange(), Encoded(MixedText(), jwwgaibu::TextEncoding::Utf8));
    TJGdata one, many;
    one.SetThreadCount(1);
    ASSERT_TRUE(one.OpenTempFile(first));
    ReadWith(dir.Exchange(), 1, 0, one);
    ASSERT_TRUE(many.OpenTempFile(first));
    EXPECT_EQ(ReadWith(dir.Exchange(), 4, 5, many), Everything(one));
}

// A first, successful read counts how many reads of the file it takes. The same read is then
// repeated with the first, the middle and the last of them failing, and the object must come out
// as it went in.
TEST(threads, a_read_failing_in_mid_file_on_threads_leaves_the_object_as_it_was)
{
    TempDir dir;
    std::string big = "\xEF\xBB\xBF" "file=drawing.zumen\r\nlg3\r\nly5\r\nhp1 10 20\r\n";
    // Each round adds 14 bytes, so 20000 rounds give about 280000 bytes, or some 68 pieces of
    // 4096.
    for (int i = 0; i < 20000; ++i)
        big += "lc" + std::to_string(i % 9 + 1) + "\r\n5 6 7 8\r\n";
    big += "hp2 110 20\r\n";
    WriteBytes(dir.Exchange(), big);
    const fs::path small = dir.path() / "small.txt";
    WriteBytes(small, "lc7\r\nlt3\r\nhp3 1 2\r\n1 1 2 2\r\n");

    int64_t reads = 0;
    {
        TJGdata d;
        d.SetThreadCount(4);
        Peer::SplitSmall(d, 4096);
        jwwgaibu::platform::FileReader file(dir.Exchange().u16string());
        ASSERT_TRUE(jwwgaibu::ReadTempFile(d, file));
        ASSERT_EQ(d.EntLineN, 20000);
        reads = jwwgaibu::platform::FileReaderFaults::Reads(file);
    }
    // With at least four reads, 1, reads / 2 and reads are three different places: for 4 they are
    // 1, 2 and 4.
    ASSERT_GE(reads, 4);
    for (const int64_t failing : {int64_t{1}, reads / 2, reads}) {
        SCOPED_TRACE(failing);
        TJGdata d;
        // The object holds a small file beforehand, so a failed read that merely emptied it would
        // be caught as well as one that left part of the big file behind.
        ASSERT_TRUE(d.OpenTempFile(small.u16string()));
        const std::string before = Everything(d);
        d.SetThreadCount(4);
        Peer::SplitSmall(d, 4096);
        jwwgaibu::platform::FileReader file(dir.Exchange().u16string());
        jwwgaibu::platform::FileReaderFaults::FailFromRead(file, failing);
        EXPECT_FALSE(jwwgaibu::ReadTempFile(d, file));
        // The big file starts with a UTF-8 byte-order mark and the small one has none, so a flag
        // that is set here would come from the failed read.
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(Everything(d), before);
    }
}

// ---- The re-emission and the write-back ----------------------------------------

namespace {

// A plain int: the count holds as long as the key is polled from one thread at a time.
int escPolls = 0;
// The poll from which the key counts as held down; 0 leaves it up. With 4, polls one to three
// answer false and the fourth and later ones true.
int escDownFrom = 0;

bool CountingEscKey()
{
    ++escPolls;
    return escDownFrom > 0 && escPolls >= escDownFrom;
}

// The key source is set through a free function, outside the TJGdata objects, so it is installed
// for the length of one test and taken out again afterwards.
class threads_reemit : public ::testing::Test {
protected:
    void SetUp() override { SetEscKeySource(CountingEscKey); }
    void TearDown() override { SetEscKeySource(nullptr); }

    // The lines of S_EntAll over the file with the overrides o, with the
    // setting of threads (in chunks of chunk entities when above 1), and
    // the Escape key's polls it made.
    struct TRun {
        std::vector<std::string> lines;
        int polls;
    };
    static TRun Run(const fs::path& path, int32_t threads, const std::array<int32_t, 8>& o, int downFrom = 0,
                    int32_t chunk = 1)
    {
        TJGdata d;
        // The file is read on one thread whatever the setting asked for, so that a difference in
        // the lines can come only from the walk.
        d.SetThreadCount(1);
        EXPECT_TRUE(d.OpenTempFile(path));
        d.SetThreadCount(threads);
        if (threads > 1) {
            Peer::SplitSmall(d);
            Peer::Split(d).reemitChunk = chunk;
        }
        d.S_Init();
        // The counter is cleared just before the walk, so that polls made earlier do not count.
        // Afterwards the key is let go again, or the next object in the test would find it held
        // down.
        escPolls = 0;
        escDownFrom = downFrom;
        d.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
        escDownFrom = 0;
        return {Commands(d), escPolls};
    }
};

} // namespace

TEST_F(threads_reemit, s_entall_on_threads_writes_the_lines_of_one_thread)
{
    TempDir dir;
    const std::array<int32_t, 8> overrides[] = {
        {-1, -1, -1, -1, -1, -1, -1, 0}, // every stored attribute
        {3, 4, 5, 2, 1, 7, 2, 0},        // every override
        {-1, -1, 10, -1, -1, -1, -1, 0x123456}, // solids in the caller's colour
    };
    for (const auto& [name, bytes] : ReadInputs()) {
        SCOPED_TRACE(name);
        WriteBytes(dir.Exchange(), bytes);
        for (const auto& o : overrides) {
            const TRun want = Run(dir.Exchange(), 1, o);
            // More than two lines in the reference, so that the comparison covers real output and
            // not a near-empty buffer.
            ASSERT_GT(want.lines.size(), 2u);
            for (const int32_t threads : {2, 7}) {
                for (const int32_t chunk : {1, 3, 100}) {
                    const TRun got = Run(dir.Exchange(), threads, o, 0, chunk);
                    EXPECT_EQ(got.lines, want.lines) << threads << " threads, chunks of " << chunk;
                    // The number of polls must match too: a walk split into chunks may not ask for
                    // the key more or less often than the walk on one thread.
                    EXPECT_EQ(got.polls, want.polls);
                }
            }
        }
    }
}

TEST_F(threads_reemit, s_entall_on_threads_follows_the_commands_already_sent_as_one_thread_does)
{
    // The walk's lines go after the count: lines beyond a lowered count are
    // dropped, a raised one is followed by empty lines.
    TempDir dir;
    std::string text;
    // Each round gives a line and a circle, 80 entities in all, with changing colour and type
    // commands in between. Chunks of 7 entities therefore begin in the middle of a round, where
    // the attributes last sent matter.
    for (int i = 0; i < 40; ++i)
        text += "lc" + std::to_string(i % 3 + 1) + "\r\nlt" + std::to_string(i % 2 + 1) + "\r\n" +
                std::to_string(i) + " 0 1 1\r\nci " + std::to_string(i) + " 0 5\r\n";
    WriteBytes(dir.Exchange(), text);
    for (const int32_t count : {0, 2, 5, 9}) {
        SCOPED_TRACE(count);
        std::vector<std::string> want;
        size_t wantLength = 0;
        // One thread has to come first, as its run supplies what the run on four is compared with.
        for (const int32_t threads : {1, 4}) {
            TJGdata d;
            d.SetThreadCount(1);
            ASSERT_TRUE(d.OpenTempFile(dir.Exchange()));
            d.SetThreadCount(threads);
            Peer::SplitSmall(d);
            Peer::Split(d).reemitChunk = 7;
            d.S_Init();
            for (const char16_t* line : {u"cmd 1", u"cmd 2", u"cmd 3", u"cmd \u00e9\u4e00"})
                d.SendMem(line);
            // Four commands were sent. A count of 2 drops the last two, 5 leaves one empty line
            // before the walk's output and 9 leaves five.
            d.t_MemN = count;
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
            if (threads == 1) {
                want = Commands(d);
                // The length of the buffer is compared apart from the valid lines, because it can
                // differ while the lines are equal.
                wantLength = d.t_Mem.size();
                ASSERT_GT(want.size(), 80u);
            } else {
                EXPECT_EQ(Commands(d), want);
                EXPECT_EQ(d.t_Mem.size(), wantLength);
            }
        }
    }
}

// Chunks made ahead of the stop must leave no trace: neither their lines nor extra polls may
// appear. Chunks of 1 split the 350 entities into 350 parts, chunks of 64 into six, the last
// holding 30.
TEST_F(threads_reemit, the_escape_key_stops_the_walk_on_threads_where_it_stops_one_thread)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 350; ++i)
        text += "lc" + std::to_string(i % 9 + 1) + "\r\n" + std::to_string(i) + " 0 1 1\r\n";
    WriteBytes(dir.Exchange(), text);
    const std::array<int32_t, 8> keep = {-1, -1, -1, -1, -1, -1, -1, 0};
    for (const int downFrom : {1, 2, 4, 5}) {
        SCOPED_TRACE(downFrom);
        const TRun want = Run(dir.Exchange(), 1, keep, downFrom);
        for (const int32_t chunk : {1, 64}) {
            const TRun got = Run(dir.Exchange(), 6, keep, downFrom, chunk);
            EXPECT_EQ(got.lines, want.lines);
            EXPECT_EQ(got.polls, want.polls);
        }
    }
}

TEST_F(threads_reemit, the_write_back_on_threads_writes_the_bytes_of_one_thread)
{
    TempDir dir;
    for (const char* name : {"reader/full_cp932.txt", "reader/full_utf8bom.txt"}) {
        SCOPED_TRACE(name);
        std::string want;
        for (const int32_t threads : {1, 3}) {
            TJGdata d;
            d.SetThreadCount(threads);
            Peer::SplitSmall(d);
            ASSERT_TRUE(d.OpenTempFile(DataFile(name)));
            d.S_Init();
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
            // The thread count is part of the name, out1.txt and out3.txt, so the second save
            // cannot be compared with a file left by the first.
            const fs::path out = dir.path() / ("out" + std::to_string(threads) + ".txt");
            ASSERT_TRUE(d.SaveTempFile(out.u16string()));
            if (threads == 1) {
                want = ReadBytes(out);
            } else {
                EXPECT_EQ(ReadBytes(out), want);
            }
        }
        EXPECT_GT(want.size(), 100u);
    }
}

// ---- The pipeline ------------------------------------------------------------

TEST(threads, the_pipeline_takes_every_result_in_order_and_redoes_a_failed_chunk)
{
    // Workers fail on every third chunk: the caller's thread does it again.
    const std::thread::id caller = std::this_thread::get_id();
    for (const int32_t threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> workerFailures{0};
        // The first number identifies the chunk and the second takes the result. A worker that
        // gets chunk 0, 3, 6 and so on throws; the caller's thread passes the check and computes
        // the square, so the redone chunk ends like the others.
        jwwgaibu::TOrderedPipeline<std::pair<int, int>> pipeline(threads, 3, [&](std::pair<int, int>& s) {
            if (s.first % 3 == 0 && std::this_thread::get_id() != caller) {
                ++workerFailures;
                throw std::bad_alloc();
            }
            s.second = s.first * s.first;
        });
        // The caller counts as one of the threads: 8 threads mean 7 workers, and 1 means none.
        EXPECT_EQ(pipeline.Workers(), static_cast<size_t>(threads - 1));
        int made = 0;
        std::vector<int> taken;
        EXPECT_TRUE(pipeline.Run(
            [&](std::pair<int, int>& s) {
                // Returning false ends the input. Run then still hands over the chunks already
                // made and returns true.
                if (made == 200)
                    return false;
                // No square is -1, so a chunk handed over without its work done fails the check
                // when it is taken.
                s = {made++, -1};
                return true;
            },
            [&](std::pair<int, int>& s) {
                EXPECT_EQ(s.second, s.first * s.first);
                taken.push_back(s.first);
                return true;
            }));
        ASSERT_EQ(taken.size(), 200u);
        for (int k = 0; k < 200; ++k)
            EXPECT_EQ(taken[static_cast<size_t>(k)], k);
        if (threads == 1) {
            // With one thread the caller does the work itself, so the throwing branch is not
            // reached.
            EXPECT_EQ(workerFailures.load(), 0);
        }
    }
}

TEST(threads, the_pipeline_stops_where_the_caller_stops_and_passes_on_the_callers_failure)
{
    // The making callback never ends the input, so it is the taking one that stops the run by
    // returning false at 4. Chunk 4 is recorded before that, hence five values. Chunk 7 may have
    // been started ahead and failed, but its turn never comes and its exception must not surface.
    jwwgaibu::TOrderedPipeline<int> pipeline(4, 4, [](int& v) {
        if (v == 7)
            throw std::runtime_error("seven");
    });
    int made = 0;
    std::vector<int> taken;
    EXPECT_FALSE(pipeline.Run(
        [&](int& v) {
            v = made++;
            return true;
        },
        [&](int& v) {
            taken.push_back(v);
            return v < 4;
        }));
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4}));
    // A chunk that fails on the caller's thread too ends the run there.
    jwwgaibu::TOrderedPipeline<int> failing(4, 4, [](int& v) {
        if (v == 7)
            throw std::runtime_error("seven");
    });
    made = 0;
    taken.clear();
    EXPECT_THROW(failing.Run(
                     [&](int& v) {
                         v = made++;
                         return made <= 20;
                     },
                     [&](int& v) {
                         taken.push_back(v);
                         return true;
                     }),
                 std::runtime_error);
    EXPECT_EQ(taken.size(), 7u);
}
