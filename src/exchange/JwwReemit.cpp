// Re-emission of the stored entities as drawing commands, with chosen
// attributes replaced by the caller.
#include "JwwGaibu.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "exchange/CommandLine.h"
#include "exchange/EntityKinds.h"
#include "JwwEntities.h"
#include "exchange/FormatRules.h"
#include "exchange/ListGrowth.h"
#include "platform/OrderedPipeline.h"
#include "exchange/RecordKeys.h"
#include "MyFunc.h"

using jwwgaibu::IsLayerNumber;
using jwwgaibu::SendShape;
using jwwgaibu::kLine, jwwgaibu::kCircle, jwwgaibu::kArc, jwwgaibu::kPoint, jwwgaibu::kMark, jwwgaibu::kSolid2,
    jwwgaibu::kSolid3, jwwgaibu::kSolidC, jwwgaibu::kSolidE, jwwgaibu::kSolidO, jwwgaibu::kSolidG;

namespace {

// Override value that keeps the stored attribute (a3 .. a7).
constexpr int32_t kKeep = -1;
using jwwgaibu::keys::kSolidColour;
// The walk asks for the Escape key at every position that is a multiple of this.
constexpr int32_t kEscPollEvery = 100;
// Beyond the last position: tells S_EntLineP that no line of the block follows.
constexpr int32_t kPastEnd = 1;

// The record at index i, or nullptr when the order list names none: a caller
// may have edited the public lists by hand.
template <typename T>
const T* At(const std::vector<T>& list, int32_t count, int32_t i)
{
    return i >= 0 && static_cast<size_t>(i) < jwwgaibu::ValidCount(list, count) ? &list[static_cast<size_t>(i)] : nullptr;
}

// Positions of the order list that can be walked.
int32_t EntryCount(const TJGdata& d)
{
    return static_cast<int32_t>(jwwgaibu::ValidCount(d.EntNo, d.EntN));
}

// Room in the command buffer for what a walk over n entities writes, made
// at once, so that its text and bounds need not double and move as they
// fill: about 1.3 lines each on a host's file (attribute lines, two-line
// texts, four-line dimensions), some 40 bytes a line. Room is no
// length: the count still rules, and room never written costs no memory.
void ReserveCommands(TJGdata& d, int32_t n)
{
    const auto entities = static_cast<size_t>(n);
    d.t_Mem.reserve(entities * 3 / 2 + 1000, entities * 64 + 4096);
}

int32_t Pick(int32_t value, int32_t stored)
{
    return value == kKeep ? stored : value;
}

// Layer group and layer, first for every kind; an override outside 0..15
// keeps the stored one.
void SendLayer(TJGdata& d, const TJwwEntAttr& att, int32_t a1, int32_t a2)
{
    d.S_LGrp(IsLayerNumber(a1) ? a1 : att.LGrp);
    d.S_Lay(IsLayerNumber(a2) ? a2 : att.Lay);
}

// The pen of a line: colour, line type and width; a dimension's line takes
// it too.
void SendPen(TJGdata& d, const TJwwEntAttr& att, int32_t a3, int32_t a4, int32_t a5)
{
    d.S_Col(Pick(a3, att.Col), 0);
    d.S_Ltp(Pick(a4, att.Ltp), 0);
    d.S_Wid(Pick(a5, att.Wid));
}

// The attributes of a line before its marks: layer and pen; circles and
// arcs take the same.
void SendLineAttr(TJGdata& d, const TJwwEntAttr& att,
                  int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    SendLayer(d, att, a1, a2);
    SendPen(d, att, a3, a4, a5);
}

// The colour of a solid: a stored colour 10 means the record's own solid
// colour value; an override 10 means the caller's a8.
void SendSolidColour(TJGdata& d, const TJwwEntAttr& att, int32_t color, int32_t a3, int32_t a8)
{
    if (a3 == kKeep) {
        if (att.Col == kSolidColour)
            d.S_SCol(color);
        else
            d.S_Col(att.Col, 0);
    } else if (a3 == kSolidColour) {
        d.S_SCol(a8);
    } else {
        d.S_Col(a3, 0);
    }
}

// The style of a text: a text colour override sends the text in the free
// kind 0 with the record's own sizes, since only that kind carries a colour
// of its own; then the text code and the font.
void SendTextStyle(TJGdata& d, const TJwwEntText& t, int32_t a6, int32_t a7)
{
    if (a6 == kKeep)
        d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    else
        d.S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
    d.S_Mbs(Pick(a7, t.cc));
    d.S_Font(t.fo);
}

// Curve number of the line at position k of the order list, 0 when there is
// no line there.
int32_t CurveAt(const TJGdata& d, int64_t k)
{
    if (k < 0 || k >= EntryCount(d))
        return 0;
    const TJwwEntNo& e = d.EntNo[static_cast<size_t>(k)];
    if (e.yn != kJwwLine)
        return 0;
    const auto* rec = At(d.EntLine, d.EntLineN, e.no);
    return rec ? rec->CrvNo : 0;
}
// The attributes of points and marks: layer, point colour (not the line
// colour), width, marks.
void SendPointAttr(TJGdata& d, const TJwwEntAttr& att, int32_t a1, int32_t a2, int32_t a3, int32_t a5)
{
    SendLayer(d, att, a1, a2);
    d.S_PCol(Pick(a3, att.Col), 0);
    d.S_Wid(Pick(a5, att.Wid));
    d.S_Attr(att.Attr);
}
// The attributes of the solids: layer, solid colour, the width where the
// kind has one, marks.
void SendSolidAttr(TJGdata& d, const TJwwEntAttr& att, int32_t color,
                   int32_t a1, int32_t a2, int32_t a3, int32_t a8, std::optional<int32_t> a5)
{
    SendLayer(d, att, a1, a2);
    SendSolidColour(d, att, color, a3, a8);
    if (a5)
        d.S_Wid(Pick(*a5, att.Wid));
    d.S_Attr(att.Attr);
}
bool EscPoll(int32_t p)
{
    return p % kEscPollEvery == 0 && EscPressed();
}

} // namespace

