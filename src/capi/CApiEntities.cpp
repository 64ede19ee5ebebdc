// The C interface: the entities by position in the order list, each into the
// C record of its kind, their texts, and their geometry (extents, text boxes,
// transforms with their report).
#include <algorithm>
#include <initializer_list>
#include <type_traits>

#include "capi/CApi.h"
#include "JwwEntities.h"
#include "JwwGeometry.h"

using namespace jwwgaibu::capi;

namespace {

// Copies by position, so the values must stand in the field order of jww_line. The attribute call
// is qualified because the ToC overloads of this namespace hide the one in jwwgaibu::capi.
jww_line ToC(const TJwwEntLine& r)
{
    return {jwwgaibu::capi::ToC(r.att), r.CrvNo, r.x1, r.y1, r.x2, r.y2};
}

jww_text ToC(const TJwwEntText& r)
{
    // Numbers only: the record's two strings, st and fo, have no place in jww_text and are fetched
    // through EntityText instead.
    return {jwwgaibu::capi::ToC(r.att), r.no, r.cc, r.cn, r.mw, r.mh, r.md, r.x1, r.y1, r.x2, r.y2};
}

// The entry at pos of the order list; JWW_RANGE beyond it.
int EntryAt(const TJGdata& jg, size_t pos, TJwwEntNo& e)
{
    const auto entries = jg.Entities();
    // Positions count from 0, so with 5 entries position 4 is the last one accepted and 5 gives
    // JWW_RANGE. On failure e is left as it was.
    if (pos >= entries.size())
        return JWW_RANGE;
    e = entries[pos];
    return JWW_OK;
}

// Visits the record of type Rec that the entry at pos names, of one of
// kinds; the code tells why not.
template <typename Rec, typename F>
int WithRecord(const TJGdata& jg, size_t pos, std::initializer_list<int32_t> kinds, F&& f)
{
    TJwwEntNo e;
    if (const int code = EntryAt(jg, pos, e); code != JWW_OK)
        return code;
    // A known kind that was not asked for gives JWW_KIND, such as a circle's entry when a line is
    // wanted. A kind number outside kJwwLine to kJwwSolidG gives JWW_RANGE.
    if (std::find(kinds.begin(), kinds.end(), e.yn) == kinds.end())
        return e.yn >= kJwwLine && e.yn <= kJwwSolidG ? JWW_KIND : JWW_RANGE;
    bool found = false;
    // The visitor is instantiated for each record type the visit can hand over, so the type test
    // has to be made at compile time: f compiles for Rec alone.
    JwwVisitEntity(jg, e, [&](const auto& rec) {
        if constexpr (std::is_same_v<std::decay_t<decltype(rec)>, Rec>) {
            f(rec);
            found = true;
        }
    });
    // If the visit never handed over a Rec, f has not run and the entry counts as out of range.
    return found ? JWW_OK : JWW_RANGE;
}

// The common body of the jww_get_ functions: checks the pointers, finds the record, converts it
// with conv and notes the outcome on the handle. Several kinds may be given where they share one
// record type.
template <typename Rec, typename Out, typename Conv>
int Get(const jww_data* d, size_t pos, Out* out, std::initializer_list<int32_t> kinds, Conv conv)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    // The only write to out is inside the visitor, so a failed call leaves the caller's record
    // unchanged.
    const int code = WithRecord<Rec>(d->jg, pos, kinds, [&](const Rec& r) { *out = conv(r); });
    return code == JWW_OK ? Ok(d) : Fail(d, code);
}

// The text record of a text, or of a dimension's text, at pos.
template <typename F>
int WithText(const TJGdata& jg, size_t pos, F&& f)
{
    TJwwEntNo e;
    if (const int code = EntryAt(jg, pos, e); code != JWW_OK)
        return code;
    // A dimension carries its text as a record inside its own, so f gets that inner record and
    // callers need not tell the two cases apart. Entries of other kinds fall through to the text
    // lookup, which gives their failure code.
    if (e.yn == kJwwDim)
        return WithRecord<TJwwEntDim>(jg, pos, {kJwwDim}, [&](const TJwwEntDim& r) { f(r.txt); });
    return WithRecord<TJwwEntText>(jg, pos, {kJwwText}, f);
}

