// The C interface: the output commands, the re-emitters and the builders,
// each the operation of TJGdata of the same name over the handle.
#include "capi/CApi.h"

using namespace jwwgaibu::capi;

namespace {

// Runs a command; a command that fails for memory changes nothing and says so.
template <typename F>
int Run(jww_data* d, F&& f)
{
    // Whatever f returns is dropped, so a command can report failure only by throwing: bad_alloc
    // becomes JWW_NOMEM, any other exception JWW_INTERNAL. Returning JWW_OK makes Guard clear the
    // message of an earlier failure. Neither Guard nor Fail writes fileError, so the outcome of
    // the last read or write can still be asked for after a run of commands.
    return Guard(d, [&]() -> int {
        f();
        return JWW_OK;
    });
}

} // namespace

extern "C" {

// The text comes without a length, so it ends at its first zero byte.
int jww_send_mem(jww_data* d, const char* text)
{
    // With a null handle Fail has nowhere to keep a message and just returns the code; with a null
    // text on a valid handle the message is stored on d as well.
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    // The conversion from UTF-8 stands inside the lambda so that it runs under Guard. Made before
    // Run, an exception from it would unwind into the C caller.
    return Run(d, [&] { d->jg.SendMem(TJwwUtf8Text(text)); });
}

int jww_s_init(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Init(); });
}

int jww_s_comment(jww_data* d, const char* text)
{
    // Only a null pointer is refused; an empty string is passed on as an empty text.
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Comment(TJwwUtf8Text(text)); });
}

int jww_s_area(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Area(); });
}

int jww_stop(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.StopJwwGaibu(); });
}

// Numbers are forwarded as they come, with no range test at this boundary. JWW_OK therefore says
// that the call returned without an exception, not that the value was a meaningful one.
int jww_s_lgrp(jww_data* d, int32_t lgrp)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_LGrp(lgrp); });
}

int jww_s_lay(jww_data* d, int32_t lay)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Lay(lay); });
}

// Both arguments are int32_t, so exchanging col and mode would compile without a word; the order
// here must stay that of S_Col.
int jww_s_col(jww_data* d, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Col(col, mode); });
}

int jww_s_ltp(jww_data* d, int32_t ltp, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Ltp(ltp, mode); });
}

int jww_s_wid(jww_data* d, int32_t wid)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Wid(wid); });
}

int jww_s_cur_attr(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_CurAttr(); });
}

// Integers and doubles convert into each other silently, so a wrong order in this mixed list would
// still compile: mjs, then the three doubles, then col and mode.
int jww_s_mjs(jww_data* d, int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Mjs(mjs, mw, mh, md, col, mode); });
}

int jww_s_mbs(jww_data* d, int32_t mbs)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Mbs(mbs); });
}

// Null does not stand for a default font: it is refused, and S_Font is not called.
int jww_s_font(jww_data* d, const char* font)
{
    if (d == nullptr || font == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Font(TJwwUtf8Text(font)); });
}

int jww_s_pcol(jww_data* d, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PCol(col, mode); });
}

int jww_s_scol(jww_data* d, int32_t col)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SCol(col); });
}

// The three parts go on separately, neither packed nor clamped here: 300 arrives at S_SColRGB as
// 300.
int jww_s_scol_rgb(jww_data* d, int32_t r, int32_t g, int32_t b)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SColRGB(r, g, b); });
}

int jww_s_attr(jww_data* d, int32_t att)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Attr(att); });
}

// C has no overloading, so the two forms of S_Attr need two names. The number of arguments alone
// picks the overload: one in jww_s_attr, five here.
int jww_s_attr5(jww_data* d, int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Attr(at1, at2, at3, at4, at5); });
}

int jww_s_line(jww_data* d, double x1, double y1, double x2, double y2)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Line(x1, y1, x2, y2); });
}

// Nothing in this layer remembers that a start was given or tests the order of the pline calls.
// The handle is all that links them, so one sequence must use the same handle throughout.
int jww_s_pline_start(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PLineStart(); });
}

int jww_s_pline_end(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PLineEnd(); });
}

int jww_s_pline_reset(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PLineReset(); });
}

int jww_s_pline_set(jww_data* d, double x1, double y1, double x2, double y2)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PLineSet(x1, y1, x2, y2); });
}

// Takes no points, unlike jww_s_pline_set; it has only the handle to work from.
int jww_s_pline(jww_data* d)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_PLine(); });
}

int jww_s_ten(jww_data* d, double x, double y)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Ten(x, y); });
}

// cod is an integer after four doubles: a C caller with the prototype in view who passes 2.9 hands
// over 2.
int jww_s_mark(jww_data* d, double x, double y, double bai, double ang, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Mark(x, y, bai, ang, cod); });
}

int jww_s_circle(jww_data* d, double x, double y, double r)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Circle(x, y, r); });
}

// The angles sa and ea come before h and ka here, while the jww_s_solid_c group takes h and ka
// first. All are doubles, so the compiler does not notice a mix-up.
int jww_s_arc(jww_data* d, double x, double y, double r, double sa, double ea, double h, double ka)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Arc(x, y, r, sa, ea, h, ka); });
}

// The test for null comes before Run, so a null text never reaches the conversion.
int jww_s_text(jww_data* d, int32_t no, double x1, double y1, double x2, double y2, const char* text)
{
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Text(no, x1, y1, x2, y2, TJwwUtf8Text(text)); });
}

// Eight doubles in a row: the pair of l points first, then the pair of t points, each point as x,
// y. Only their position tells them apart.
int jww_s_dim(jww_data* d, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2, const char* text)
{
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, TJwwUtf8Text(text)); });
}