namespace {

// The shape part of each kind's re-emitter, into d: the lines that depend
// on nothing but the record.
struct TShapeSender {
    TJGdata& d;

    void operator()(TJwwKindTag<kJwwLine>, const TJwwEntLine& r) { SendShape<kLine>(d, r); }
    void operator()(TJwwKindTag<kJwwCircle>, const TJwwEntCircle& r) { SendShape<kCircle>(d, r); }
    void operator()(TJwwKindTag<kJwwArc>, const TJwwEntArc& r) { SendShape<kArc>(d, r); }
    void operator()(TJwwKindTag<kJwwText>, const TJwwEntText& r) { d.S_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st); }
    void operator()(TJwwKindTag<kJwwPoint>, const TJwwEntPnt& r) { SendShape<kPoint>(d, r); }
    void operator()(TJwwKindTag<kJwwMark>, const TJwwEntMark& r) { SendShape<kMark>(d, r); }
    void operator()(TJwwKindTag<kJwwDim>, const TJwwEntDim& r)
    {
        d.S_Dim(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2, r.txt.st);
    }
    template <TJwwKind K, typename Rec>
        requires(jwwgaibu::kKind<K>.writeBack == jwwgaibu::TWriteBack::HostOnly)
    void operator()(TJwwKindTag<K>, const Rec&)
    {
    }
    void operator()(TJwwKindTag<kJwwSolid2>, const TJwwEntSld2& r) { SendShape<kSolid2>(d, r); }
    void operator()(TJwwKindTag<kJwwSolid3>, const TJwwEntSld3& r) { SendShape<kSolid3>(d, r); }
    void operator()(TJwwKindTag<kJwwSolid4>, const TJwwEntSld4& r)
    {
        d.S_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
    }
    void operator()(TJwwKindTag<kJwwSolidC>, const TJwwEntSldC& r) { SendShape<kSolidC>(d, r); }
    void operator()(TJwwKindTag<kJwwSolidE>, const TJwwEntSldC& r) { SendShape<jwwgaibu::kSolidE>(d, r); }
    void operator()(TJwwKindTag<kJwwSolidO>, const TJwwEntSldD& r) { SendShape<kSolidO>(d, r); }
    void operator()(TJwwKindTag<kJwwSolidG>, const TJwwEntSldD& r) { SendShape<kSolidG>(d, r); }
};

} // namespace

