// The exchange object's defaults, the growth rule of its lists and the order
// list.
#include <gtest/gtest.h>

#include "JwwGaibu.h"
#include "TestPeer.h"

using Peer = TJGdataTestPeer;

TEST(data, new_object_has_every_default)
{
    TJGdata d;
    EXPECT_FALSE(d.MojiCode);
    // Asserts, unlike the checks after it, since the loop would pass without a word on an empty
    // list.
    ASSERT_EQ(d.IPoints.size(), 100u);
    for (const auto& p : d.IPoints) {
        EXPECT_FALSE(p.flg);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(p.sta, 0);
    }
    EXPECT_EQ(d.LGrpStat.size(), 16u);
    EXPECT_EQ(d.LGrpName.size(), 16u);
    EXPECT_EQ(d.LayStat.size(), 256u);
    EXPECT_EQ(d.LayName.size(), 256u);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    for (double s : d.LGrpScale)
        EXPECT_EQ(s, 1.0);
    // Kinds are numbered from 1 to 10, so the loop starts at 1 and leaves slot 0 unchecked.
    for (size_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].mw, 3.0);
        EXPECT_EQ(d.Mojisyu[k].mh, 3.0);
        EXPECT_EQ(d.Mojisyu[k].md, 0.0);
        EXPECT_EQ(d.Mojisyu[k].mc, 2);
    }
    for (int32_t v : d.RGB)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(d.EntSunLine.x1, 0.0);
    EXPECT_EQ(d.EntSunLine.y1, 0.0);
    EXPECT_EQ(d.EntSunLine.x2, 1.0);
    EXPECT_EQ(d.EntSunLine.y2, 0.0);
    EXPECT_EQ(d.EntSunLine.att.Col, 1);
    EXPECT_EQ(d.EntSunLine.att.Ltp, 1);

    EXPECT_EQ(d.CurLGrp, 0);
    EXPECT_EQ(d.CurLay, 0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurWid, 0);
    EXPECT_EQ(d.CurMjs, 1);
    // The current text size starts at 2 although the ten kinds above start at 3; the two defaults
    // are separate and must not be merged.
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsH, 2.0);
    EXPECT_EQ(d.CurMjsD, 0.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_TRUE(d.CurFont.empty());

    // Every one of these flags starts true; the DataInit test below clears one to see that it is
    // set again.
    EXPECT_TRUE(Peer::FlgLGrp(d) && Peer::FlgLay(d) && Peer::FlgCol(d) && Peer::FlgLtp(d) &&
                Peer::FlgWid(d) && Peer::FlgMjs(d) && Peer::FlgMbs(d) && Peer::FlgFont(d) &&
                Peer::FlgPCol(d) && Peer::FlgSCol(d));
    EXPECT_EQ(Peer::Col(d), 1);
    EXPECT_EQ(Peer::Ltp(d), 1);
    EXPECT_EQ(Peer::Mjs(d), 1);
    EXPECT_EQ(Peer::MjsW(d), 2.0);
    EXPECT_EQ(Peer::MjsH(d), 2.0);
    EXPECT_EQ(Peer::MjsC(d), 1);
    // The working font has a name from the start, while CurFont above starts empty.
    EXPECT_EQ(Peer::Font(d), u"<ＭＳ ゴシック>");
    EXPECT_EQ(Peer::PtCol(d), 1);
    EXPECT_EQ(Peer::SlCol(d), 0);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
}

TEST(data, order_list_grows_in_blocks_of_1000)
{
    TJGdata d;
    struct Step { int appends; size_t length; };
    // The count carries over from step to step. Entry 1000 still fits the first block and entry
    // 1001 brings the second, so the length goes 1000, 1000, 2000, 3000.
    for (Step s : {Step{1, 1000}, Step{1000, 1000}, Step{1001, 2000}, Step{2001, 3000}}) {
        while (d.EntN < s.appends)
            Peer::AddEntNo(d, kJwwLine, d.EntN);
        // The list's length is the room it has, not the number of entries; EntN alone tells how
        // many are in use.
        EXPECT_EQ(d.EntNo.size(), s.length) << "after " << s.appends << " appends";
        EXPECT_EQ(d.EntNo[static_cast<size_t>(d.EntN) - 1].no, d.EntN - 1);
    }
    // The slots beyond the count are zero.
    EXPECT_EQ(d.EntNo[2001].yn, 0);
    // The last slot of the third block, far beyond the 2001 entries in use.
    EXPECT_EQ(d.EntNo[2999].no, 0);
}

TEST(data, make_ent_attr_copies_the_working_state)
{
    TJGdata d;
    // The values differ from the defaults, and from each other except for Col and Attr, so a field
    // left out or swapped with a neighbour shows.
    Peer::IPNo(d) = 7;
    Peer::LGrp(d) = 3;
    Peer::Lay(d) = 4;
    Peer::Col(d) = 5;
    Peer::Ltp(d) = 6;
    Peer::Wid(d) = 8;
    Peer::Attr(d) = 5;
    TJwwEntAttr att;
    Peer::MakeEntAttr(d, att);
    EXPECT_EQ(att.IPNo, 7);
    EXPECT_EQ(att.LGrp, 3);
    EXPECT_EQ(att.Lay, 4);
    EXPECT_EQ(att.Col, 5);
    EXPECT_EQ(att.Ltp, 6);
    EXPECT_EQ(att.Wid, 8);
    EXPECT_EQ(att.Attr, 5);

    TJwwEntAttr copy;
    // The destination comes first, the source second.
    d.CopyEntAttr(copy, att);
    EXPECT_EQ(copy.IPNo, 7);
    EXPECT_EQ(copy.Attr, 5);
    EXPECT_EQ(copy.Wid, 8);
}

TEST(data, data_init_restores_defaults_but_keeps_rgb)
{
    TJGdata d;
    d.RGB[1] = 255;
    // A high index as well as a low one, so that keeping only the start of the table would not
    // pass.
    d.RGB[356] = 7;
    d.CurCol = 9;
    d.ZumenXsize = 5;
    d.IPoints[3].flg = true;
    Peer::AddEntNo(d, kJwwCircle, 0);
    // Counts and lists are filled by hand with a block of 1000, the state a drawing with one
    // circle would leave.
    d.EntCircN = 1;
    d.EntCirc.resize(1000);
    d.t_MemN = 1;
    d.t_Mem.resize(1000);
    Peer::Col(d) = 12;
    // Cleared so that the reset has to set it again.
    Peer::FlgCol(d) = false;

    d.DataInit();
    EXPECT_EQ(d.RGB[1], 255);
    EXPECT_EQ(d.RGB[356], 7);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_FALSE(d.IPoints[3].flg);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_EQ(d.EntCircN, 0);
    // The list is emptied, not just its count set to 0, so no block of the earlier drawing stays
    // behind.
    EXPECT_TRUE(d.EntCirc.empty());
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    EXPECT_EQ(Peer::Col(d), 1);
    EXPECT_TRUE(Peer::FlgCol(d));
}
