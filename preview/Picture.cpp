/*
 * Turns one exchange object, or two laid over each other, into a complete SVG page. Each object is
 * first surveyed for its counts and line widths and its extent added to a shared box; from that
 * box comes the frame that all drawing coordinates pass through. The style sheet, the nested
 * drawing, the indicated points, the titles and the scale bar are then written in that order. The
 * titles come after the drawing because they report the entities DrawEntities left out. Sizes
 * inside the nested drawing are pixels times the frame's step, those outside it plain pixels.
 */
#include "Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "Entities.h"
#include "EntityWalk.h"
#include "Extent.h"
#include "Frame.h"
#include "Palette.h"

namespace jwwpreview {

namespace {

// The lines above and below the drawing, in pixels.
constexpr double kTitleLine = 20.0;
constexpr double kFooter = 28.0;

// Opacity of the selection under the commands of a second file.
constexpr std::string_view kFaint = "0.3";
constexpr std::string_view kPointColour = "#e4007f";

// The counts of the title, in the order of the kinds; the solids count as
// one.
struct TCountName {
    std::string_view one, many;
};
// The position here is the kind code less one, so the order must follow TKind. The table's size
// also sets the number of slots in TSurvey, and its last entry takes all kinds from Solid2 on.
constexpr std::array<TCountName, 9> kCountNames{{
    {"line", "lines"}, {"circle", "circles"}, {"arc", "arcs"}, {"text", "texts"},
    {"point", "points"}, {"mark", "marks"}, {"dimension", "dimensions"},
    {"block", "blocks"}, {"solid", "solids"}}};

// What one walk learns of a file before it is drawn.
struct TSurvey {
    std::array<int64_t, kCountNames.size()> counts{};
    int64_t entities = 0;
    int64_t indicated = 0;
    // Indexed by the width itself, hence the extra element; entry 0 stays false.
    std::array<bool, kMaxWidth + 1> widths{};

    // A template because WalkEntities hands over a different record type for each kind. For
    // example Block (8) lands in slot 7, while Solid2 (9) and SolidG (15) are both cut to 9 and
    // land in slot 8.
    template <class R>
    void operator()(TKind k, const R& r)
    {
        // The seven kinds of solid share the last slot.
        const auto slot = std::min(static_cast<size_t>(k), counts.size()) - 1;
        ++counts[slot];
        ++entities;
        Width(r.att.Wid);
        // A dimension has a second width, that of its line part, which needs its style rule too.
        // The test is made at compile time, so other record types need no lin member.
        if constexpr (std::is_same_v<R, TJwwEntDim>)
            Width(r.lin.att.Wid);
    }

