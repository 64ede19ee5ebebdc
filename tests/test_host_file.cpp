// The host-side writer: what it writes reads back as exactly the drawing it
// was written from, in both encodings, for generated drawings of every kind.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EntityFields.h"
#include "FileFixtures.h"
#include "JwwCheck.h"
#include "JwwGaibu.h"
#include "JwwHostFile.h"
#include "ReadFields.h"

namespace {


// Drawings of every kind, as a read could give them.
class TDrawingMaker {
public:
    // The seed settles every draw that follows, so within one build the seed named in a failure is
    // enough to make the same drawing again. The flag changes only which characters Text may pick.
    TDrawingMaker(uint32_t seed, bool utf8) : random_(seed), utf8_(utf8) {}

    // The settings come first because the shapes lean on them: Attr reads WidF, and Style reads
    // Mojisyu and CurFont. Adding shapes earlier would give them widths, sizes or fonts that
    // disagree with the finished drawing.
    void Make(TJGdata& d)
    {
        d.ZumenFile = Text(0, 20) + u".zumen";
        d.Jikukaku = Real();
        for (double& s : d.LGrpScale)
            s = Real();
        d.ZumenXsize = Real();
        d.ZumenYsize = Real();
        for (size_t k = 1; k <= 10; ++k)
            d.Mojisyu[k] = {Real(), Real(), Real(), Int()};
        for (size_t k = 1; k < d.RGB.size(); ++k)
            d.RGB[k] = Below(4) == 0 ? Int() : 0;
        d.Zusun = Below(2) == 0;
        d.AreaX1 = Real(), d.AreaY1 = Real(), d.AreaX2 = Real(), d.AreaY2 = Real();
        d.WidF = Below(2) == 0;
        d.CurLGrp = Below(16), d.CurLay = Below(16), d.CurCol = Int(), d.CurLtp = Int();
        // A width other than 0 goes only with WidF; Attr keeps the same rule for each shape.
        d.CurWid = d.WidF ? Below(30001) : 0;
        d.CurMjs = Below(11);
        // Sizes and colour of its own are drawn only for 0. From 1 to 10 the number points into
        // Mojisyu, and these four fields stay as constructed.
        if (d.CurMjs == 0)
            d.CurMjsW = Real(), d.CurMjsH = Real(), d.CurMjsD = Real(), d.CurMjsC = Int();
        d.CurFont = Below(3) == 0 ? u"" : Text(1, 12);
        for (int32_t& s : d.LGrpStat)
            s = Below(3) == 0 ? Int() : 0;
        for (auto& n : d.LGrpName)
            n = Below(3) == 0 ? Text(1, 10) : u"";
        for (int32_t& s : d.LayStat)
            s = Below(8) == 0 ? Int() : 0;
        for (auto& n : d.LayName)
            n = Below(8) == 0 ? Text(1, 10) : u"";
        // Slots are filled at random, so there are gaps between them. IPointN may exceed the
        // number filled by up to 2: with 7 filled it is 7, 8 or 9. With none filled it stays 0.
        int32_t given = 0;
        for (size_t n = 1; n <= 99; ++n)
            if (Below(10) == 0) {
                d.IPoints[n] = {true, Real(), Real(), Below(5)};
                ++given;
            }
        d.IPointN = given + (given > 0 ? Below(3) : 0);
        // Passed by reference through every Entity call, so curve numbers keep rising over the
        // whole drawing.
        int32_t polyline = 0;
        for (int32_t n = Below(60); n > 0; --n)
            Entity(d, polyline);
    }

private:
    // Gives 0 to n - 1. n must be above 0, as it is the divisor; the unsigned remainder keeps the
    // result from going negative.
    int32_t Below(int32_t n) { return static_cast<int32_t>(random_() % static_cast<uint32_t>(n)); }
    int32_t Int()
    {
        // Half the draws come from these edge values. The Below(10) that indexes the pool must
        // follow its length; the same holds for the pool in Real.
        constexpr int32_t pool[] = {0, 1, -1, 10, 101, 116, 255, 16777215, INT32_MIN, INT32_MAX};
        return Below(2) ? pool[Below(10)] : static_cast<int32_t>(random_());
    }
    double Real()
    {
        constexpr double pool[] = {0.0, -0.0, 1.0, -2.5, 1e-300, 4.9e-324, 1.7976931348623157e308, 0.1, 1.0 / 3, 5450.5};
        if (Below(2))
            return pool[Below(10)];
        double v;
        // Two 32-bit draws fill the 64 bits of a double, so all magnitudes turn up. Infinities and
        // NaN are drawn again, about one pattern in 2048.
        do {
            v = std::bit_cast<double>(static_cast<uint64_t>(random_()) << 32 | random_());
        } while (!std::isfinite(v));
        return v;
    }
    // A text the host's records carry: no control characters, tabs or "=".
    std::u16string Text(int32_t least, int32_t most)
    {
        // Code page 932 has all of the common characters and none of the wide ones, so the wide
        // ones are used only for UTF-8 drawings.
        static const std::u16string common = u"AZaz09 .-_\"#\u901A\u308A\u82AF\uFF21\uFF71\u30FB\u3000";
        static const std::u16string wide = u"\u00E9\u4E02\U0001F600";
        const std::u16string& extra = wide;
        std::u16string s;
        // n counts picks, not code units: the emoji adds two units, so a text can come out longer
        // than most.
        for (int32_t n = least + Below(most - least + 1); n > 0; --n) {
            // Only the first two units of extra are cut out singly. The third character is a
            // surrogate pair, which a slice of one unit would split, so the next branch adds it
            // whole.
            if (utf8_ && Below(5) == 0)
                s += extra.substr(static_cast<size_t>(Below(2)), 1);
            else if (utf8_ && Below(8) == 0)
                s += u"\U0001F600";
            else
                s += common[static_cast<size_t>(Below(static_cast<int32_t>(common.size())))];
        }
        return s;
    }
    TJwwEntAttr Attr(const TJGdata& d)
    {
        return {Below(7) - 3, Below(16), Below(16), Int(), Int(), d.WidF ? Below(30001) : 0, Below(32)};
    }
    // EntNo gets the count before it is raised, which is the new record's index in its own list:
    // the first of a kind gets 0. The reference returned holds only until the next Add to the same
    // list, which may move the records.
    template <typename T>
    T& Add(TJGdata& d, int32_t kind, std::vector<T>& list, int32_t& count)
    {
        d.EntNo.push_back({kind, count});
        ++d.EntN;
        list.emplace_back();
        ++count;
        return list.back();
    }
    // Overwrites att.Col, so the caller must set att first.
    void Style(const TJGdata& d, TJwwEntText& t, int32_t no)
    {
        t.no = no;
        t.cc = Below(9);
        t.cn = Below(4) == 0 ? Int() : Below(11);
        // Tests the number itself, not how it was drawn, because Int() can also give 1 or 10. Such
        // a text must match its Mojisyu row in size and colour.
        if (t.cn >= 1 && t.cn <= 10) {
            const TJwwMojisyu& m = d.Mojisyu[static_cast<size_t>(t.cn)];
            t.mw = m.mw, t.mh = m.mh, t.md = m.md, t.att.Col = m.mc;
        } else {
            t.mw = Real(), t.mh = Real(), t.md = Real(), t.att.Col = Int();
        }
        t.x1 = Real(), t.y1 = Real(), t.x2 = Real(), t.y2 = Real();
        t.fo = d.CurFont.empty() ? u"" : Text(0, 12);
        t.st = Text(0, 30);
    }
    void Entity(TJGdata& d, int32_t& polyline)
    {
        const int32_t kind = 1 + Below(15);
        switch (kind) {
        case kJwwLine: {
            const TJwwEntAttr a = Attr(d);
            // One time in three, 2 to 4 lines form a block with one CrvNo and common attributes,
            // save Attr and IPNo, which are drawn per line. The number moves on by 1 or 2, so
            // blocks may skip numbers but don't share one; a single line has 0.
            const bool block = Below(3) == 0;
            if (block)
                polyline += 1 + Below(2);
            for (int32_t n = block ? 2 + Below(3) : 1; n > 0; --n) {
                auto& l = Add(d, kind, d.EntLine, d.EntLineN);
                l.att = a;
                l.att.Attr = Below(32);
                l.att.IPNo = Below(3);
                l.CrvNo = block ? polyline : 0;
                l.x1 = Real(), l.y1 = Real(), l.x2 = Real(), l.y2 = Real();
            }
            break;
        }
        case kJwwCircle: {
            auto& c = Add(d, kind, d.EntCirc, d.EntCircN);
            c = {Attr(d), Real(), Real(), Real()};
            break;
        }
        case kJwwArc: {
            auto& a = Add(d, kind, d.EntArc, d.EntArcN);
            a = {Attr(d), Real(), Real(), Real(), Real(), Real(), Real(), Real()};
            break;
        }
        case kJwwText: {
            auto& t = Add(d, kind, d.EntText, d.EntTextN);
            t.att = Attr(d);
            Style(d, t, Below(10));
            break;
        }
        case kJwwPoint: {
            auto& p = Add(d, kind, d.EntPnt, d.EntPntN);
            p = {Attr(d), Real(), Real()};
            break;
        }
        case kJwwMark: {
            auto& m = Add(d, kind, d.EntMark, d.EntMarkN);
            m = {Attr(d), Real(), Real(), Real(), Real(), Int()};
            break;
        }
        case kJwwDim: {
            auto& m = Add(d, kind, d.EntDim, d.EntDimN);
            m.att = Attr(d);
            m.lin = {Attr(d), 0, Real(), Real(), Real(), Real()};
            m.lin.att.IPNo = Below(3);
            // The text starts from the dimension's attributes, then Style replaces the colour.
            m.txt.att = m.att;
            Style(d, m.txt, 2);
            break;
        }
        case kJwwBlock: {
            auto& b = Add(d, kind, d.EntBlk, d.EntBlkN);
            b = {Attr(d), Real(), Real(), Text(0, 10)};
            break;
        }
        case kJwwSolid2: {
            auto& s = Add(d, kind, d.EntSld2, d.EntSld2N);
            s = {Attr(d), Below(16777216), Real(), Real(), Real(), Real()};
            break;
        }
        case kJwwSolid3: {
            auto& s = Add(d, kind, d.EntSld3, d.EntSld3N);
            s = {Attr(d), Below(16777216), 0, 0, 1, 0, 1, 1};
            // x1 is at most -1, so the corners (x1, 0), (1, 0), (1, 1) never fall on one line. A
            // draw of -2.5 gives -1.625. The division by 4 keeps even the largest double in range.
            s.x1 = -1 - std::abs(Real()) / 4;
            break;
        }
        case kJwwSolid4: {
            auto& s = Add(d, kind, d.EntSld4, d.EntSld4N);
            s = {Attr(d), Below(16777216), 0, 0, 1, 0, 1, 1, 0, 1};
            // With y4 at least 2 the four corners stay distinct and convex: a draw of 1.0 gives
            // (0, 0), (1, 0), (1, 1), (0, 2.25).
            s.y4 = 2 + std::abs(Real()) / 4;
            break;
        }
        case kJwwSolidC:
        case kJwwSolidE: {
            // Only the chosen branch runs, so one record is added. Both lists must hold the same
            // record type for the reference to bind to either.
            auto& s = kind == kJwwSolidC ? Add(d, kind, d.EntSldC, d.EntSldCN) : Add(d, kind, d.EntSldE, d.EntSldEN);
            s = {Attr(d), Below(16777216), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int()};
            break;
        }
        default: {
            // Takes every kind not named above: whatever is not kJwwSolidO lands in EntSldG, so a
            // new kind needs its own case.
            auto& s = kind == kJwwSolidO ? Add(d, kind, d.EntSldO, d.EntSldON) : Add(d, kind, d.EntSldG, d.EntSldGN);
            s = {Attr(d), Below(16777216), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real()};
            break;
        }
        }
    }

