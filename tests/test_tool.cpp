// The surface for tool authors: ranges over exactly the valid elements
// (counts clamped like everywhere else), the command buffer as texts, the
// UTF-8 conversions, paths, the executable's folder and a tool's own text
// files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "JwwTool.h"
#include "MyFunc.h"

namespace fs = std::filesystem;

// Checked at compile time: the commands can be indexed and measured through the standard range
// functions without walking them.
static_assert(std::ranges::random_access_range<TJwwCommands>);
static_assert(std::ranges::sized_range<TJwwCommands>);

TEST(tool, ranges_visit_exactly_the_counted_elements)
{
    TJGdata d;
    for (int i = 0; i < 3; ++i)
        d.A_Line(0, 0, i + 1, 0);
    d.A_Circle(1, 2, 3);
    // The list has 1000 entries although three lines were added. Its length says nothing about how
    // many are valid; the range has to go by EntLineN.
    ASSERT_EQ(d.EntLine.size(), 1000u);
    std::vector<double> ends;
    for (const TJwwEntLine& l : std::as_const(d).Lines())
        ends.push_back(l.x2);
    EXPECT_EQ(ends, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(d.Circles().size(), 1u);
    EXPECT_EQ(d.Arcs().size(), 0u);
    // Entities of different kinds share this one range in the order they were added: three lines,
    // then the circle at index 3.
    ASSERT_EQ(d.Entities().size(), 4u);
    EXPECT_EQ(d.Entities()[3].yn, 2);
    // Non-const spans write through to the lists.
    d.Lines()[1].y2 = 7;
    EXPECT_EQ(d.EntLine[1].y2, 7);

    // A count set by hand is clamped into 0 .. the list's length.
    struct Row {
        int32_t count;
        size_t visited;
    };
    for (const Row row : {Row{-5, 0}, Row{2, 2}, Row{1000, 1000}, Row{5000, 1000}}) {
        SCOPED_TRACE(row.count);
        d.EntLineN = row.count;
        EXPECT_EQ(d.Lines().size(), row.visited);
        EXPECT_EQ(std::as_const(d).Lines().size(), row.visited);
    }
    d.EntN = 99999;
    // The same clamp for the list of entities: a count of 99999 ends at the length of EntNo.
    EXPECT_EQ(d.Entities().size(), d.EntNo.size());
    // No segment has been stored yet, so a count of 3 is cut down to an empty range. After one
    // S_PLineSet exactly that segment is visible.
    d.t_PLineN = 3;
    EXPECT_TRUE(d.PLineSegments().empty());
    d.S_PLineSet(1, 2, 3, 4);
    ASSERT_EQ(d.PLineSegments().size(), 1u);
    EXPECT_EQ(d.PLineSegments()[0].y2, 4);
}

TEST(tool, indicated_points_are_the_run_from_point_one)
{
    // The points the host gave, numbered from 1 without a gap.
    struct Row {
        std::vector<int> given;
        size_t run;
    };
    // The run stops at the first gap: 1, 2, 3, 5 gives three points, and 2, 3 without 1 gives
    // none. The order in which they were set plays no part.
    const Row rows[] = {
        {{}, 0}, {{2, 3}, 0}, {{1}, 1}, {{1, 2, 3, 5}, 3}, {{3, 1, 2}, 3},
    };
    for (const Row& row : rows) {
        TJGdata d;
        for (const int n : row.given) {
            d.IPoints[static_cast<size_t>(n)] = {true, n * 10.0, -n * 1.0, 0};
        }
        const auto run = d.IndicatedPoints();
        ASSERT_EQ(run.size(), row.run);
        for (size_t k = 0; k < run.size(); ++k) {
            EXPECT_TRUE(run[k].flg);
            // Element k of the run is point k + 1, as entry 0 of IPoints is left out. The x of 10
            // times the number shows which point it is: run[0].x is 10.
            EXPECT_EQ(run[k].x, static_cast<double>(k + 1) * 10.0);
        }
    }
    // All 99, and a list a caller shortened: never entry 0 or past the end.
    TJGdata d;
    for (auto& p : d.IPoints)
        p.flg = true;
    EXPECT_EQ(d.IndicatedPoints().size(), 99u);
    // Five entries are numbers 0 to 4, so four points remain. With the list cleared, the range
    // must be empty rather than one less than nothing.
    d.IPoints.resize(5);
    EXPECT_EQ(std::as_const(d).IndicatedPoints().size(), 4u);
    d.IPoints.clear();
    EXPECT_TRUE(d.IndicatedPoints().empty());
}

TEST(tool, layer_tables_are_whole)
{
    TJGdata d;
    EXPECT_EQ(d.LayerGroupStates().size(), 16u);
    EXPECT_EQ(d.LayerGroupNames().size(), 16u);
    EXPECT_EQ(d.LayerStates().size(), 256u);
    EXPECT_EQ(std::as_const(d).LayerNames().size(), 256u);
    // The 256 layers lie group after group, 16 to a group: layer 15 of group 2 is at 2 * 16 + 15 =
    // 47.
    d.LayerNames()[2 * 16 + 15] = u"壁";
    EXPECT_EQ(d.LayName[47], u"壁");
    // A list that was made longer still shows 256 entries, while one that was made shorter shows
    // just what it has.
    d.LayName.resize(300);
    EXPECT_EQ(d.LayerNames().size(), 256u);
    d.LGrpStat.resize(3);
    EXPECT_EQ(d.LayerGroupStates().size(), 3u);
}

TEST(tool, commands_are_texts_of_the_valid_lines)
{
    TJGdata d;
    d.S_Init();
    d.S_LGrp(10);
    d.S_Line(0, 0, 100, 50);
    d.S_Comment(u"見出し");
    const TJwwCommands commands = d.Commands();
    // S_Init itself adds no line, so the three calls after it make three commands. The layer group
    // is written as a hexadecimal digit, 10 as A.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(std::vector<std::u16string>(commands.begin(), commands.end()),
              (std::vector<std::u16string>{u"lgA", u"0 0 100 50", u"h#見出し"}));
    EXPECT_EQ(commands.end() - commands.begin(), 3);
    EXPECT_EQ(commands.begin()[1], u"0 0 100 50");
    EXPECT_EQ(d.CommandLine(2), u"h#見出し");
    for (const int32_t outside : {-1, 3, 1000})
        EXPECT_TRUE(d.CommandLine(outside).empty()) << outside;
    // One past the last command gives an empty text, as CommandLine does for a number outside the
    // range.
    EXPECT_TRUE(commands[3].empty());

    d.t_MemN = 5000;
    EXPECT_EQ(d.Commands().size(), 1000u);
    d.t_MemN = -1;
    EXPECT_TRUE(d.Commands().empty());
    // A view made before the buffer was discarded reads nothing stale.
    d.t_MemN = 3;
    const TJwwCommands before = d.Commands();
    d.StopJwwGaibu();
    // The index is checked against the buffer as it is at the time of the call, not as it was when
    // the view was made.
    EXPECT_TRUE(before[0].empty());
}