int jww_s_solid2(jww_data* d, double x1, double y1, double x2, double y2)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Solid2(x1, y1, x2, y2); });
}

// Two, three and four points each have a method of their own; a shorter list is not padded out to
// call S_Solid4.
int jww_s_solid3(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Solid3(x1, y1, x2, y2, x3, y3); });
}

// The points are passed in the caller's order; nothing here sorts them or compares them with one
// another.
int jww_s_solid4(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
}

// The order is h, ka, sa, da, not that of jww_s_arc, and the last argument is an integer.
int jww_s_solid_c(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SolidC(x, y, r, h, ka, sa, da, cod); });
}

int jww_s_solid_d(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SolidD(x, y, r, h, ka, sa, da, cod); });
}

// The last argument is the double ri, where jww_s_solid_c and jww_s_solid_d take the integer cod.
// Calling one of those with 0.5 by mistake would pass 0.
int jww_s_solid_o(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SolidO(x, y, r, h, ka, sa, da, ri); });
}

int jww_s_solid_g(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_SolidG(x, y, r, h, ka, sa, da, ri); });
}

// C has no default arguments, so the caller must give all eight values.
int jww_s_ent_all(jww_data* d, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_EntAll(a1, a2, a3, a4, a5, a6, a7, a8); });
}

// The same list as jww_s_ent_all but a different method; the final p is the only difference in the
// names.
int jww_s_ent_allp(jww_data* d, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.S_EntAllp(a1, a2, a3, a4, a5, a6, a7, a8); });
}

// From here on the calls go to the A_ methods, under the same rules for null and for exceptions as
// the S_ ones. The pline calls, jww_s_cur_attr, jww_s_attr5 and the two ent_all calls have no A_
// counterpart here.
int jww_a_lgrp(jww_data* d, int32_t lgrp)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_LGrp(lgrp); });
}

int jww_a_lay(jww_data* d, int32_t lay)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Lay(lay); });
}

int jww_a_col(jww_data* d, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Col(col, mode); });
}

int jww_a_ltp(jww_data* d, int32_t ltp, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Ltp(ltp, mode); });
}

int jww_a_wid(jww_data* d, int32_t wid)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Wid(wid); });
}

// The argument order is that of jww_s_mjs, so a caller can change between the two by name alone.
int jww_a_mjs(jww_data* d, int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Mjs(mjs, mw, mh, md, col, mode); });
}

int jww_a_mbs(jww_data* d, int32_t mbs)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Mbs(mbs); });
}

int jww_a_font(jww_data* d, const char* font)
{
    if (d == nullptr || font == nullptr)
        return Fail(d, JWW_MISUSE);
    // The converted text is a temporary that lives until A_Font returns, so the caller's own
    // buffer need only stay valid during this call.
    return Run(d, [&] { d->jg.A_Font(TJwwUtf8Text(font)); });
}

int jww_a_pcol(jww_data* d, int32_t col, int32_t mode)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_PCol(col, mode); });
}

int jww_a_scol(jww_data* d, int32_t col)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SCol(col); });
}

int jww_a_scol_rgb(jww_data* d, int32_t r, int32_t g, int32_t b)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SColRGB(r, g, b); });
}

// Only the form with one value exists on this side.
int jww_a_attr(jww_data* d, int32_t att)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Attr(att); });
}

// Coordinates are not examined: equal end points, infinities and NaN are passed on like any other
// numbers.
int jww_a_line(jww_data* d, double x1, double y1, double x2, double y2)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Line(x1, y1, x2, y2); });
}

int jww_a_ten(jww_data* d, double x, double y)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Ten(x, y); });
}

int jww_a_mark(jww_data* d, double x, double y, double bai, double ang, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Mark(x, y, bai, ang, cod); });
}

int jww_a_circle(jww_data* d, double x, double y, double r)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Circle(x, y, r); });
}

// As in jww_s_arc, sa and ea precede h and ka.
int jww_a_arc(jww_data* d, double x, double y, double r, double sa, double ea, double h, double ka)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Arc(x, y, r, sa, ea, h, ka); });
}

int jww_a_text(jww_data* d, int32_t no, double x1, double y1, double x2, double y2, const char* text)
{
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    // The argument is converted before A_Text is entered, so when the conversion throws, A_Text
    // does not run and d->jg is as it was.
    return Run(d, [&] { d->jg.A_Text(no, x1, y1, x2, y2, TJwwUtf8Text(text)); });
}

int jww_a_dim(jww_data* d, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2, const char* text)
{
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    // The four points keep the order of the C signature, l before t, and the text comes last.
    return Run(d, [&] { d->jg.A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, TJwwUtf8Text(text)); });
}

int jww_a_solid2(jww_data* d, double x1, double y1, double x2, double y2)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Solid2(x1, y1, x2, y2); });
}

int jww_a_solid3(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Solid3(x1, y1, x2, y2, x3, y3); });
}

int jww_a_solid4(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
}

// Here too h and ka precede sa and da, so arguments written for jww_a_arc cannot be reused in the
// same order.
int jww_a_solid_c(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SolidC(x, y, r, h, ka, sa, da, cod); });
}

int jww_a_solid_d(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SolidD(x, y, r, h, ka, sa, da, cod); });
}

int jww_a_solid_o(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SolidO(x, y, r, h, ka, sa, da, ri); });
}

// Takes the same list as jww_a_solid_o, with ri as a double at the end; the method called is all
// that differs.
int jww_a_solid_g(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (d == nullptr)
        return Fail(d, JWW_MISUSE);
    return Run(d, [&] { d->jg.A_SolidG(x, y, r, h, ka, sa, da, ri); });
}

} // extern "C"
