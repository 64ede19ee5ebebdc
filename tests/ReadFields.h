// What a read without entities must fill as the whole read does: every
// field but the entities, as named texts, and what the object holds of
// entities. Free of GoogleTest, so that fuzz targets can use it too.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "TestPeer.h"
#include "TestUtil.h"

namespace testutil {

// Every field but the entities, as named texts: doubles by their bits, so
// that -0 and 0 differ and nothing is rounded away.
using TFields = std::vector<std::pair<std::string, std::string>>;

class TFieldList {
public:
    void Add(const std::string& name, double v) { Add(name, std::to_string(std::bit_cast<uint64_t>(v))); }
    void Add(const std::string& name, int32_t v) { Add(name, std::to_string(v)); }
    void Add(const std::string& name, bool v) { Add(name, std::string(v ? "true" : "false")); }
    void Add(const std::string& name, const std::u16string& v) { Add(name, testutil::Utf8(v) + " #" + std::to_string(v.size())); }
    void Add(const std::string& name, const std::string& v) { fields_.emplace_back(name, v); }
    TFields Take() { return std::move(fields_); }

private:
    TFields fields_;
};

inline TFields NonEntityFields(TJGdata& d)
{
    TFieldList f;
    f.Add("MojiCode", d.MojiCode);
    f.Add("Jikukaku", d.Jikukaku);
    f.Add("ZumenFile", d.ZumenFile);
    for (size_t k = 0; k < d.LGrpScale.size(); ++k)
        f.Add("LGrpScale" + std::to_string(k), d.LGrpScale[k]);
    f.Add("ZumenXsize", d.ZumenXsize);
    f.Add("ZumenYsize", d.ZumenYsize);
    for (size_t k = 0; k < d.Mojisyu.size(); ++k) {
        const std::string m = "Mojisyu" + std::to_string(k);
        f.Add(m + ".mw", d.Mojisyu[k].mw);
        f.Add(m + ".mh", d.Mojisyu[k].mh);
        f.Add(m + ".md", d.Mojisyu[k].md);
        f.Add(m + ".mc", d.Mojisyu[k].mc);
    }
    for (size_t k = 0; k < d.RGB.size(); ++k)
        f.Add("RGB" + std::to_string(k), d.RGB[k]);
    f.Add("Zusun", d.Zusun);
    f.Add("AreaX1", d.AreaX1);
    f.Add("AreaY1", d.AreaY1);
    f.Add("AreaX2", d.AreaX2);
    f.Add("AreaY2", d.AreaY2);
    f.Add("CurLGrp", d.CurLGrp);
    f.Add("CurLay", d.CurLay);
    f.Add("CurCol", d.CurCol);
    f.Add("CurLtp", d.CurLtp);
    f.Add("CurWid", d.CurWid);
    f.Add("CurMjs", d.CurMjs);
    f.Add("CurMjsW", d.CurMjsW);
    f.Add("CurMjsH", d.CurMjsH);
    f.Add("CurMjsD", d.CurMjsD);
    f.Add("CurMjsC", d.CurMjsC);
    f.Add("CurFont", d.CurFont);
    f.Add("IPoints.size", static_cast<int32_t>(d.IPoints.size()));
    for (size_t k = 0; k < d.IPoints.size(); ++k) {
        const std::string p = "IPoints" + std::to_string(k);
        f.Add(p + ".flg", d.IPoints[k].flg);
        f.Add(p + ".x", d.IPoints[k].x);
        f.Add(p + ".y", d.IPoints[k].y);
        f.Add(p + ".sta", d.IPoints[k].sta);
    }
    f.Add("IPointN", d.IPointN);
    f.Add("WidF", d.WidF);
    f.Add("LGrpStat.size", static_cast<int32_t>(d.LGrpStat.size()));
    for (size_t k = 0; k < d.LGrpStat.size(); ++k)
        f.Add("LGrpStat" + std::to_string(k), d.LGrpStat[k]);
    f.Add("LGrpName.size", static_cast<int32_t>(d.LGrpName.size()));
    for (size_t k = 0; k < d.LGrpName.size(); ++k)
        f.Add("LGrpName" + std::to_string(k), d.LGrpName[k]);
    f.Add("LayStat.size", static_cast<int32_t>(d.LayStat.size()));
    for (size_t k = 0; k < d.LayStat.size(); ++k)
        f.Add("LayStat" + std::to_string(k), d.LayStat[k]);
    f.Add("LayName.size", static_cast<int32_t>(d.LayName.size()));
    for (size_t k = 0; k < d.LayName.size(); ++k)
        f.Add("LayName" + std::to_string(k), d.LayName[k]);
    f.Add("t_MemN", d.t_MemN);
    f.Add("t_PLineN", d.t_PLineN);
    f.Add("aCol", d.aCol);
    f.Add("aSCol", d.aSCol);
    // The working state the other records set, which a later read into
    // the same object goes on from (the marks, point number, point colour,
    // polyline and dimension state are the entities' own).
    f.Add("w_FlgLGrp", TJGdataTestPeer::FlgLGrp(d));
    f.Add("w_FlgLay", TJGdataTestPeer::FlgLay(d));
    f.Add("w_FlgCol", TJGdataTestPeer::FlgCol(d));
    f.Add("w_FlgLtp", TJGdataTestPeer::FlgLtp(d));
    f.Add("w_FlgWid", TJGdataTestPeer::FlgWid(d));
    f.Add("w_FlgMjs", TJGdataTestPeer::FlgMjs(d));
    f.Add("w_LGrp", TJGdataTestPeer::LGrp(d));
    f.Add("w_Lay", TJGdataTestPeer::Lay(d));
    f.Add("w_Col", TJGdataTestPeer::Col(d));
    f.Add("w_Ltp", TJGdataTestPeer::Ltp(d));
    f.Add("w_Wid", TJGdataTestPeer::Wid(d));
    f.Add("w_Mjs", TJGdataTestPeer::Mjs(d));
    f.Add("w_MjsW", TJGdataTestPeer::MjsW(d));
    f.Add("w_MjsH", TJGdataTestPeer::MjsH(d));
    f.Add("w_MjsD", TJGdataTestPeer::MjsD(d));
    f.Add("w_MjsC", TJGdataTestPeer::MjsC(d));
    f.Add("w_Mbs", TJGdataTestPeer::Mbs(d));
    f.Add("w_Font", TJGdataTestPeer::Font(d));
    f.Add("w_SlCol", TJGdataTestPeer::SlCol(d));
    return f.Take();
}

// The first field where a and b differ, or "" when they agree.
inline std::string FirstDifference(const TFields& a, const TFields& b)
{
    if (a.size() != b.size())
        return "field count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i].first + ": " + a[i].second + " vs " + b[i].second;
    }
    return "";
}