TEST(tool, utf8_to_text_replaces_each_bad_sequence_once)
{
    struct Row {
        std::string utf8;
        std::u16string text;
    };
    // The longest valid beginning of a sequence counts as one bad sequence: F0 9F 98 gives one
    // U+FFFD. After ED only 80 to 9F may follow, so in ED A0 80 no byte continues another and
    // three come out. Literals are split where the next letter is a hexadecimal digit, which the
    // escape would otherwise swallow, and the last row gives its length because of the zero
    // inside.
    const Row rows[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xE5\x9B\xB3\xE9\x9D\xA2", u"図面"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\x80" "b", u"a\uFFFDb"},            // a stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // an overlong form
        {"\xE5\x9B", u"\uFFFD"},               // cut short: one sequence
        {"\xE5\x9Bx", u"\uFFFDx"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(Utf8ToText(row.utf8), row.text);
    }
}

TEST(tool, text_to_utf8_replaces_lone_surrogates)
{
    EXPECT_EQ(TextToUtf8(u"図 A\U0001F600"), "\xE5\x9B\xB3 A\xF0\x9F\x98\x80");
    // The surrogates are built from numbers because a literal may not name them. EF BF BD is
    // U+FFFD in UTF-8.
    EXPECT_EQ(TextToUtf8(std::u16string{u'a', char16_t(0xD800)}), "a\xEF\xBF\xBD");
    EXPECT_EQ(TextToUtf8(std::u16string{char16_t(0xDC00), u'b'}), "\xEF\xBF\xBD" "b");
    // Every valid text survives the round trip.
    const std::u16string sample = u"通り芯 Ｘ１ ｱ \U00020B9F ~";
    EXPECT_EQ(Utf8ToText(TextToUtf8(sample)), sample);
}

TEST(tool, paths_load_and_save_the_same_file)
{
    testutil::TempDir dir;
    const fs::path sub = dir.path() / fs::path(u8"図面 1");
    fs::create_directory(sub);
    const fs::path file = sub / "JWC_TEMP.TXT";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBFhp1 1 2\r\n";
    }
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(file));
    EXPECT_TRUE(d.MojiCode);
    EXPECT_EQ(d.IndicatedPoints().size(), 1u);
    EXPECT_EQ(PathToText(file), file.u16string());
    d.S_Init();
    d.S_Line(0, 0, 1, 1);
    ASSERT_TRUE(d.SaveTempFile(file));
    std::ifstream in(file, std::ios::binary);
    // The save replaces the host's data with the commands alone, so the hp1 line is gone. The
    // byte-order mark is back because the file read had one.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBF" "0 0 1 1\r\n");

