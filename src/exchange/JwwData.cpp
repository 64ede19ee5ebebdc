// Construction, defaults and the order list of the exchange object, and the
// rollback of a failed load: the walks over every list.
#include "JwwGaibu.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "exchange/DefaultFont.h"
#include "JwwEntities.h"
#include "exchange/ListGrowth.h"
#include "exchange/LoadRollback.h"

using jwwgaibu::AppendSlot;

TJGdata::TJGdata()
{
    DataInit();
}

TJGdata::~TJGdata()
{
    DataFree();
}

void TJGdata::DataInit()
{
    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (size_t k = 1; k <= 10; ++k)
        Mojisyu[k] = {3.0, 3.0, 0.0, 2};

    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();

    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    ResetWorkAttr();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    JwwForEachList([this](auto l) {
        this->*l.count = 0;
        (this->*l.list).clear();
    });
    t_MemN = 0;
    t_Mem.clear();
    t_PLineN = 0;
    t_PLine.clear();
    aCol = 0;
    aSCol = 0;
}

namespace {

template <typename T>
void Release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

} // namespace

void TJGdata::ResetWorkAttr()
{
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = jwwgaibu::kDefaultFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::DataFree()
{
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    JwwForEachList([this](auto l) { Release(this->*l.list); });
    t_Mem.Release();
    Release(t_PLine);
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2)
{
    a1 = a2;
}

void TJGdata::AddEntNo(int32_t yn, int32_t no)
{
    AppendSlot(EntNo, EntN) = TJwwEntNo{yn, no};
}

void TJGdata::MakeEntAttr(TJwwEntAttr& att)
{
    att.IPNo = w_IPNo;
    att.LGrp = w_LGrp;
    att.Lay = w_Lay;
    att.Col = w_Col;
    att.Ltp = w_Ltp;
    att.Wid = w_Wid;
    att.Attr = w_Attr;
}

// ---- The rollback of a failed load -----------------------------------------

namespace jwwgaibu {

namespace {

// The long lists of an object, held aside while the rest is copied: one
// vector per entity list (element k for kind k), the command buffer and the
// polyline buffer.
template <typename Lists>
struct TVectorsOf;
template <typename... L>
struct TVectorsOf<std::tuple<L...>> {
    using type = std::tuple<std::vector<typename L::record_type>...>;
};

struct TLongLists {
    TVectorsOf<TJwwEntityLists>::type entities;
    TJwwCommandBuffer t_Mem;
    std::vector<TJwwPLine> t_PLine;
};

void SwapLongLists(TJGdata& d, TLongLists& l) noexcept
{
    JwwForEachList([&](auto list) { (d.*list.list).swap(std::get<list.kind>(l.entities)); });
    std::swap(d.t_Mem, l.t_Mem);
    d.t_PLine.swap(l.t_PLine);
}

} // namespace

TLoadRollback::TLoadRollback(TJGdata& d) : d_(d)
{
    JwwForEachList([&](auto l) {
        lengths_[l.kind] = (d_.*l.list).size();
        counts_[l.kind] = ValidCount(d_.*l.list, d_.*l.count);
    });
    TLongLists aside;
    SwapLongLists(d_, aside);
    try {
        rest_.emplace(d_);
    } catch (...) {
        SwapLongLists(d_, aside);
        throw;
    }
    SwapLongLists(d_, aside);
}

void TLoadRollback::Undo()
{
    JwwForEachList([&](auto l) {
        auto& list = d_.*l.list;
        // Down to the old count, then up to the old length with zeroes:
        // never more than the list had, so this takes no memory, and what
        // the load took is given back.
        list.resize(std::min(counts_[l.kind], list.size()));
        list.resize(std::min(lengths_[l.kind], list.capacity()));
        list.shrink_to_fit();
    });
    TLongLists aside;
    SwapLongLists(d_, aside);
    bool whole = true;
    try {
        d_ = *rest_;
    } catch (...) {
        whole = false;
    }
    SwapLongLists(d_, aside);
    if (!whole) {
        // Out of memory for a few short texts: the defaults then, at
        // least no part of the file.
        try {
            d_.DataInit();
        } catch (...) {
        }
    }
}

} // namespace jwwgaibu
