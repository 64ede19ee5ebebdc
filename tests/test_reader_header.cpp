// Reading the header, table, attribute and indicated-point records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"

using Peer = TJGdataTestPeer;
using testutil::Utf8;

namespace {

// Feeds short lists of exchange-file records to a TJGdata and checks the fields they leave behind.
// The tests build fresh objects, pass the records through Read, then look at public fields
// directly and at the working values through Peer. Records in a list take effect in order: an lg
// record decides which group a later name or layer belongs to, and the first record of a kind
// counts differently from the next. The table-driven tests make a new object for each case, so no
// case inherits values from the one before.
void Read(TJGdata& d, const std::vector<std::string_view>& records)
{
    testutil::Read<Peer>(d, records);
}

} // namespace

TEST(reader_header, drawing_settings)
{
    TJGdata d;
    // The file name keeps its inner blanks, even the double one, though other records are split at
    // blanks. The blank after 12.5 does no harm, and 4e1 is read as 40.
    Read(d, {"file=C:\\図面 集\\a  b.zumen", "hk 12.5 ", "hzs 420 297.5", "hn -1 -2.5 3 4e1", "bz 1 2"});
    EXPECT_EQ(Utf8(d.ZumenFile), "C:\\図面 集\\a  b.zumen");
    EXPECT_EQ(d.Jikukaku, 12.5);
    EXPECT_EQ(d.ZumenXsize, 420.0);
    EXPECT_EQ(d.ZumenYsize, 297.5);
    EXPECT_EQ(d.AreaX1, -1.0);
    EXPECT_EQ(d.AreaY1, -2.5);
    EXPECT_EQ(d.AreaX2, 3.0);
    EXPECT_EQ(d.AreaY2, 40.0);
    EXPECT_TRUE(d.Zusun);
}

TEST(reader_header, invalid_numbers_read_as_zero)
{
    TJGdata d;
    // A number must be valid as a whole: 1,5 gives 0, not 1, and 1e999, too large for a double,
    // gives 0 rather than infinity. The integer mc takes 2.5 as 0, not 2. A bad token still uses
    // up its place, so the 4 lands in Mojisyu[4].
    Read(d, {"hk 1,5", "hzs abc 1e999", "hcc 1 2.5 x 4 5 6 7 8 9 10"});
    EXPECT_EQ(d.Jikukaku, 0.0);
    EXPECT_EQ(d.ZumenXsize, 0.0);
    EXPECT_EQ(d.ZumenYsize, 0.0);
    EXPECT_EQ(d.Mojisyu[1].mc, 1);
    EXPECT_EQ(d.Mojisyu[2].mc, 0);
    EXPECT_EQ(d.Mojisyu[3].mc, 0);
    EXPECT_EQ(d.Mojisyu[4].mc, 4);
}

TEST(reader_header, group_scales_and_text_kinds)
{
    TJGdata d;
    // hs and hcw carry more values than the 16 groups and 10 text kinds checked below; the surplus
    // must not disturb those.
    Read(d, {"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
             "hcw 1 2 3 4 5 6 7 8 9 10 11",
             "hch 11 12 13 14 15 16 17 18 19 20",
             "hcd 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0",
             "hcc 1 2 3 4 5 6 7 8 9 10"});
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(d.LGrpScale[static_cast<size_t>(k)], k + 1.0) << k;
    // LGrpScale counts from 0 but Mojisyu from 1. The records differ in offset or scale, so a
    // mix-up shows: kind 3 has mw 3, mh 13, md 0.3 and mc 3.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[static_cast<size_t>(k)].mw, k) << k;
        EXPECT_EQ(d.Mojisyu[static_cast<size_t>(k)].mh, k + 10.0) << k;
        EXPECT_DOUBLE_EQ(d.Mojisyu[static_cast<size_t>(k)].md, k / 10.0) << k;
        EXPECT_EQ(d.Mojisyu[static_cast<size_t>(k)].mc, k) << k;
    }
}

TEST(reader_header, colour_values_fill_at_most_the_table)
{
    TJGdata d;
    // Values go in from index 1, so the eighth lands in RGB[8] and RGB[9] keeps its 0.
    Read(d, {"hrgb 1 2 3 4 5 6 7 8"});
    EXPECT_EQ(d.RGB[8], 8);
    EXPECT_EQ(d.RGB[9], 0);

    std::string all = "hrgb";
    // Value k is written as k * 10, so index 356 must hold 3560. The surplus must be dropped, not
    // written past the table.
    for (int k = 1; k <= 399; ++k)
        all.append(" ").append(std::to_string(k * 10));
    Read(d, {all});
    EXPECT_EQ(d.RGB[0], 0);
    EXPECT_EQ(d.RGB[1], 10);
    EXPECT_EQ(d.RGB[356], 3560);
    EXPECT_FALSE(d.Zusun); // the field after the table is untouched
}