    void Width(int32_t w)
    {
        // Widths outside this range get no rule; the test also keeps the index inside the array.
        if (w >= 1 && w <= kMaxWidth)
            widths[static_cast<size_t>(w)] = true;
    }
};

TSurvey Survey(const TJGdata& jg)
{
    TSurvey s;
    WalkEntities(jg, s);
    for (size_t i = 1; i < jg.IPoints.size(); ++i)
        if (jg.IPoints[i].flg)
            ++s.indicated;
    return s;
}

// Decimals that keep a hundredth of a pixel.
int Decimals(double units)
{
    // Starts from two decimals at one unit per pixel and moves one decimal per power of ten. With
    // 0.05 units per pixel q goes 0.5, 5 and d ends at 4; with 250 it goes 25, 2.5 and d ends at
    // 0. The bounds on d also end the loops.
    int d = 2;
    double q = units;
    while (q < 1.0 && d < 15) {
        q *= 10.0;
        ++d;
    }
    while (q >= 10.0 && d > 0) {
        q /= 10.0;
        --d;
    }
    return d;
}

void Style(TSvgOut& out, const TFrame& f, const TSurvey& a, const TSurvey* b)
{
    // The drawing's viewBox scales everything inside it, so each pixel size is multiplied by the
    // frame units per pixel.
    const double u = f.step;
    out.Raw("<style>\n.d{fill:none;stroke-width:").Fix(u)
        .Raw(";stroke-linecap:round;stroke-linejoin:round}\n"
             "text{stroke:none;font-family:sans-serif}\n"
             ".solid2{stroke-width:").Fix(3.0 * u).Raw(";stroke-linecap:butt}\n");
    for (int32_t t = kFirstDashed; t <= kLastDashed; ++t) {
        out.Raw(".t").Int(t).Raw("{stroke-dasharray:");
        const TDash dash = DashPattern(t);
        // The pattern ends at its first 0. Line type 5 at half a unit per pixel gives "6 1.5 1
        // 1.5".
        for (size_t i = 0; i < dash.size() && dash[i] > 0.0; ++i) {
            if (i > 0)
                out.Raw(" ");
            out.Fix(dash[i] * u);
        }
        out.Raw("}\n");
    }
    // Only widths that occur in either file get a rule. Width 1 is drawn 1.5 pixels wide, and from
    // width 22 on the cap of 12 pixels holds. The rules stand after .solid2, so they win on an
    // element with both classes.
    for (int32_t w = 1; w <= kMaxWidth; ++w) {
        const auto i = static_cast<size_t>(w);
        if (a.widths[i] || (b != nullptr && b->widths[i]))
            out.Raw(".w").Int(w).Raw("{stroke-width:").Fix(std::min(1.0 + 0.5 * w, 12.0) * u).Raw("}\n");
    }
    out.Raw("</style>\n");
}

// "NAME: 3 lines, 1 circle, ..." of one file.
void TitleLine(TSvgOut& out, double y, std::string_view prefix, const TSource& s, const TSurvey& v,
               int64_t skipped)
{
    out.Raw("<text class=\"title\" x=\"8\" y=\"").Fix(y).Raw("\" font-size=\"13\">").Raw(prefix);
    out.Text(s.jg.ZumenFile.empty() ? s.fileName : s.jg.ZumenFile).Raw(": ");
    bool first = true;
    const auto item = [&](int64_t n, const TCountName& name) {
        out.Raw(first ? "" : ", ").Int(n).Raw(" ").Raw(n == 1 ? name.one : name.many);
        first = false;
    };
    // Kinds that do not occur are left out of the title.
    for (size_t i = 0; i < v.counts.size(); ++i)
        if (v.counts[i] > 0)
            item(v.counts[i], kCountNames[i]);
    if (first)
        out.Raw("no entities");
    if (v.indicated > 0)
        item(v.indicated, {"indicated point", "indicated points"});
    if (skipped > 0)
        out.Raw(", ").Int(skipped).Raw(" not drawn (numbers not finite)");
    out.Raw("</text>\n");
}

void IndicatedPoints(TSvgOut& out, const TJGdata& jg, const TFrame& f)
{
    const double u = f.step;
    // Entry 0 is passed over here as in Survey and AddExtent; the index is the number shown beside
    // the point.
    for (size_t i = 1; i < jg.IPoints.size(); ++i) {
        const TJwwIndPoint& p = jg.IPoints[i];
        // The writer turns a number that is not finite into 0, which would put the mark at a false
        // place.
        if (!p.flg || !std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        const double x = f.X(p.x);
        const double y = f.Y(p.y);
        out.Raw("<g class=\"ip\"><circle cx=\"");
        f.Write(out, x);
        out.Raw("\" cy=\"");
        f.Write(out, -y);
        out.Raw("\" r=\"").Fix(5.0 * u).Raw("\" fill=\"none\" stroke=\"").Raw(kPointColour).Raw("\" stroke-width=\"")
            .Fix(1.5 * u).Raw("\"/><text x=\"").Fix(x + 6.0 * u).Raw("\" y=\"").Fix(-y - 6.0 * u)
            .Raw("\" font-size=\"").Fix(11.0 * u).Raw("\" fill=\"").Raw(kPointColour).Raw("\">")
            .Int(static_cast<int64_t>(i)).Raw("</text></g>\n");
    }
}

// A round length of the drawing near 100 pixels: digit * 10^exponent
// drawing units, pixels long.
struct TRoundLength {
    int digit = 1;
    int exponent = 0;
    double pixels = 0.0;
};

TRoundLength RoundLength(const TFrame& f)
{
    TRoundLength r;
    // Exponent 0 covers drawings in their own coordinates and also shifted ones that needed no
    // scaling. Plain arithmetic is enough here.
    if (f.unitsExponent == 0) {
        const double units = f.unitsMantissa;
        const double target = 100.0 * units;
        double p = 1.0;
        // Brings p to the largest power of ten not above the target. With 0.3 units per pixel the
        // target is 30 and p is 10; 50 is too long, so the digit is 2 and the bar stands for 20
        // units, about 66.7 pixels.
        while (p * 10.0 <= target && r.exponent < 300) {
            p *= 10.0;
            ++r.exponent;
        }
        while (p > target && r.exponent > -15) {
            p /= 10.0;
            --r.exponent;
        }
        // The larger digit is tried first; if neither fits, the digit stays 1.
        for (int m : {5, 2})
            if (m * p <= target) {
                r.digit = m;
                break;
            }
        r.pixels = r.digit * p / units;
        return r;
    }
    // A frame scaled by a power of two: the length from decimal logarithms,
    // which hold units beyond the range of a double.
    const double lg = std::log10(100.0 * f.unitsMantissa) + f.unitsExponent * std::log10(2.0);
    // Rounding down leaves a mantissa from 1 to 10. If lg is -2.6, the exponent is -3 and the
    // mantissa about 2.51, so the digit is 2 and the bar about 79.6 pixels long.
    r.exponent = static_cast<int>(std::floor(lg));
    // The clamp catches rounding in the logarithm and the power, so the digit never exceeds the
    // mantissa.
    const double mantissa = std::clamp(std::pow(10.0, lg - r.exponent), 1.0, 10.0);
    r.digit = mantissa >= 5.0 ? 5 : mantissa >= 2.0 ? 2 : 1;
    r.pixels = r.digit / mantissa * 100.0;
    return r;
}

// A bar of a round length near 100 pixels, labelled with that length.
void ScaleBar(TSvgOut& out, double top, const TFrame& f)
{
    const TRoundLength r = RoundLength(f);
    // The label is built from the digit and the exponent, not printed from
    // the double, so that it is exact; powers beyond what fixed notation
    // writes shortly are written as such.
    constexpr int kFixedDigits = 15;
    std::string label;
    // Digit 5 with exponent 20 gives "5e20", 5 with 3 gives "5000", and 2 with -3 gives "0.002".
    if (r.exponent > kFixedDigits || r.exponent < -kFixedDigits) {
        label = std::to_string(r.digit) + "e" + std::to_string(r.exponent);
    } else if (r.exponent >= 0) {
        label = std::to_string(r.digit) + std::string(static_cast<size_t>(r.exponent), '0');
    } else {
        label = "0." + std::string(static_cast<size_t>(-r.exponent - 1), '0') + std::to_string(r.digit);
    }
    const double len = r.pixels;
    const double y = top + 16.0;
    // The decimals are given explicitly because these are page pixels, while the writer's own
    // setting follows the drawing's units and may be 0.
    out.Raw("<g class=\"scale\"><path d=\"M12 ").Fix(y - 6.0, 2).Raw("V").Fix(y, 2).Raw("H").Fix(12.0 + len, 2)
        .Raw("V").Fix(y - 6.0, 2).Raw("\" fill=\"none\" stroke=\"#000000\"/><text x=\"").Fix(18.0 + len, 2)
        .Raw("\" y=\"").Fix(y, 2).Raw("\" font-size=\"11\">").Raw(label).Raw("</text></g>\n");
}

} // namespace

void WritePicture(TSvgOut& out, const TSource& before, const TSource* after)
{
    const TSurvey a = Survey(before.jg);
    TSurvey b;
    TExtent extent;
    AddExtent(before.jg, extent);
    if (after != nullptr) {
        b = Survey(after->jg);
        AddExtent(after->jg, extent);
    }
    // Without a second file b keeps its zeros, so the sum holds for both cases. Indicated points
    // alone make the picture count as not empty.
    const bool empty = a.entities + a.indicated + b.entities + b.indicated == 0;
    const TFrame f = TFrame::Fit(extent);
    const double titles = kTitleLine * (after != nullptr ? 2.0 : 1.0) + 6.0;
    const double height = titles + f.height + kFooter;

    // Must come before the first Fix without decimals, which is in Style.
    out.SetDecimals(Decimals(f.step));
    out.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"").Fix(kPageWidth, 0).Raw("\" height=\"")
        .Fix(height, 0).Raw("\" viewBox=\"0 0 ").Fix(kPageWidth, 0).Raw(" ").Fix(height, 0).Raw("\">\n");
    Style(out, f, a, after != nullptr ? &b : nullptr);
    out.Raw("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");

