// The ranges over the valid elements of the lists, and the command buffer
// as texts.
#include "JwwGaibu.h"

#include "JwwEntities.h"
#include "exchange/ListGrowth.h"

using jwwgaibu::ValidCount;

namespace {

// Gives callers spans over the object's own storage, cut to the elements that count. Entity lists
// and buffers pair a vector with a separate counter, fixed tables are cut to their nominal size,
// and indicated points end at the first gap. Nothing is copied: writing through a span changes the
// object, and a span is stale once its vector moves or shrinks. Commands go through a view that
// looks each line up again when asked.
template <typename T>
std::span<T> ValidPart(std::vector<T>& list, int32_t count)
{
    return {list.data(), ValidCount(list, count)};
}

template <typename T>
std::span<const T> ValidPart(const std::vector<T>& list, int32_t count)
{
    return {list.data(), ValidCount(list, count)};
}

// The valid part of the entity list of kind code Kind (0: the order list).
template <int32_t Kind, typename D>
auto ListPart(D& d)
{
    using L = TJwwListOfKind<Kind>;
    // On a constant object this is a constant list, so the one template serves both forms of each
    // accessor below.
    auto& list = d.*L::list;
    return std::span(list.data(), ValidCount(list, d.*L::count));
}

// The first n elements of a table of fixed length, or fewer when a caller
// shortened it.
template <typename List>
auto TablePart(List& list, size_t n)
{
    // A names table cut to 10 elements gives a span of 10, not 16 with six past its end.
    return std::span(list.data(), std::min(n, list.size()));
}

// Points 1 .. n, the run from point 1 that the host gave without a gap.
template <typename List>
auto GivenRun(List& points)
{
    // Element 0 is not a point, and the limit of 100 makes 99 the highest number, the same range
    // the reader accepts.
    const size_t last = std::min<size_t>(points.size(), 100);
    size_t n = 0;
    // Stops at the first point not given: with points 1, 2 and 4 set the run holds two, and point
    // 4 is left out.
    while (1 + n < last && points[1 + n].flg)
        ++n;
    // The span starts at element 1, so its index 0 is point 1. With no points it starts at the
    // list's own beginning, because stepping one past an empty vector's data would be invalid.
    return std::span(points.data() + (n == 0 ? 0 : 1), n);
}

} // namespace

// Offered as read-only, unlike the entity lists: its entries record the order of entities across
// the separate lists.
std::span<const TJwwEntNo> TJGdata::Entities() const { return ListPart<0>(*this); }