TEST(reader_header, layer_group_and_layer_names)
{
    TJGdata d;
    // A name goes to the group and layer that are current when its record arrives. The first lgn
    // comes before any lg and so names group 0.
    Read(d, {"lgn基本", "lg3", "lgn 意匠   平面図 ", "lg2", "lyF", "lyn通り芯", "ly0", "lyn"});
    EXPECT_EQ(Utf8(d.LGrpName[0]), "基本");
    // A blank after the key gives a leading blank; runs of blanks become one;
    // a trailing blank gives a trailing blank.
    EXPECT_EQ(Utf8(d.LGrpName[3]), " 意匠 平面図 ");
    // Layer names lie in one flat array at group * 16 + layer: lyF after lg2 gives 2 * 16 + 15 =
    // 47.
    EXPECT_EQ(Utf8(d.LayName[2 * 16 + 15]), "通り芯");
    EXPECT_EQ(d.LayName[2 * 16 + 0], u"");
    // Group 2 was made current, but no lgn followed it.
    EXPECT_EQ(d.LGrpName[2], u"");
}

TEST(reader_header, layer_group_and_layer_are_one_hexadecimal_digit)
{
    struct Case {
        std::string_view record;
        int32_t value;
    };
    // Just the one character after the key counts, so lg12 gives 1. Capital and small letters both
    // work; another character, none at all or a full-width letter gives 0.
    const Case cases[] = {
        {"lgA", 10}, {"lgf", 15}, {"lg9", 9}, {"lgG", 0}, {"lg", 0},
        {"lg12", 1}, {"lg-", 0}, {"lg$", 0}, {"lgＡ", 0},
    };
    for (const Case& c : cases) {
        TJGdata d;
        // Starting from group 3 shows that a bad digit sets 0 instead of leaving the earlier
        // value.
        Read(d, {"lg3", c.record});
        EXPECT_EQ(Peer::LGrp(d), c.value) << c.record;
        Read(d, {std::string("ly") + std::string(c.record.substr(2))});
        EXPECT_EQ(Peer::Lay(d), c.value) << c.record;
    }
}

TEST(reader_header, layer_group_and_layer_states)
{
    TJGdata d;
    // A state that is missing or no number is 0, as with lg2 and lg4 x. The layer state is filed
    // under the group current at that moment, so lyF 1 after lg2 goes to LayStat[47].
    Read(d, {"lgA 2", "lg3 7", "lg2", "lyF 1", "ly1", "lg4 x"});
    EXPECT_EQ(d.CurLGrp, 10);
    EXPECT_EQ(d.LGrpStat[10], 2);
    EXPECT_EQ(d.LGrpStat[3], 7);
    EXPECT_EQ(d.LGrpStat[2], 0);
    EXPECT_EQ(d.LGrpStat[4], 0);
    EXPECT_EQ(d.LayStat[47], 1);
    EXPECT_EQ(d.CurLay, 15);
    EXPECT_EQ(Peer::Lay(d), 1);
    EXPECT_EQ(Peer::LGrp(d), 4);
}

