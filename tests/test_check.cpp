// The command-file checker: what every command writes passes it, and each
// kind of fault a tool can make is named at its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "JwwCheck.h"
#include "JwwGaibu.h"
#include "TestUtil.h"

namespace {

// The lines joined with CR LF after each, as a tool writes them.
std::string File(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// An empty string means no faults at all, so a test that compares the result with "" prints the
// whole list of faults when it fails.
std::string Faults(const TJwwCheckResult& r)
{
    std::string out;
    for (const TJwwCheckFault& f : r.faults)
        out += std::to_string(f.line) + ": " + f.what + "\n";
    return out;
}

// The bytes SaveTempFile writes for the commands sent by send.
template <typename Send>
std::string Saved(Send send, bool utf8 = false)
{
    TJGdata d;
    d.WidF = true;
    d.MojiCode = utf8;
    d.S_Init();
    send(d);
    const auto path = std::filesystem::temp_directory_path() / ("m284-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    // An ASSERT macro cannot stand here because the function returns a value. If the save fails
    // the check still runs, and a file that is not there comes back as a "cannot be read" fault in
    // the result.
    EXPECT_TRUE(d.SaveTempFile(path));
    const TJwwCheckResult r = CheckCommandFile(path);
    // Each call uses the same file name within a run, so the file goes before the next call; r
    // already holds the faults by then.
    std::filesystem::remove(path);
    return Faults(r);
}

} // namespace

TEST(check, every_command_passes)
{
    const auto all = [](TJGdata& d) {
        // 15 may not reach the file as two decimal digits: a form such as lg10 is a "hexadecimal"
        // fault in the table below.
        d.S_LGrp(15);
        d.S_Lay(0);
        d.S_Col(5, 0);
        d.S_Col(-2, 0);
        d.S_Ltp(12, 1);
        // Above the 0..30000 that the checker allows after lw, so the test holds only if no lw
        // line with this value reaches the file.
        d.S_Wid(40000);
        d.S_Mjs(0, 2.5, 3, 0.5, 4, 0);
        d.S_Mjs(7, 0, 0, 0, 0, 0);
        d.S_Mbs(9);
        // The name has a blank in it, and the checker faults cn$Gothic Sans for its missing quote,
        // so the written line must carry one.
        d.S_Font(u"Gothic Sans");
        d.S_PCol(3, 0);
        d.S_SCol(255);
        d.S_SColRGB(1, 2, 3);
        d.S_Attr(31);
        // A very small and a very large coordinate: in whatever form they are written, the checker
        // has to read them as numbers.
        d.S_Line(0, 0, 1e-5, 1e300);
        d.S_PLineSet(0, 0, 1, 0);
        d.S_PLineSet(1, 0, 1, 1);
        d.S_PLine();
        d.S_PLineReset();
        // Both pieces of this polyline start and end at the same point; what is left of it in the
        // file must still be well formed.
        d.S_PLineSet(0, 0, 0, 0);
        d.S_PLineSet(0, 0, 0, 0);
        d.S_PLine();
        d.S_Ten(-1, 2);
        d.S_Mark(1, 2, 0, 45, 99);
        d.S_Circle(0, 0, 5);
        d.S_Arc(0, 0, 5, 0, 90, 0.5, 10);
        // Runs from one below to the top of the 0..10 that the checker allows after cn. The text
        // starts and ends with a blank and mixes Japanese with ASCII, so both encodings are put to
        // use.
        for (int32_t no = -1; no <= 10; ++no)
            d.S_Text(no, 1, 2, 1, 0, u" \u901A\u308A\u82AF A ");
        d.S_Dim(0, 0, 30, 40, 50, 50, 1, 0, u"");
        d.S_Solid2(0, 0, 1, 1);
        d.S_Solid3(0, 0, 1, 0, 1, 1);
        d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
        d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1);
        d.S_SolidC(0, 0, 5, 1, 0, 0, 360, -1);
        d.S_SolidD(0, 0, 5, 1, 0, 0, 360, 100);
        d.S_SolidO(0, 0, 5, 1, 0, 0, 360, 2);
        d.S_SolidG(0, 0, 5, 1, 0, 0, 360, 2);
        // The line break inside the comment must not leave a second line that the checker would
        // take for an unknown command.
        d.S_Comment(u"a\r\ncomment");
        d.S_Area();
        d.A_Line(0, 0, 5, 5);
        d.A_Text(3, 0, 0, 1, 0, u"T");
        d.A_Dim(0, 0, 5, 0, 0, 1, 1, 0, u"5");
        d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        d.S_EntAllp(-1, -1, 10, -1, -1, 3, 2, 65535);
    };
    EXPECT_EQ(Saved(all), "");
    EXPECT_EQ(Saved(all, true), "");
    // Even with no command sent the file may not come out empty, as a file of no bytes is a fault
    // of its own.
    EXPECT_EQ(Saved([](TJGdata&) {}), "");
}

TEST(check, summary_names_commands_attributes_and_shapes)
{
    // Ten lines make seven commands: four attribute lines and three shapes, the pl block up to its
    // # counting as one. The second lc5 is counted but not listed again, hence 4 lines and three
    // names. Shapes are listed by kind, not in file order: the polyline stands before the circle.
    const TJwwCheckResult r = CheckCommandBytes(File({"lg2", "ly3", "lc5", "1000 2000 6000 2000", "lc5", "ci 0 0 5",
                                                      "pl", "0 0 1 0", "1 0 1 1", "#"}));
    EXPECT_TRUE(r.WellFormed()) << Faults(r);
    EXPECT_EQ(CheckSummary(r), "7 commands: 1 line, 1 polyline, 1 circle; 4 attribute lines (lg2 ly3 lc5); 3 shapes");
    // hq is accepted only as the sole command; together with lg2, before or after it, it is a
    // fault in the table below.
    const TJwwCheckResult hq = CheckCommandBytes("hq\r\n");
    EXPECT_TRUE(hq.WellFormed() && hq.hq);
    EXPECT_EQ(CheckSummary(hq), "hq: accepted, nothing to draw");
}

// One fault per file: the line it is on and a word of what it says.
TEST(check, faults_name_their_line)
{
    struct Case {
        std::string bytes;
        // Counted from 1; 0 marks a fault of the file as a whole, such as an empty file or a wrong
        // encoding.
        size_t line;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", 0, "empty"},
        {"\xFF\xFEh\0q\0", 0, "UTF-16"},
        {"lg2\r\nly3\n1 2 3 4\r\n", 2, "LF alone"},
        {"lg2\r\n1 2 3 4", 2, "no CR LF"},
        {"lg2\r\nly3\r1 2 3 4\r\n", 2, "CR alone"},
        {"lg2\r\nly3\r", 2, "CR alone"},
        {std::string("\xFF\xFE\0\0h\0\0\0", 8), 0, "UTF-32"},
        {std::string("\0\0\xFE\xFF\0\0\0h", 8), 0, "UTF-32"},
        {"lg2\r\nlc\x01" "5\r\n", 2, "control character"},
        {"lg2\r\n\r\nly3\r\n", 2, "empty line"},
        {File({"lg2", "ch 0 0 1 0 \"", "\x82\xA0\x80"}), 3, "code page 932"},
        {"\xEF\xBB\xBF" + File({"lg2", "ch 0 0 1 0 \"", "\xE9\x80"}), 3, "UTF-8"},
        {File({"lg2", "hq"}), 2, "hq"},
        {File({"hq", "lg2"}), 1, "hq"},
        {File({"lg10"}), 1, "hexadecimal"},
        {File({"lg2", "lyG"}), 2, "hexadecimal"},
        {File({"lg2 1"}), 1, "no value"},
        {File({"ly2 "}), 1, "a trailing blank"},
        {File({"lc5.5"}), 1, "not an integer"},
        {File({"lc5 255"}), 1, "only colour 10"},
        {File({"lc10 16777216"}), 1, "outside 0..16777215"},
        {File({"lw30001"}), 1, "outside 0..30000"},
        {File({"cn11"}), 1, "0..10"},
        {File({"cn0 2 2 0"}), 1, "free kind"},
        {File({"cn0 2 2 0 1.5"}), 1, "not an integer"},
        {File({"cc9"}), 1, "0..8"},
        {File({"cn$Gothic Sans"}), 1, "quote"},
        {File({"z6"}), 1, "no command"},
        {File({"lc5", "1 2 3"}), 2, "4 numbers"},
        {File({"1 2 3 4 "}), 1, "blank after"},
        {File({"1 2 3,5 4"}), 1, "not a number"},
        {File({"ci 0 0"}), 1, "circle"},
        {File({"ci 0 0 5 0 90 1"}), 1, "circle"},
        {File({"ci 0 0 1e999"}), 1, "not a number"},
        {File({"pt 1 2 3 4 12"}), 1, "-7..11"},
        {File({"pt 1 2 3 4 1.5"}), 1, "not an integer"},
        {File({"sl 0 0 1 1 2"}), 1, "solid"},
        {File({"sc 0 0 5 1 0 0 360 7"}), 1, "100, 5, 0, -1"},
        {File({"se 0 0 5 1 0 0 360 5"}), 1, "100 nor 0"},
        {File({"so 0 0 5 1 0 0 360"}), 1, "inner radius"},
        {File({"ch 0 0 1 0 \"GRID A"}), 1, "line of its own"},
        {File({"ch 0 0 1 0"}), 1, "double quote"},
        {File({"ch 0 0 x 0 \"", "A"}), 1, "not a number"},
        {File({"lg2", "ch 0 0 1 0 \""}), 2, "no text line"},
        {File({"ch 0 0 1 0 \"", "   "}), 2, "blank"},
        {File({"msg", "cs 0 0 1 0 \"", "5"}), 1, "dimension's line"},
        {File({"msg", "0 0 5 0", "ch 0 0 1 0 \"", "5"}), 1, "no cs text"},
        {File({"pl", "0 0 1 0", "1 0 1 1"}), 1, "no #"},
        {File({"pl", "0 0 1 0", "lc5", "1 0 1 1", "#"}), 3, "ends the polyline"},
        {File({"lc5", "#"}), 2, "no polyline"},
        {File({"hp1 0 0"}), 1, "host's file"},
        {File({"BL 0 0 \"DOOR"}), 1, "host's file"},
        {File({"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}), 1, "host's file"},
        {File({"file=C:\\A.zumen"}), 1, "host's file"},
        {File({"hn 0 0 1"}), 1, "area"},
    };
    for (const Case& c : cases) {
        const TJwwCheckResult r = CheckCommandBytes(c.bytes);
        // Exactly one: a fault must not set off others on the lines after it. ASSERT guards
        // faults[0] below, and a failure here also ends the test before the remaining cases.
        ASSERT_EQ(r.faults.size(), 1u) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_EQ(r.faults[0].line, c.line) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_NE(r.faults[0].what.find(c.says), std::string::npos) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_FALSE(r.WellFormed());
    }
}

TEST(check, a_missing_file_is_a_fault)
{
    const TJwwCheckResult r = CheckCommandFile(std::filesystem::path("no-such-folder") / "JWC_TEMP.TXT");
    // A file that could not be opened is told apart by read, yet still counts as a fault, so a
    // caller that looks only at the faults notices it too.
    EXPECT_FALSE(r.read);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].what.find("cannot be read"), std::string::npos);
}

// Lines end where the library's reader ends them, and are numbered so: a
// lone CR ends one, and is named for it, never taken for a character.
TEST(check, lines_end_where_the_reader_ends_them)
{
    const TJwwCheckResult r = CheckCommandBytes("lg0\rly0\r\nlgZ\r\n");
    EXPECT_EQ(r.lines, 3u);
    ASSERT_EQ(r.faults.size(), 2u) << Faults(r);
    EXPECT_EQ(r.faults[0].line, 1u);
    EXPECT_NE(r.faults[0].what.find("CR alone"), std::string::npos);
    EXPECT_EQ(r.faults[1].line, 3u);
    EXPECT_NE(r.faults[1].what.find("\"lgZ\""), std::string::npos);
    EXPECT_EQ(r.text, (std::vector<std::string>{"lg0", "ly0", "lgZ"}));
}

// Control characters and NUL show escaped in faults and in the summary; a
// token is quoted to about 80 characters.
TEST(check, what_is_shown_is_escaped_and_short)
{
    // The length 16 is 5 + 6 + 5 bytes and keeps the NUL inside the string. The literal is split
    // after \0 because "\05" would be a single octal escape.
    const TJwwCheckResult nul = CheckCommandBytes(std::string("lg2\r\nlc\0" "5\r\nly\x01\r\n", 16));
    EXPECT_NE(Faults(nul).find("\\x00"), std::string::npos) << Faults(nul);
    EXPECT_NE(Faults(nul).find("\\x01"), std::string::npos) << Faults(nul);
    const std::string summary = CheckSummary(nul);
    // The four characters \x00 followed by the 5 of the line itself; a faulty attribute line still
    // shows in the summary.
    EXPECT_NE(summary.find("lc\\x005"), std::string::npos) << summary;
    EXPECT_EQ(summary.find('\0'), std::string::npos);

    const TJwwCheckResult wide = CheckCommandBytes(File({"ci 0 0 " + std::string(100000, 'x')}));
    ASSERT_EQ(wide.faults.size(), 1u);
    EXPECT_LT(wide.faults[0].what.size(), 200u) << wide.faults[0].what;
    EXPECT_NE(wide.faults[0].what.find("more bytes"), std::string::npos);
}

// The stream's faults, lines and summary are the whole check's, however the
// bytes are cut into pieces (a CR LF, a character or a byte-order mark cut
// in two).
TEST(check, the_stream_gives_what_the_whole_check_gives)
{
    // Among these are inputs that cannot be judged until more bytes come or the file ends: a
    // byte-order mark cut off after two bytes, FF FE that may go on to be UTF-32, a last line
    // without CR LF.
    const std::vector<std::string> files = {
        "lg0\rly0\r\nlgZ\r\n",
        "\xEF\xBB\xBF" + File({"lg2", "ch 0 0 1 0 \"", "\xE6\x97\xA5\xE6\x9C\xAC", "ci 0 0"}),
        File({"lg2", "ch 0 0 1 0 \"", "\x93\xfa\x96\x7b", "pl", "0 0 1 0", "lc5", "#", "hq"}),
        "hq\r\n",
        "lg2\nly3\r\r\n1 2 3 4",
        std::string("\xFF\xFE\0\0", 4),
        "\xEF\xBB",
        "",
    };
    using TFaults = std::vector<std::pair<size_t, std::string>>;
    const auto sorted = [](const std::vector<TJwwCheckFault>& f) {
        TFaults out;
        for (const TJwwCheckFault& x : f)
            out.emplace_back(x.line, x.what);
        // The order of faults on different lines may differ between the two checks. The stable
        // sort keeps the order within one line, so a difference there still fails.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    };
    for (const std::string& file : files) {
        const TJwwCheckResult whole = CheckCommandBytes(file);
        // Pieces of one byte cut every CR LF and every two-byte character; the larger sizes move
        // the cuts to other places.
        for (size_t piece = 1; piece <= 5; ++piece) {
            SCOPED_TRACE(testing::PrintToString(file) + " in pieces of " + std::to_string(piece));
            std::vector<TJwwCheckFault> streamed;
            std::vector<std::string> lines;
            // Each line is copied into a string within the callback, so the test does not rely on
            // how long the view stays valid.
            TJwwCommandCheck check([&](const TJwwCheckFault& f) { streamed.push_back(f); },
                                   [&](size_t, std::string_view l) { lines.emplace_back(l); });
            // substr shortens the last piece by itself. For the empty file Feed is never called,
            // and Finish alone must report the fault.
            for (size_t at = 0; at < file.size(); at += piece)
                check.Feed(std::string_view(file).substr(at, piece));
            // Must come before the comparisons: a missing last CR LF or an open polyline is known
            // only at the end.
            const TJwwCheckSummary s = check.Finish();
            EXPECT_EQ(sorted(streamed), sorted(whole.faults));
            EXPECT_EQ(s.faults, whole.faults.size());
            EXPECT_EQ(s.WellFormed(), whole.WellFormed());
            EXPECT_EQ(s.lines, whole.lines);
            EXPECT_EQ(s.encoding, whole.encoding);
            EXPECT_EQ(lines, whole.text);
            EXPECT_EQ(CheckSummary(s), CheckSummary(whole));
        }
    }
}

// A line longer than the stream holds: a command is a fault, a text's own
// line or a comment may be that long; a character cut at the head's end is
// no wrong byte.
TEST(check, lines_longer_than_held)
{
    const std::string longText(kJwwCheckLineHeld + 1001, 'A');
    // One byte short of the limit, so 0x93 is the last byte held and its second half, 0xFA, the
    // first one beyond it.
    const std::string cutKanji = std::string(kJwwCheckLineHeld - 1, 'A') + "\x93\xfa" + "BBB";
    // The number is the count of faults expected; the overlong lg2 line gives two.
    const std::vector<std::pair<std::string, size_t>> cases = {
        {File({"ch 0 0 1 0 \"", longText}), 0},
        {File({"ch 0 0 1 0 \"", cutKanji}), 0},
        {File({"h#" + longText}), 0},
        {File({"lg2 " + longText}), 2},
    };
    for (const auto& [file, expected] : cases) {
        std::string faults;
        TJwwCommandCheck check([&](const TJwwCheckFault& f) { faults += f.what + "\n"; });
        check.Feed(file);
        const TJwwCheckSummary s = check.Finish();
        EXPECT_EQ(s.faults, expected) << faults;
        // The line's own text must not be copied whole into the message.
        EXPECT_LT(faults.size(), 400u) << faults.substr(0, 400);
    }
}

// The summary keeps the first distinct attribute lines and counts the rest.
TEST(check, the_summary_of_many_attributes_is_bounded)
{
    std::string file;
    // Each of the 2500 lines comes twice. The second round shows that a repeat is recognised even
    // when its first occurrence was not among those kept; otherwise the distinct count would pass
    // 2500.
    for (int i = 0; i < 5000; ++i)
        file += "lc10 " + std::to_string(i % 2500) + "\r\n";
    TJwwCommandCheck check([](const TJwwCheckFault&) {});
    check.Feed(file);
    const TJwwCheckSummary s = check.Finish();
    EXPECT_TRUE(s.WellFormed());
    EXPECT_EQ(s.attributes.size(), kJwwSummaryAttributes);
    EXPECT_EQ(s.distinctAttributes, 2500u);
    // The list shows lc10 0 to lc10 15, which is 16 lines, and 16 + 2484 = 2500.
    EXPECT_NE(CheckSummary(s).find("lc10 15 and 2484 more)"), std::string::npos) << CheckSummary(s);
    EXPECT_EQ(CheckSummary(s), CheckSummary(CheckCommandBytes(file)));
}