// Builds the transform from the C record's kind and its numbers a to d. A kind that needs fewer
// ignores the rest: a move reads a and b alone. An unknown kind returns false with out untouched,
// which the callers turn into JWW_KIND. Whether the numbers make a usable transform is not tested
// here; jww_transform_valid asks that.
bool MakeTransform(const jww_transform& t, TJwwTransform& out)
{
    switch (t.kind) {
    case JWW_MOVE: out = TJwwTransform::Move(t.a, t.b); return true;
    case JWW_ROTATE: out = TJwwTransform::Rotate(t.a, t.b, t.c); return true;
    case JWW_SCALE: out = TJwwTransform::Scale(t.a, t.b, t.c); return true;
    case JWW_MIRROR: out = TJwwTransform::Mirror(t.a, t.b, t.c, t.d); return true;
    case JWW_SCALE_XY: out = TJwwTransform::ScaleXY(t.a, t.b, t.c, t.d); return true;
    default: return false;
    }
}

jww_box ToC(const TJwwBox& b)
{
    // Emptiness travels as a flag of its own, so a C caller can test it before using the
    // coordinates.
    return {b.x0, b.y0, b.x1, b.y1, b.Empty() ? 1 : 0};
}

} // namespace

namespace jwwgaibu::capi {

// Serves jww_get_text for the texts that belong to entities. The code is set on every path, and
// the result is true exactly when it is JWW_OK; otherwise out keeps its old value. Text and font
// can be asked of a text or a dimension, the name of a block alone.
bool EntityText(const TJGdata& jg, int32_t field, size_t pos, std::u16string& out, int& code)
{
    if (field == JWW_BLOCK_NAME)
        code = WithRecord<TJwwEntBlk>(jg, pos, {kJwwBlock}, [&](const TJwwEntBlk& r) { out = r.nam; });
    else if (field == JWW_ENTITY_TEXT)
        code = WithText(jg, pos, [&](const TJwwEntText& t) { out = t.st; });
    else if (field == JWW_ENTITY_FONT)
        code = WithText(jg, pos, [&](const TJwwEntText& t) { out = t.fo; });
    else
        code = JWW_KIND;
    return code == JWW_OK;
}

} // namespace jwwgaibu::capi