// The first record of each kind is the host's current setting; later ones
// change only the working value.
TEST(reader_header, first_record_of_each_kind_is_the_current_setting)
{
    TJGdata d;
    // The first seven records set each kind once and the next seven change it. The numbers after
    // cn0 go to CurMjsW, CurMjsH, CurMjsD and CurMjsC in that order.
    Read(d, {"lg1", "ly2", "lc3", "lt4", "lw5", "cn0 3 4 1 2", "cn\"$ＭＳ ゴシック",
             "lg6", "ly7", "lc8", "lt9", "lw10", "cn5 9 9 9 9", "cn$Arial"});
    EXPECT_EQ(d.CurLGrp, 1);
    EXPECT_EQ(d.CurLay, 2);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurLtp, 4);
    EXPECT_EQ(d.CurWid, 5);
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 3.0);
    EXPECT_EQ(d.CurMjsH, 4.0);
    EXPECT_EQ(d.CurMjsD, 1.0);
    EXPECT_EQ(d.CurMjsC, 2);
    EXPECT_EQ(Utf8(d.CurFont), "ＭＳ ゴシック");

    EXPECT_EQ(Peer::LGrp(d), 6);
    EXPECT_EQ(Peer::Lay(d), 7);
    EXPECT_EQ(Peer::Col(d), 8);
    EXPECT_EQ(Peer::Ltp(d), 9);
    EXPECT_EQ(Peer::Wid(d), 10);
    EXPECT_EQ(Peer::Mjs(d), 5);
    // Kind 5 carries no size: the sizes of kind 0 stay.
    EXPECT_EQ(Peer::MjsW(d), 3.0);
    EXPECT_EQ(Peer::MjsC(d), 2);
    EXPECT_EQ(Peer::Font(d), u"Arial");
    EXPECT_TRUE(d.WidF);

    EXPECT_FALSE(Peer::FlgLGrp(d) || Peer::FlgLay(d) || Peer::FlgCol(d) || Peer::FlgLtp(d) ||
                 Peer::FlgWid(d) || Peer::FlgMjs(d));
    // The reader never touches the other four flags.
    EXPECT_TRUE(Peer::FlgMbs(d) && Peer::FlgFont(d) && Peer::FlgPCol(d) && Peer::FlgSCol(d));
}

TEST(reader_header, without_attribute_records_the_defaults_stay)
{
    TJGdata d;
    Read(d, {"hk 1", "1 2 3 4"});
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurMjs, 1);
    EXPECT_FALSE(d.WidF);
    EXPECT_TRUE(d.CurFont.empty());
    // The working font has a default name while CurFont stays empty, so the two must not be
    // compared to find out whether a font was read.
    EXPECT_EQ(Utf8(Peer::Font(d)), "<ＭＳ ゴシック>");
}

TEST(reader_header, text_kind_zero_carries_its_size_only_with_four_values)
{
    TJGdata d;
    // The first record still selects kind 0, but its sizes are dropped. The second is complete yet
    // comes too late for the Cur fields, so only the working values take it.
    Read(d, {"cn0 3 4 1", "cn0 5 6 0.5 7"});
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 2.0); // the first record had too few values
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_EQ(Peer::MjsW(d), 5.0);
    EXPECT_EQ(Peer::MjsH(d), 6.0);
    EXPECT_EQ(Peer::MjsD(d), 0.5);
    EXPECT_EQ(Peer::MjsC(d), 7);
}

TEST(reader_header, fonts)
{
    struct Case {
        std::string_view record;
        std::string font;
    };
    // With a quote before the $ the name runs on through blanks; without it the name ends at the
    // first one.
    const Case cases[] = {
        {"cn\"$ＭＳ ゴシック", "ＭＳ ゴシック"},
        {"cn$ＭＳ ゴシック", "ＭＳ"},
        {"cn$", ""},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, {c.record});
        EXPECT_EQ(Utf8(Peer::Font(d)), c.font) << c.record;
        EXPECT_EQ(Utf8(d.CurFont), c.font) << c.record;
        EXPECT_EQ(Peer::Mjs(d), 1) << c.record; // no text-kind record
    }
    // An empty first font does not hold the current font.
    TJGdata d;
    Read(d, {"cn$", "cn$A", "cn$B"});
    EXPECT_EQ(d.CurFont, u"A");
    EXPECT_EQ(Peer::Font(d), u"B");
}

TEST(reader_header, colours_line_types_widths_text_and_point_attributes)
{
    struct Case {
        std::vector<std::string_view> records;
        int32_t col, slCol, ltp, wid, mbs, ptCol;
    };
    // Untouched values show their defaults: 1, 0, 1, 0, 0, 1. After lc10 255, lc5 7 leaves slCol
    // at 255. A $ marks hexadecimal, so $1F is 31. cc takes one digit, so cc12 gives 1, and 9 is
    // out of range and gives 0. A bare pn gives 0, not the default 1.
    const Case cases[] = {
        {{"lc10 255"}, 10, 255, 1, 0, 0, 1},
        {{"lc10 255", "lc5 7"}, 5, 255, 1, 0, 0, 1},
        {{"lc10"}, 10, 0, 1, 0, 0, 1},
        {{"lc$1F"}, 31, 0, 1, 0, 0, 1},
        {{"lcx 3"}, 0, 0, 1, 0, 0, 1},
        {{"lt5", "lw-2"}, 1, 0, 5, -2, 0, 1},
        {{"cc12"}, 1, 0, 1, 0, 1, 1},
        {{"cc8"}, 1, 0, 1, 0, 8, 1},
        {{"cc9"}, 1, 0, 1, 0, 0, 1},
        {{"cc3", "cc"}, 1, 0, 1, 0, 0, 1},
        {{"pn4"}, 1, 0, 1, 0, 0, 4},
        {{"pn"}, 1, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, c.records);
        const std::string at(c.records.back());
        EXPECT_EQ(Peer::Col(d), c.col) << at;
        EXPECT_EQ(Peer::SlCol(d), c.slCol) << at;
        EXPECT_EQ(Peer::Ltp(d), c.ltp) << at;
        EXPECT_EQ(Peer::Wid(d), c.wid) << at;
        EXPECT_EQ(Peer::Mbs(d), c.mbs) << at;
        EXPECT_EQ(Peer::PtCol(d), c.ptCol) << at;
    }
}