    std::mt19937 random_;
    bool utf8_;
};

} // namespace

TEST(host_file, reads_back_as_written)
{
    testutil::TempDir dir;
    // Even seeds write UTF-8 and odd ones code page 932, all to the same path, so each round must
    // replace the file before it. The first seed that differs ends the test.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const bool utf8 = seed % 2 == 0;
        TJGdata put;
        TDrawingMaker(seed, utf8).Make(put);
        const auto path = dir.path() / "JWC_TEMP.TXT";
        ASSERT_TRUE(WriteHostFile(put, path, utf8 ? TJwwHostEncoding::Utf8Bom : TJwwHostEncoding::CodePage932));
        TJGdata back;
        ASSERT_TRUE(back.OpenTempFile(path));
        EXPECT_EQ(back.MojiCode, utf8);
        const std::string differs = testutil::FirstDifference(testutil::DrawingFields(put), testutil::DrawingFields(back));
        ASSERT_EQ(differs, "") << "seed " << seed;
    }
}

TEST(host_file, is_the_hosts_file_not_a_command_file)
{
    TJGdata d;
    d.ZumenFile = u"C:\\DRAWINGS\\PLAN 1.zumen";
    d.IPoints[1] = {true, 1000, 2000, 0};
    // The last number shows up as a suffix: 2 gives "hp2ln", while the 0 of point 1 gives a bare
    // "hp1".
    d.IPoints[2] = {true, 6000, 2000, 2};
    d.IPointN = 2;
    d.LGrpName[2] = u"PLAN";
    d.CurLGrp = 2;
    d.A_LGrp(2);
    d.A_Line(0, 0, 5000, 0);
    d.A_Text(0, 1200, 1500, 1, 0, u"GRID A");
    // The settings precede the shapes, and each shape states its own attributes: lg2, ly0 and lt1
    // stand again before the text though the line has just given them.
    const std::vector<std::u16string> lines = HostFileLines(d);
    const std::vector<std::u16string> expected = {
        u"file=C:\\DRAWINGS\\PLAN 1.zumen", u"hk 0", u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hzs 1189 841",
        u"hcw 3 3 3 3 3 3 3 3 3 3", u"hch 3 3 3 3 3 3 3 3 3 3", u"hcd 0 0 0 0 0 0 0 0 0 0", u"hcc 2 2 2 2 2 2 2 2 2 2",
        u"hn 0 0 0 0", u"lg2 0", u"ly0 0", u"lc1", u"lt1", u"cn1", u"lg2 0", u"lgnPLAN", u"hp1 1000 2000",
        u"hp2ln 6000 2000", u"lg2", u"ly0", u"lc1", u"lt1", u"0 0 5000 0",
        // A text in one record, the font left at the host's default.
        u"lg2", u"ly0", u"lt1", u"cn1", u"cc0", u"ch 1200 1500 1 0 \"GRID A"};
    EXPECT_EQ(lines, expected);
    // Handed back unchanged, it is no command file.
    std::string bytes;
    for (const auto& l : lines)
        bytes += testutil::Utf8(l) + "\r\n";
    EXPECT_FALSE(CheckCommandBytes(bytes).WellFormed());
}
