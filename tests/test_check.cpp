// The command-file checker: what every command writes passes it, and each
// kind of fault a tool can make is named at its line.
#include <gtest/gtest.h>

#include <string>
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
    EXPECT_TRUE(d.SaveTempFile(path));
    const TJwwCheckResult r = CheckCommandFile(path);
    std::filesystem::remove(path);
    return Faults(r);
}

} // namespace

TEST(check, every_command_passes)
{
    const auto all = [](TJGdata& d) {
        d.S_LGrp(15);
        d.S_Lay(0);
        d.S_Col(5, 0);
        d.S_Col(-2, 0);
        d.S_Ltp(12, 1);
        d.S_Wid(40000);
        d.S_Mjs(0, 2.5, 3, 0.5, 4, 0);
        d.S_Mjs(7, 0, 0, 0, 0, 0);
        d.S_Mbs(9);
        d.S_Font(u"Gothic Sans");
        d.S_PCol(3, 0);
        d.S_SCol(255);
        d.S_SColRGB(1, 2, 3);
        d.S_Attr(31);
        d.S_Line(0, 0, 1e-5, 1e300);
        d.S_PLineSet(0, 0, 1, 0);
        d.S_PLineSet(1, 0, 1, 1);
        d.S_PLine();
        d.S_PLineReset();
        d.S_PLineSet(0, 0, 0, 0);
        d.S_PLineSet(0, 0, 0, 0);
        d.S_PLine();
        d.S_Ten(-1, 2);
        d.S_Mark(1, 2, 0, 45, 99);
        d.S_Circle(0, 0, 5);
        d.S_Arc(0, 0, 5, 0, 90, 0.5, 10);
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
    EXPECT_EQ(Saved([](TJGdata&) {}), "");
}

TEST(check, summary_names_commands_attributes_and_shapes)
{
    const TJwwCheckResult r = CheckCommandBytes(File({"lg2", "ly3", "lc5", "1000 2000 6000 2000", "lc5", "ci 0 0 5",
                                                      "pl", "0 0 1 0", "1 0 1 1", "#"}));
    EXPECT_TRUE(r.WellFormed()) << Faults(r);
    EXPECT_EQ(CheckSummary(r), "7 commands: 1 line, 1 polyline, 1 circle; 4 attribute lines (lg2 ly3 lc5); 3 shapes");
    const TJwwCheckResult hq = CheckCommandBytes("hq\r\n");
    EXPECT_TRUE(hq.WellFormed() && hq.hq);
    EXPECT_EQ(CheckSummary(hq), "hq: accepted, nothing to draw");
}

// One fault per file: the line it is on and a word of what it says.
TEST(check, faults_name_their_line)
{
    struct Case {
        std::string bytes;
        size_t line;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", 0, "empty"},
        {"\xFF\xFEh\0q\0", 0, "UTF-16"},
        {"lg2\r\nly3\n1 2 3 4\r\n", 2, "LF alone"},
        {"lg2\r\n1 2 3 4", 2, "no CR LF"},
        {"lg2\r\nlc\x01" "5\r\n", 2, "control character"},
        {"lg2\r\n\r\nly3\r\n", 2, "empty line"},
        {File({"lg2", "ch 0 0 1 0 \"", "\x82\xA0\x80"}), 3, "code page 932"},
        {"\xEF\xBB\xBF" + File({"lg2", "ch 0 0 1 0 \"", "\xE9\x80"}), 3, "UTF-8"},
        {File({"lg2", "hq"}), 2, "hq"},
        {File({"hq", "lg2"}), 1, "hq"},
        {File({"lg10"}), 1, "hexadecimal"},
        {File({"lg2", "lyG"}), 2, "hexadecimal"},
        {File({"lg2 1"}), 1, "no value"},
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
        ASSERT_EQ(r.faults.size(), 1u) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_EQ(r.faults[0].line, c.line) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_NE(r.faults[0].what.find(c.says), std::string::npos) << testing::PrintToString(c.bytes) << "\n" << Faults(r);
        EXPECT_FALSE(r.WellFormed());
    }
}

TEST(check, a_missing_file_is_a_fault)
{
    const TJwwCheckResult r = CheckCommandFile(std::filesystem::path("no-such-folder") / "JWC_TEMP.TXT");
    EXPECT_FALSE(r.read);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].what.find("cannot be read"), std::string::npos);
}