TEST(reader_header, entity_marks_set_their_bits_once)
{
    struct Case {
        std::vector<std::string_view> records;
        int32_t attr;
    };
    // Mark zN sets bit N - 1: z2 and z5 give 2 + 16 = 18, and all five give 31. Another number, a
    // capital Z or a trailing character sets nothing.
    const Case cases[] = {
        {{"z1", "z1"}, 1},
        {{"z2", "z5"}, 18},
        {{"z1", "z2", "z3", "z4", "z5", "z3"}, 31},
        {{"z6", "Z1", "z1x"}, 0},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, c.records);
        EXPECT_EQ(Peer::Attr(d), c.attr) << c.records.back();
    }
}

TEST(reader_header, indicated_points)
{
    struct Case {
        std::string_view record;
        int32_t n;     // 0: no point
        double x, y;
        int32_t sta;
    };
    // Numbers 1 to 99 are accepted. A missing coordinate drops the point, but an unreadable one
    // counts as 0, so hp7 1 x is the point (1, 0).
    const Case cases[] = {
        {"hp1 10 20", 1, 10, 20, 0},
        {"hp3- 1 2", 3, 1, 2, 1},
        {"hp4ln 1 2", 4, 1, 2, 2},
        {"hp12ci 1 2", 12, 1, 2, 3},
        {"hp99ch -1.5 2e3", 99, -1.5, 2000, 4},
        {"hp5ln- 1 2", 5, 1, 2, 2}, // a later suffix overrides an earlier one
        {"hp7 1 x", 7, 1, 0, 0},
        {"hp0 1 2", 0, 0, 0, 0},
        {"hp100 1 2", 0, 0, 0, 0},
        {"hp-1 1 2", 0, 0, 0, 0},
        {"hpx 1 2", 0, 0, 0, 0},
        {"hp1 10", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, {c.record});
        EXPECT_EQ(d.IPointN, c.n ? 1 : 0) << c.record;
        // Points are filed under their own number, so slot 0 must stay unused even when the record
        // is rejected.
        EXPECT_FALSE(d.IPoints[0].flg) << c.record;
        if (c.n == 0)
            continue;
        const TJwwIndPoint& p = d.IPoints[static_cast<size_t>(c.n)];
        EXPECT_TRUE(p.flg) << c.record;
        EXPECT_EQ(p.x, c.x) << c.record;
        EXPECT_EQ(p.y, c.y) << c.record;
        EXPECT_EQ(p.sta, c.sta) << c.record;
    }
}

TEST(reader_header, an_indicated_point_given_twice_is_overwritten_and_counted_twice)
{
    TJGdata d;
    Read(d, {"hp2 1 1", "hp2ci 5 6"});
    // IPointN counts accepted records, not distinct points, so it can exceed the number of slots
    // whose flg is set.
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_EQ(d.IPoints[2].x, 5.0);
    EXPECT_EQ(d.IPoints[2].sta, 3);
}

TEST(reader_header, point_number_of_the_next_entity)
{
    struct Case {
        std::string_view record;
        int32_t ipno;
    };
    // The suffixes ch, ln and ci may follow the number, but hhp5- gives 0 although hp accepts a
    // minus there. Values after a blank do not matter.
    const Case cases[] = {
        {"hhp7ch", 7}, {"hhp12", 12}, {"hhp3ln", 3}, {"hhp45ci", 45},
        {"hhp5-", 0}, {"hhp", 0}, {"hhpln", 0}, {"hhp8 1 2", 8},
    };
    for (const Case& c : cases) {
        TJGdata d;
        Read(d, {c.record});
        EXPECT_EQ(Peer::IPNo(d), c.ipno) << c.record;
    }
}