// Empty when the object holds no entity at all, else what it holds.
inline std::string EntitiesIn(const TJGdata& d)
{
    const std::array<int32_t, 16> counts = {
        d.EntN, d.EntLineN, d.EntCircN, d.EntArcN, d.EntTextN, d.EntPntN, d.EntMarkN, d.EntDimN,
        d.EntBlkN, d.EntSld2N, d.EntSld3N, d.EntSld4N, d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
    const std::array<size_t, 16> sizes = {
        d.EntNo.size(), d.EntLine.size(), d.EntCirc.size(), d.EntArc.size(), d.EntText.size(),
        d.EntPnt.size(), d.EntMark.size(), d.EntDim.size(), d.EntBlk.size(), d.EntSld2.size(),
        d.EntSld3.size(), d.EntSld4.size(), d.EntSldC.size(), d.EntSldE.size(), d.EntSldO.size(),
        d.EntSldG.size()};
    std::string found;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] != 0 || sizes[k] != 0)
            found += "list " + std::to_string(k) + ": " + std::to_string(counts[k]) + "/" + std::to_string(sizes[k]) + " ";
    }
    const TJwwEntLine fresh = TJGdata().EntSunLine;
    const TJwwEntLine& s = d.EntSunLine;
    if (s.x1 != fresh.x1 || s.y1 != fresh.y1 || s.x2 != fresh.x2 || s.y2 != fresh.y2 || s.att.Col != fresh.att.Col)
        found += "EntSunLine";
    return found;
}

} // namespace testutil