// ---- The lines measured ahead -------------------------------------------------

// The shape lines of a chunk of the order list, formatted by a worker into
// a scratch object of its own: entity k of the chunk wrote lines first[k]
// to first[k + 1] - 1 of lines. While S_EntAllOnThreads walks, the command
// buffer holds the attribute lines alone; the walk notes how many of them
// entity k wrote before its shape (attr[k]) and adds up the shapes' lines
// and bytes that are to follow them.
struct TJGdata::TPreformed {
    const TJwwCommandBuffer* lines = nullptr;
    const std::vector<uint32_t>* first = nullptr;
    uint16_t* attr = nullptr;
    size_t entity = 0;
    size_t entityStart = 0; // the attribute line the entity's first went to
    size_t shapeLines = 0;
    size_t shapeBytes = 0;
};

// ---- The dispatch by kind ----------------------------------------------------

// The re-emitter of each kind, chosen by the visitor from the record's kind,
// with the overrides that kind takes.
struct TJGdata::TReemitter {
    TJGdata& d;
    const TOverrides& o;

    // The lines of an entity's shape: sent, or, when S_EntAllOnThreads
    // walks, counted: a worker measured them ahead and writes them in place
    // once the walk is done.
    template <typename Tag, typename Rec>
    static void Shape(TJGdata& d, Tag tag, const Rec& rec)
    {
        if (d.Preformed == nullptr) {
            TShapeSender{d}(tag, rec);
            return;
        }
        TPreformed& pre = *d.Preformed;
        const std::span<const uint32_t> ends = pre.lines->Ends();
        const size_t from = (*pre.first)[pre.entity];
        const size_t to = (*pre.first)[pre.entity + 1];
        // An entity writes a handful of attribute lines at most.
        pre.attr[pre.entity] = static_cast<uint16_t>(jwwgaibu::ValidCount(d.t_Mem, d.t_MemN) - pre.entityStart);
        if (from == to)
            return;
        const uint32_t start = from == 0 ? 0 : ends[from - 1];
        pre.shapeLines += to - from;
        pre.shapeBytes += ends[to - 1] - start;
    }

    void operator()(TJwwKindTag<kJwwLine>, const TJwwEntLine& r) { d.S_EntLine(r, o.a1, o.a2, o.a3, o.a4, o.a5); }
    void operator()(TJwwKindTag<kJwwCircle>, const TJwwEntCircle& r) { d.S_EntCircle(r, o.a1, o.a2, o.a3, o.a4, o.a5); }
    void operator()(TJwwKindTag<kJwwArc>, const TJwwEntArc& r) { d.S_EntArc(r, o.a1, o.a2, o.a3, o.a4, o.a5); }
    void operator()(TJwwKindTag<kJwwText>, const TJwwEntText& r) { d.S_EntText(r, o.a1, o.a2, o.a6, o.a7); }
    void operator()(TJwwKindTag<kJwwPoint>, const TJwwEntPnt& r) { d.S_EntPnt(r, o.a1, o.a2, o.a3, o.a5); }
    void operator()(TJwwKindTag<kJwwMark>, const TJwwEntMark& r) { d.S_EntMark(r, o.a1, o.a2, o.a3, o.a5); }
    void operator()(TJwwKindTag<kJwwDim>, const TJwwEntDim& r)
    {
        d.S_EntDim(r, o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7);
    }
    // What only the host writes is not sent back.
    template <TJwwKind K, typename Rec>
        requires(jwwgaibu::kKind<K>.writeBack == jwwgaibu::TWriteBack::HostOnly)
    void operator()(TJwwKindTag<K>, const Rec&)
    {
    }
    void operator()(TJwwKindTag<kJwwSolid2>, const TJwwEntSld2& r) { d.S_EntSld2(r, o.a1, o.a2, o.a3, o.a8, o.a5); }
    void operator()(TJwwKindTag<kJwwSolid3>, const TJwwEntSld3& r) { d.S_EntSld3(r, o.a1, o.a2, o.a3, o.a8); }
    void operator()(TJwwKindTag<kJwwSolid4>, const TJwwEntSld4& r) { d.S_EntSld4(r, o.a1, o.a2, o.a3, o.a8); }
    void operator()(TJwwKindTag<kJwwSolidC>, const TJwwEntSldC& r) { d.S_EntSldC(r, o.a1, o.a2, o.a3, o.a8); }
    void operator()(TJwwKindTag<kJwwSolidE>, const TJwwEntSldC& r) { d.S_EntSldE(r, o.a1, o.a2, o.a3, o.a8, o.a5); }
    void operator()(TJwwKindTag<kJwwSolidO>, const TJwwEntSldD& r) { d.S_EntSldO(r, o.a1, o.a2, o.a3, o.a8); }
    void operator()(TJwwKindTag<kJwwSolidG>, const TJwwEntSldD& r) { d.S_EntSldG(r, o.a1, o.a2, o.a3, o.a8); }
};