#ifndef _WIN32
    // A POSIX name that is no UTF-8 keeps its bytes through the overloads.
    const fs::path latin1 = dir.path() / std::string("caf\xE9");
    fs::create_directory(latin1);
    // The byte E9 is not valid UTF-8 here and is kept as the lone surrogate U+DCE9, from which the
    // overloads can get the byte back.
    EXPECT_EQ(PathToText(latin1).back(), char16_t(0xDC00 + 0xE9));
    ASSERT_TRUE(d.SaveTempFile(latin1 / "JWC_TEMP.TXT"));
    EXPECT_TRUE(fs::is_regular_file(latin1 / "JWC_TEMP.TXT"));
    TJGdata again;
    EXPECT_TRUE(again.OpenTempFile(latin1 / "JWC_TEMP.TXT"));
    // The file read back is the one just saved: its command 0 0 1 1 counts as one line.
    EXPECT_EQ(again.EntLineN, 1);
#endif
}

TEST(tool, exe_folder_is_the_test_programs_folder)
{
    const fs::path folder = ExeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
#ifdef _WIN32
    // The check relies on the program being built under the name test_tool.
    EXPECT_TRUE(fs::exists(folder / "test_tool.exe"));
#else
    EXPECT_TRUE(fs::exists(folder / "test_tool"));
#endif
}

TEST(tool, exe_path_is_the_test_program_in_its_folder)
{
    const fs::path exe = ExePath();
    EXPECT_EQ(exe.parent_path(), ExeFolder());
#ifdef _WIN32
    EXPECT_EQ(exe.filename(), "test_tool.exe");
#else
    EXPECT_EQ(exe.filename(), "test_tool");
#endif
}

TEST(tool, text_files_of_a_tool_round_trip_as_utf8)
{
    testutil::TempDir dir;
    const std::u16string file = PathToText(dir.path() / "tool.dat");
    const std::vector<std::u16string> lines{u"50", u"図面", u""};
    ASSERT_TRUE(WriteTextFile(file, lines));
    // A CR LF follows each line, the empty last one included, which is why the text ends in two of
    // them.
    EXPECT_EQ(testutil::ReadBytes(dir.path() / "tool.dat"), "\xEF\xBB\xBF" "50\r\n\xE5\x9B\xB3\xE9\x9D\xA2\r\n\r\n");
    // The old content shows that a read replaces the list instead of adding to it. A failed read
    // leaves it empty, as the missing file below shows.
    std::vector<std::u16string> read{u"left over"};
    ASSERT_TRUE(ReadTextFile(file, 4096, read));
    EXPECT_EQ(read, lines);
    // Only the first bytes are read: the byte-order mark and "50".
    ASSERT_TRUE(ReadTextFile(file, 5, read));
    EXPECT_EQ(read, (std::vector<std::u16string>{u"50"}));
    EXPECT_FALSE(ReadTextFile(PathToText(dir.path() / "missing.dat"), 4096, read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(WriteTextFile(PathToText(dir.path() / "no folder" / "tool.dat"), lines));

    // The same lines again leave the file as it is; other lines replace it.
    // Whole seconds: what every file system keeps of a time.
    const auto old = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(48));
    fs::last_write_time(dir.path() / "tool.dat", old);
    ASSERT_TRUE(WriteTextFile(file, lines));
    EXPECT_EQ(fs::last_write_time(dir.path() / "tool.dat"), old);
    // Dropping the empty last line changes the file by a single CR LF, which is enough for it to
    // be written anew.
    ASSERT_TRUE(WriteTextFile(file, std::vector<std::u16string>{u"50", u"図面"}));
    EXPECT_NE(fs::last_write_time(dir.path() / "tool.dat"), old);
    ASSERT_TRUE(ReadTextFile(file, 4096, read));
    EXPECT_EQ(read, (std::vector<std::u16string>{u"50", u"図面"}));
}

TEST(tool, ansi_text_files_are_code_page_932_or_nothing)
{
    struct Case {
        std::vector<std::u16string> lines;
        bool written;
        // What the file holds after the call: the new bytes, or the "before" it was given when
        // nothing is written.
        std::string bytes;
    };
    // A character the code page lacks, or U+FFFD from bad UTF-8, would come
    // out as "?": nothing is written, and a file there already stays.
    const Case cases[] = {
        {{u"図面 ｱ", u""}, true, "\x90\x7D\x96\xCA \xB1\r\n\r\n"},
        {{u"a", u"한글"}, false, "before"},
        {{u"\uFFFD"}, false, "before"},
        {{u"?"}, true, "?\r\n"},
    };
    for (const Case& c : cases) {
        testutil::TempDir dir;
        const std::filesystem::path path = dir.path() / "readme.txt";
        // The temporary stream is closed at the end of the statement, so the old content is on
        // disk before the call.
        std::ofstream(path, std::ios::binary) << "before";
        EXPECT_EQ(WriteAnsiTextFile(PathToText(path), c.lines), c.written) << TextToUtf8(c.lines.back());
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes);
    }
    testutil::TempDir dir;
    const std::vector<std::u16string> line{u"a"};
    EXPECT_FALSE(WriteAnsiTextFile(PathToText(dir.path() / "no folder" / "readme.txt"), line));
}