std::span<TJwwEntLine> TJGdata::Lines() { return ListPart<kJwwLine>(*this); }
std::span<const TJwwEntLine> TJGdata::Lines() const { return ListPart<kJwwLine>(*this); }
std::span<TJwwEntCircle> TJGdata::Circles() { return ListPart<kJwwCircle>(*this); }
std::span<const TJwwEntCircle> TJGdata::Circles() const { return ListPart<kJwwCircle>(*this); }
std::span<TJwwEntArc> TJGdata::Arcs() { return ListPart<kJwwArc>(*this); }
std::span<const TJwwEntArc> TJGdata::Arcs() const { return ListPart<kJwwArc>(*this); }
std::span<TJwwEntText> TJGdata::Texts() { return ListPart<kJwwText>(*this); }
std::span<const TJwwEntText> TJGdata::Texts() const { return ListPart<kJwwText>(*this); }
std::span<TJwwEntPnt> TJGdata::Points() { return ListPart<kJwwPoint>(*this); }
std::span<const TJwwEntPnt> TJGdata::Points() const { return ListPart<kJwwPoint>(*this); }
std::span<TJwwEntMark> TJGdata::Marks() { return ListPart<kJwwMark>(*this); }
std::span<const TJwwEntMark> TJGdata::Marks() const { return ListPart<kJwwMark>(*this); }
std::span<TJwwEntDim> TJGdata::Dims() { return ListPart<kJwwDim>(*this); }
std::span<const TJwwEntDim> TJGdata::Dims() const { return ListPart<kJwwDim>(*this); }
std::span<TJwwEntBlk> TJGdata::Blocks() { return ListPart<kJwwBlock>(*this); }
std::span<const TJwwEntBlk> TJGdata::Blocks() const { return ListPart<kJwwBlock>(*this); }
std::span<TJwwEntSld2> TJGdata::Solids2() { return ListPart<kJwwSolid2>(*this); }
std::span<const TJwwEntSld2> TJGdata::Solids2() const { return ListPart<kJwwSolid2>(*this); }
std::span<TJwwEntSld3> TJGdata::Solids3() { return ListPart<kJwwSolid3>(*this); }
std::span<const TJwwEntSld3> TJGdata::Solids3() const { return ListPart<kJwwSolid3>(*this); }
std::span<TJwwEntSld4> TJGdata::Solids4() { return ListPart<kJwwSolid4>(*this); }
std::span<const TJwwEntSld4> TJGdata::Solids4() const { return ListPart<kJwwSolid4>(*this); }
std::span<TJwwEntSldC> TJGdata::SolidsC() { return ListPart<kJwwSolidC>(*this); }
std::span<const TJwwEntSldC> TJGdata::SolidsC() const { return ListPart<kJwwSolidC>(*this); }
// Shares its record type with SolidsC, so a span of one passes where the other is expected; the
// accessor alone tells them apart.
std::span<TJwwEntSldC> TJGdata::SolidsE() { return ListPart<kJwwSolidE>(*this); }
std::span<const TJwwEntSldC> TJGdata::SolidsE() const { return ListPart<kJwwSolidE>(*this); }
std::span<TJwwEntSldD> TJGdata::SolidsO() { return ListPart<kJwwSolidO>(*this); }
std::span<const TJwwEntSldD> TJGdata::SolidsO() const { return ListPart<kJwwSolidO>(*this); }
std::span<TJwwEntSldD> TJGdata::SolidsG() { return ListPart<kJwwSolidG>(*this); }
std::span<const TJwwEntSldD> TJGdata::SolidsG() const { return ListPart<kJwwSolidG>(*this); }
// The polyline buffer is no entity list and has no kind code, so its vector and counter are named
// here directly.
std::span<TJwwPLine> TJGdata::PLineSegments() { return ValidPart(t_PLine, t_PLineN); }
std::span<const TJwwPLine> TJGdata::PLineSegments() const { return ValidPart(t_PLine, t_PLineN); }

std::span<TJwwIndPoint> TJGdata::IndicatedPoints() { return GivenRun(IPoints); }
std::span<const TJwwIndPoint> TJGdata::IndicatedPoints() const { return GivenRun(IPoints); }

std::span<int32_t> TJGdata::LayerGroupStates() { return TablePart(LGrpStat, 16); }
std::span<const int32_t> TJGdata::LayerGroupStates() const { return TablePart(LGrpStat, 16); }
std::span<std::u16string> TJGdata::LayerGroupNames() { return TablePart(LGrpName, 16); }
std::span<const std::u16string> TJGdata::LayerGroupNames() const { return TablePart(LGrpName, 16); }
// Sixteen layers for each of sixteen groups, at group * 16 + layer: layer 3 of group 2 is element
// 35. The names below follow the same order.
std::span<int32_t> TJGdata::LayerStates() { return TablePart(LayStat, 256); }
std::span<const int32_t> TJGdata::LayerStates() const { return TablePart(LayStat, 256); }
std::span<std::u16string> TJGdata::LayerNames() { return TablePart(LayName, 256); }
std::span<const std::u16string> TJGdata::LayerNames() const { return TablePart(LayName, 256); }

TJwwCommands TJGdata::Commands() const
{
    // The number of lines is fixed when the view is made, but their text is not: the view refers
    // back to this object and must not outlive it.
    return {*this, ValidCount(t_Mem, t_MemN)};
}

TJwwCommandBuffer::ConstLine TJGdata::CommandLine(int32_t i) const
{
    // A line past every line sent reads empty.
    const TJwwCommandBuffer& lines = t_Mem;
    // The index is held against the count of lines sent, not the buffer's length, which may be
    // greater.
    if (i < 0 || static_cast<size_t>(i) >= ValidCount(t_Mem, t_MemN))
        return lines[SIZE_MAX];
    return lines[static_cast<size_t>(i)];
}

TJwwCommandBuffer::ConstLine TJwwCommands::operator[](size_t i) const
{
    // The buffer may have shrunk since the view was made.
    return d_->CommandLine(i < n_ && i <= static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(i) : -1);
}