extern "C" {

size_t jww_entity_count(const jww_data* d)
{
    // A null handle counts as an empty drawing, since a plain count has no way to carry a result
    // code.
    return d == nullptr ? 0 : d->jg.Entities().size();
}

int jww_entity_kind(const jww_data* d, size_t pos, int32_t* kind)
{
    if (d == nullptr || kind == nullptr)
        return Fail(d, JWW_MISUSE);
    // The kind number is passed on as stored, without the check against known kinds that
    // WithRecord makes.
    TJwwEntNo e;
    if (const int code = EntryAt(d->jg, pos, e); code != JWW_OK)
        return Fail(d, code);
    *kind = e.yn;
    return Ok(d);
}

int jww_get_line(const jww_data* d, size_t pos, jww_line* out)
{
    // At this scope ToC finds the overloads above as well as the attribute one, so the converters
    // from here on call it unqualified.
    return Get<TJwwEntLine>(d, pos, out, {kJwwLine}, [](const TJwwEntLine& r) { return ToC(r); });
}

int jww_get_circle(const jww_data* d, size_t pos, jww_circle* out)
{
    return Get<TJwwEntCircle>(d, pos, out, {kJwwCircle},
                              [](const TJwwEntCircle& r) { return jww_circle{ToC(r.att), r.cx, r.cy, r.cr}; });
}

int jww_get_arc(const jww_data* d, size_t pos, jww_arc* out)
{
    return Get<TJwwEntArc>(d, pos, out, {kJwwArc}, [](const TJwwEntArc& r) {
        return jww_arc{ToC(r.att), r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka};
    });
}

int jww_get_text_entity(const jww_data* d, size_t pos, jww_text* out)
{
    return Get<TJwwEntText>(d, pos, out, {kJwwText}, [](const TJwwEntText& r) { return ToC(r); });
}

int jww_get_pnt(const jww_data* d, size_t pos, jww_pnt* out)
{
    return Get<TJwwEntPnt>(d, pos, out, {kJwwPoint},
                           [](const TJwwEntPnt& r) { return jww_pnt{ToC(r.att), r.px, r.py}; });
}

int jww_get_mark(const jww_data* d, size_t pos, jww_mark* out)
{
    return Get<TJwwEntMark>(d, pos, out, {kJwwMark}, [](const TJwwEntMark& r) {
        return jww_mark{ToC(r.att), r.px, r.py, r.bai, r.ang, r.cod};
    });
}

int jww_get_dim(const jww_data* d, size_t pos, jww_dim* out)
{
    // The dimension's line and text are whole records with attributes of their own, each converted
    // by its own overload.
    return Get<TJwwEntDim>(d, pos, out, {kJwwDim},
                           [](const TJwwEntDim& r) { return jww_dim{ToC(r.att), ToC(r.lin), ToC(r.txt)}; });
}

int jww_get_blk(const jww_data* d, size_t pos, jww_blk* out)
{
    return Get<TJwwEntBlk>(d, pos, out, {kJwwBlock},
                           [](const TJwwEntBlk& r) { return jww_blk{ToC(r.att), r.px, r.py}; });
}

int jww_get_sld2(const jww_data* d, size_t pos, jww_sld2* out)
{
    return Get<TJwwEntSld2>(d, pos, out, {kJwwSolid2}, [](const TJwwEntSld2& r) {
        return jww_sld2{ToC(r.att), r.Color, r.x1, r.y1, r.x2, r.y2};
    });
}

int jww_get_sld3(const jww_data* d, size_t pos, jww_sld3* out)
{
    return Get<TJwwEntSld3>(d, pos, out, {kJwwSolid3}, [](const TJwwEntSld3& r) {
        return jww_sld3{ToC(r.att), r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3};
    });
}

int jww_get_sld4(const jww_data* d, size_t pos, jww_sld4* out)
{
    return Get<TJwwEntSld4>(d, pos, out, {kJwwSolid4}, [](const TJwwEntSld4& r) {
        return jww_sld4{ToC(r.att), r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4};
    });
}

int jww_get_sldc(const jww_data* d, size_t pos, jww_sldc* out)
{
    // Two kinds share this record type, so both are accepted. The result does not say which it
    // was; jww_entity_kind does.
    return Get<TJwwEntSldC>(d, pos, out, {kJwwSolidC, kJwwSolidE}, [](const TJwwEntSldC& r) {
        return jww_sldc{ToC(r.att), r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl};
    });
}

int jww_get_sldd(const jww_data* d, size_t pos, jww_sldd* out)
{
    // Again two kinds with one record. It differs from jww_sldc in its last field, which is ri
    // here and fl there.
    return Get<TJwwEntSldD>(d, pos, out, {kJwwSolidO, kJwwSolidG}, [](const TJwwEntSldD& r) {
        return jww_sldd{ToC(r.att), r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri};
    });
}

// Gives the box of a single entry. An empty box is no failure: the call returns JWW_OK and the
// flag in the box tells.
int jww_entity_extent(const jww_data* d, size_t pos, jww_box* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    TJwwEntNo e;
    if (const int code = EntryAt(d->jg, pos, e); code != JWW_OK)
        return Fail(d, code);
    return Guard(d, [&]() -> int {
        *out = ToC(JwwEntityExtent(d->jg, e));
        return JWW_OK;
    });
}

int jww_selection_extent(const jww_data* d, jww_box* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    // No position is involved, so an empty result shows in the box's flag and not in the code.
    return Guard(d, [&]() -> int {
        *out = ToC(JwwSelectionExtent(d->jg));
        return JWW_OK;
    });
}

// The 4 in the parameter is not enforced by the language, which passes a plain pointer: the caller
// must provide room for all the corners. A dimension's position works too, through WithText.
int jww_text_box(const jww_data* d, size_t pos, jww_xy corners[4])
{
    if (d == nullptr || corners == nullptr)
        return Fail(d, JWW_MISUSE);
    return Guard(d, [&]() -> int {
        const int code = WithText(d->jg, pos, [&](const TJwwEntText& t) {
            const auto box = JwwTextBox(d->jg, t);
            for (size_t i = 0; i < box.size(); ++i)
                corners[i] = jww_xy{box[i].x, box[i].y};
        });
        return code == JWW_OK ? JWW_OK : Fail(d, code);
    });
}

// Works without a handle, so failures show in the return value alone. A known kind with unusable
// numbers is JWW_OK with *valid 0; an unknown kind is JWW_KIND with *valid untouched.
int jww_transform_valid(const jww_transform* t, int32_t* valid)
{
    if (t == nullptr || valid == nullptr)
        return JWW_MISUSE;
    TJwwTransform tr;
    if (!MakeTransform(*t, tr))
        return JWW_KIND;
    *valid = tr.Valid() ? 1 : 0;
    return JWW_OK;
}

int jww_transform_entity(jww_data* d, size_t pos, const jww_transform* t, int32_t* fit)
{
    if (d == nullptr || t == nullptr)
        return Fail(d, JWW_MISUSE);
    TJwwTransform tr;
    if (!MakeTransform(*t, tr))
        return Fail(d, JWW_KIND);
    // Tested up front because JwwTransformEntity answers with a fit, not with a result code.
    if (pos >= d->jg.Entities().size())
        return Fail(d, JWW_RANGE);
    return Guard(d, [&]() -> int {
        const TJwwFit f = JwwTransformEntity(d->jg, pos, tr);
        // The fit is optional. The call returns JWW_OK whatever the fit says, so a caller who
        // cares has to pass the pointer.
        if (fit != nullptr)
            *fit = static_cast<int32_t>(f);
        return JWW_OK;
    });
}

// Every output may be null on its own. The lists come without a capacity, so the caller sizes them
// beforehand from jww_entity_count. Calling once with null lists just to learn the counts does not
// work as a dry run: the transform is carried out on that call too.
int jww_transform_all(jww_data* d, const jww_transform* t, int32_t* applied,
                      size_t* moved_only, size_t* moved_only_count,
                      size_t* not_finite, size_t* not_finite_count)
{
    if (d == nullptr || t == nullptr)
        return Fail(d, JWW_MISUSE);
    TJwwTransform tr;
    if (!MakeTransform(*t, tr))
        return Fail(d, JWW_KIND);
    return Guard(d, [&]() -> int {
        const TJwwTransformReport r = JwwTransformAll(d->jg, tr);
        // JWW_OK means that the call ran; whether the transform was applied is told here alone.
        if (applied != nullptr)
            *applied = r.applied ? 1 : 0;
        // Each list holds positions of the order list, fewer than its length.
        if (moved_only != nullptr)
            std::copy(r.movedOnly.begin(), r.movedOnly.end(), moved_only);
        if (moved_only_count != nullptr)
            *moved_only_count = r.movedOnly.size();
        if (not_finite != nullptr)
            std::copy(r.notFinite.begin(), r.notFinite.end(), not_finite);
        if (not_finite_count != nullptr)
            *not_finite_count = r.notFinite.size();
        return JWW_OK;
    });
}

} // extern "C"