    // The title's numbers are pixels, whatever the drawing's decimals.
    const TPalette beforePalette(before.jg);
    out.Raw("<svg class=\"drawing\" x=\"0\" y=\"").Fix(titles, 0).Raw("\" width=\"").Fix(kPageWidth, 0)
        .Raw("\" height=\"").Fix(f.height, 0).Raw("\" viewBox=\"").Fix(f.vx).Raw(" ").Fix(f.vy).Raw(" ")
        .Fix(f.vw).Raw(" ").Fix(f.vh).Raw("\">\n");
    out.Raw("<g class=\"d\"");
    if (after != nullptr)
        out.Raw(" opacity=\"").Raw(kFaint).Raw("\"");
    out.Raw(" xml:space=\"preserve\">\n");
    const int64_t skippedBefore = DrawEntities(out, before.jg, beforePalette, f);
    out.Raw("</g>\n");
    int64_t skippedAfter = 0;
    if (after != nullptr) {
        // A second file without a colour table takes over the first file's colours, so the same
        // pen number looks alike in both.
        const TPalette afterPalette(after->jg, &beforePalette);
        out.Raw("<g class=\"d after\" xml:space=\"preserve\">\n");
        skippedAfter = DrawEntities(out, after->jg, afterPalette, f);
        out.Raw("</g>\n");
    }
    IndicatedPoints(out, before.jg, f);
    if (after != nullptr)
        IndicatedPoints(out, after->jg, f);
    // Placed in the middle of the viewBox and inside the nested drawing, so its size is also
    // scaled by the step.
    if (empty) {
        out.Raw("<text class=\"empty\" x=\"").Fix(f.vx + f.vw / 2.0).Raw("\" y=\"").Fix(f.vy + f.vh / 2.0)
            .Raw("\" font-size=\"").Fix(16.0 * f.step).Raw("\" text-anchor=\"middle\" fill=\"#808080\">"
                                                              "no entities</text>\n");
    }
    out.Raw("</svg>\n");

    TitleLine(out, kTitleLine, "", before, a, skippedBefore);
    if (after != nullptr)
        TitleLine(out, 2.0 * kTitleLine, "after: ", *after, b, skippedAfter);
    ScaleBar(out, titles + f.height, f);
    out.Raw("</svg>\n");
}

} // namespace jwwpreview