void TJGdata::S_EntKind(const TJwwEntNo& e, const TOverrides& o)
{
    JwwVisitEntity(std::as_const(*this), e, TReemitter{*this, o});
}


namespace {

// The shape lines of entries from .. to - 1 of the order list, formatted
// into scratch: entity k of them wrote lines first[k] to first[k + 1] - 1.
void FormatShapes(const TJGdata& source, int32_t from, int32_t to, TJGdata& scratch, std::vector<uint32_t>& first)
{
    scratch.t_Mem.resize(0);
    scratch.t_MemN = 0;
    first.clear();
    first.reserve(static_cast<size_t>(to - from) + 1);
    for (int32_t p = from; p < to; ++p) {
        first.push_back(static_cast<uint32_t>(scratch.t_MemN));
        JwwVisitEntity(source, source.EntNo[static_cast<size_t>(p)], TShapeSender{scratch});
    }
    first.push_back(static_cast<uint32_t>(scratch.t_MemN));
}

} // namespace

bool TJGdata::S_EntAllOnThreads(const TOverrides& o, int32_t n, int32_t threads)
{
    // A chunk of the order list and its shape lines, formatted by a worker
    // into a scratch object that holds nothing but them.
    struct TSlot {
        int32_t from = 0, to = 0;
        TJGdata scratch;
        std::vector<uint32_t> first;
    };
    // A chunk as the walk left it: the entities of it walked, its first
    // attribute line, and where its lines go from the walk's first line and
    // byte on.
    struct TPlaced {
        int32_t from = 0, to = 0;
        size_t attrLine = 0;
        size_t line = 0, at = 0;
    };
    const TJGdata& source = *this;
    const int32_t chunk = std::max(Split.reemitChunk, 1);
    // Room for every thread's chunk and one more being taken.
    const auto window = static_cast<size_t>(threads) + 2;
    std::vector<uint16_t> attr(static_cast<size_t>(n));
    std::vector<TPlaced> placed;
    placed.reserve(static_cast<size_t>(n / chunk) + 1);

    // The walk writes the attribute lines alone, into a buffer of their own,
    // so that this thread touches little of the commands' memory: the
    // workers write every line in place afterwards, attribute lines and
    // shapes in order.
    const size_t base = jwwgaibu::ValidCount(t_Mem, t_MemN);
    const int32_t baseCount = t_MemN;
    TJwwCommandBuffer commands = std::move(t_Mem);
    t_Mem.Release();
    t_MemN = 0;
    TJwwCommandBuffer attrLines;
    TPreformed pre;
    // The commands back in place, room for the walk's lines after the first
    // base, every byte of it still to be written from start on. Throws when
    // there is no room, with the commands back as they were before the walk.
    size_t start = 0;
    auto restore = [&]() {
        attrLines = std::move(t_Mem);
        t_Mem = std::move(commands);
        t_MemN = baseCount;
        const size_t lines = attrLines.Ends().size() + pre.shapeLines;
        t_Mem.AppendHole(base, attrLines.Text().size() + pre.shapeBytes, lines);
        t_MemN = static_cast<int32_t>(base + lines);
        start = base == 0 ? 0 : t_Mem.Ends()[base - 1];
    };
    // Writes the lines of a placed chunk: each entity's attribute lines, then
    // its shape's. Threads fill distinct chunks; the last chunk takes the
    // attribute lines after its last entity too (a walk that failed there).
    auto fill = [&](const TPlaced& c, bool last, TJGdata& scratch, std::vector<uint32_t>& first) {
        FormatShapes(source, c.from, c.to, scratch, first);
        const std::string_view text = scratch.t_Mem.Text();
        const std::span<const uint32_t> ends = scratch.t_Mem.Ends();
        const std::string_view attrText = attrLines.Text();
        const std::span<const uint32_t> attrEnds = attrLines.Ends();
        size_t line = base + c.line;
        size_t at = start + c.at;
        size_t a = c.attrLine;
        const auto put = [&](std::string_view from, std::span<const uint32_t> fromEnds, size_t i, size_t k) {
            if (k == 0)
                return;
            const uint32_t s0 = i == 0 ? 0 : fromEnds[i - 1];
            const size_t bytes = fromEnds[i + k - 1] - s0;
            t_Mem.FillLines(line, at, from.substr(s0, bytes), fromEnds.subspan(i, k), s0);
            line += k;
            at += bytes;
        };
        for (int32_t p = c.from; p < c.to; ++p) {
            const size_t k = static_cast<size_t>(p - c.from);
            const size_t skip = attr[static_cast<size_t>(p)];
            put(attrText, attrEnds, a, skip);
            a += skip;
            put(text, ends, first[k], first[k + 1] - first[k]);
        }
        if (last)
            put(attrText, attrEnds, a, attrEnds.size() - a);
    };
    auto fillHere = [&]() {
        TJGdata scratch;
        std::vector<uint32_t> first;
        for (size_t k = 0; k < placed.size(); ++k)
            fill(placed[k], k + 1 == placed.size(), scratch, first);
    };

    int32_t next = 0;
    bool stopped = false;
    try {
        // The workers only read the entity lists, which this thread leaves
        // alone while they run; each writes into its slot's scratch object.
        jwwgaibu::TOrderedPipeline<TSlot> measure(threads, window, [&source](TSlot& s) {
            FormatShapes(source, s.from, s.to, s.scratch, s.first);
        });
        struct TDone {
            TPreformed*& p;
            ~TDone() { p = nullptr; }
        } done{Preformed};
        measure.Run(
            [&](TSlot& s) {
                if (next >= n)
                    return false;
                s.from = next;
                s.to = next + std::min(chunk, n - next);
                next = s.to;
                return true;
            },
            [&](TSlot& s) {
                const size_t attrLine = jwwgaibu::ValidCount(t_Mem, t_MemN);
                const size_t attrBytes = t_Mem.Text().size();
                placed.push_back({s.from, s.from, attrLine, attrLine + pre.shapeLines, attrBytes + pre.shapeBytes});
                pre.lines = &s.scratch.t_Mem;
                pre.first = &s.first;
                pre.attr = attr.data() + s.from;
                Preformed = &pre;
                for (int32_t p = s.from; p < s.to; ++p) {
                    if (EscPoll(p)) {
                        stopped = true;
                        break;
                    }
                    pre.entity = static_cast<size_t>(p - s.from);
                    pre.entityStart = jwwgaibu::ValidCount(t_Mem, t_MemN);
                    S_EntKind(EntNo[static_cast<size_t>(p)], o);
                    placed.back().to = p + 1;
                }
                Preformed = nullptr;
                return !stopped;
            });
    } catch (...) {
        // The lines walked so far are whole, as one thread leaves them; if
        // there is no room for them, the commands are as before the walk.
        restore();
        try {
            fillHere();
        } catch (...) {
            StopJwwGaibu();
        }
        throw;
    }
    if (stopped) {
        t_Mem = std::move(commands);
        return false;
    }
    // The same, when the buffer cannot take the walk's lines.
    restore();

    // The buffer no longer moves: workers write the lines in place.
    struct TFill {
        size_t chunk = 0;
        TJGdata scratch;
        std::vector<uint32_t> first;
    };
    size_t taken = 0;
    try {
        jwwgaibu::TOrderedPipeline<TFill> write(threads, window, [&](TFill& f) {
            fill(placed[f.chunk], f.chunk + 1 == placed.size(), f.scratch, f.first);
        });
        write.Run(
            [&](TFill& f) {
                if (taken == placed.size())
                    return false;
                f.chunk = taken++;
                return true;
            },
            [](TFill&) { return true; });
    } catch (...) {
        // Out of memory for a chunk's scratch on this thread too: lines
        // with holes are no commands, so none are left.
        StopJwwGaibu();
        throw;
    }
    return true;
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8)
{
    const TOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun)
        jwwgaibu::SendLine(*this, jwwgaibu::keys::kZusun);
    const int32_t n = EntryCount(*this);
    ReserveCommands(*this, n);
    const int32_t threads = jwwgaibu::ResolveThreadCount(Threads, kJwwMaxThreads);
    if (threads > 1 && n >= Split.reemitFrom) {
        // The workers are gone before the buffer is released.
        if (!S_EntAllOnThreads(o, n, threads))
            StopJwwGaibu();
    } else {
        for (int32_t p = 0; p < n; ++p) {
            if (EscPoll(p)) {
                StopJwwGaibu();
                break;
            }
            S_EntKind(EntNo[static_cast<size_t>(p)], o);
        }
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

// Writes what the walk "every block j = 1 .. highest, each searching the whole
// order list for its lines" writes, with the lines bucketed by curve number in
// one pass instead: that walk is quadratic and would freeze the host.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                        int32_t a5, int32_t a6, int32_t a7, int32_t a8)
{
    const TOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    if (Zusun)
        jwwgaibu::SendLine(*this, jwwgaibu::keys::kZusun);
    int32_t crv = 0;
    int32_t highest = 0;
    bool aborted = false;

    // Phase one: everything but the lines of blocks, whose positions are kept.
    const int32_t n = EntryCount(*this);
    ReserveCommands(*this, n);
    std::vector<int32_t> blockPos;
    for (int32_t p = 0; p < n; ++p) {
        if (EscPoll(p)) {
            aborted = true;
            break;
        }
        const TJwwEntNo e = EntNo[static_cast<size_t>(p)];
        if (e.yn != kJwwLine) {
            S_EntKind(e, o);
        } else if (const int32_t c = CurveAt(*this, p); c > 0) {
            highest = std::max(highest, c);
            blockPos.push_back(p);
        } else {
            S_EntLineP(e.no, p, crv, a1, a2, a3, a4, a5);
        }
    }

    // Phase two: the blocks in increasing curve number, each block's lines in
    // order. A stable sort groups them (the reader numbers blocks in reading
    // order, so the positions are mostly sorted already); memory follows the
    // number of lines, not the highest curve number.
    if (!aborted && highest > 0) {
        std::stable_sort(blockPos.begin(), blockPos.end(), [this](int32_t p, int32_t q) {
            return CurveAt(*this, p) < CurveAt(*this, q);
        });
        size_t k = 0;
        for (int64_t j = 1; j <= highest; ++j) {
            if (EscPressed()) {
                aborted = true;
                break;
            }
            crv = 0;
            size_t last = k;
            while (last < blockPos.size() && CurveAt(*this, blockPos[last]) == j)
                ++last;
            for (; k < last; ++k) {
                // pos + 1 is the next line of the block, or beyond the end.
                const int32_t pos = k + 1 < last ? blockPos[k + 1] - 1 : n + kPastEnd;
                S_EntLineP(EntNo[static_cast<size_t>(blockPos[k])].no, pos, crv, a1, a2, a3, a4, a5);
            }
        }
    }
    if (aborted)
        StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

// ---- The re-emitters of the kinds ----------------------------------------------

void TJGdata::S_EntLine(const TJwwEntLine& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    SendLineAttr(*this, rec.att, a1, a2, a3, a4, a5);
    S_Attr(rec.att.Attr);
    TReemitter::Shape(*this, TJwwKindTag<kJwwLine>{}, rec);
}

// One line of a block: "pl" before the first line of its curve, "#" after the
// last, which is the one whose next position pos + 1 holds no line of it.
bool TJGdata::S_EntLineP(int32_t i, int32_t pos, int32_t& crv,
                         int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    const auto* rec = At(EntLine, EntLineN, i);
    if (!rec)
        return false;
    SendLineAttr(*this, rec->att, a1, a2, a3, a4, a5);
    if (rec->CrvNo > 0 && rec->CrvNo != crv) {
        S_PLineStart();
        crv = rec->CrvNo;
    }
    S_Attr(rec->att.Attr);
    SendShape<kLine>(*this, *rec);
    const bool cont = crv > 0 && CurveAt(*this, int64_t{pos} + 1) == crv;
    if (!cont) {
        if (crv > 0)
            S_PLineEnd();
        crv = 0;
    }
    return cont;
}

void TJGdata::S_EntCircle(const TJwwEntCircle& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    SendLineAttr(*this, rec.att, a1, a2, a3, a4, a5);
    S_Attr(rec.att.Attr);
    TReemitter::Shape(*this, TJwwKindTag<kJwwCircle>{}, rec);
}

void TJGdata::S_EntArc(const TJwwEntArc& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    SendLineAttr(*this, rec.att, a1, a2, a3, a4, a5);
    S_Attr(rec.att.Attr);
    TReemitter::Shape(*this, TJwwKindTag<kJwwArc>{}, rec);
}

void TJGdata::S_EntText(const TJwwEntText& rec, int32_t a1, int32_t a2, int32_t a6, int32_t a7)
{
    SendLayer(*this, rec.att, a1, a2);
    SendTextStyle(*this, rec, a6, a7);
    S_Attr(rec.att.Attr);
    TReemitter::Shape(*this, TJwwKindTag<kJwwText>{}, rec);
}

void TJGdata::S_EntPnt(const TJwwEntPnt& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a5)
{
    SendPointAttr(*this, rec.att, a1, a2, a3, a5);
    TReemitter::Shape(*this, TJwwKindTag<kJwwPoint>{}, rec);
}

void TJGdata::S_EntMark(const TJwwEntMark& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a5)
{
    SendPointAttr(*this, rec.att, a1, a2, a3, a5);
    TReemitter::Shape(*this, TJwwKindTag<kJwwMark>{}, rec);
}

void TJGdata::S_EntDim(const TJwwEntDim& rec, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7)
{
    const TJwwEntLine& lin = rec.lin;
    const TJwwEntText& txt = rec.txt;
    SendLayer(*this, rec.att, a1, a2);
    SendPen(*this, lin.att, a3, a4, a5);
    SendTextStyle(*this, txt, a6, a7);
    S_Attr(rec.att.Attr);
    TReemitter::Shape(*this, TJwwKindTag<kJwwDim>{}, rec);
}

void TJGdata::S_EntSld2(const TJwwEntSld2& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, a5);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolid2>{}, r);
}

void TJGdata::S_EntSld3(const TJwwEntSld3& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, std::nullopt);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolid3>{}, r);
}

void TJGdata::S_EntSld4(const TJwwEntSld4& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, std::nullopt);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolid4>{}, r);
}

void TJGdata::S_EntSldC(const TJwwEntSldC& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, std::nullopt);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolidC>{}, r);
}

void TJGdata::S_EntSldE(const TJwwEntSldC& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8, int32_t a5)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, a5);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolidE>{}, r);
}

void TJGdata::S_EntSldO(const TJwwEntSldD& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, std::nullopt);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolidO>{}, r);
}

void TJGdata::S_EntSldG(const TJwwEntSldD& r, int32_t a1, int32_t a2, int32_t a3, int32_t a8)
{
    SendSolidAttr(*this, r.att, r.Color, a1, a2, a3, a8, std::nullopt);
    TReemitter::Shape(*this, TJwwKindTag<kJwwSolidG>{}, r);
}
