// The command-file checker: each line split as the host splits it, then held
// against the row of its key. The rows say what the library's commands write;
// anything else the host would misread, skip, or read as its own records.
#include "JwwCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_set>

#include "text/Cp932Table.h"
#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/KeyMatch.h"
#include "exchange/RecordKeys.h"
#include "JwwTool.h"
#include "text/NumberText.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "exchange/Tokenizer.h"

namespace {

using jwwgaibu::TTokenizer;
namespace keys = jwwgaibu::keys;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A real number as the host reads one: sign, digits with an optional full
// stop, an optional exponent, and a value within the range of a double.
bool IsReal(std::u16string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    bool digits = i > start;
    if (i < s.size() && s[i] == u'.') {
        const size_t fraction = ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        digits = digits || i > fraction;
    }
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        const size_t exponent = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    if (i != s.size())
        return false;
    // The reader's own conversion: beyond the range of a double it reads 0,
    // which only a mantissa of zeros may give.
    if (jwwgaibu::ParseFloat(s) != 0.0)
        return true;
    const size_t mantissaEnd = s.find_first_of(u"Ee");
    const std::u16string_view mantissa = s.substr(0, mantissaEnd);
    return mantissa.find_first_of(u"123456789") == std::u16string_view::npos;
}

// A decimal integer that fits in 32 bits, as the commands write one.
std::optional<int64_t> DecimalInt(std::u16string_view s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    if (i == s.size() || s.size() - i > 11)
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            return std::nullopt;
        v = v * 10 + (s[i] - u'0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return v;
}

bool IsBlankText(std::u16string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; });
}

// A key as a fault names it.
std::string Name(std::u16string_view key)
{
    return TextToUtf8(key);
}

class TChecker {
public:
    explicit TChecker(TJwwCheckResult& r) : r_(r) {}

    void Line(size_t no, std::u16string_view line);
    void End();

    // The rules of the lines, by the key that matched: the whole line and
    // which of the row's keys t0 passed.
    void HostRecord(std::u16string_view line, std::u16string_view key);
    void HostRecordKey(std::u16string_view line, std::u16string_view key);
    void Quit(std::u16string_view line, std::u16string_view key);
    void Segment(std::u16string_view line, std::u16string_view key);
    void PolylineEnd(std::u16string_view line, std::u16string_view key);
    void Mark(std::u16string_view line, std::u16string_view key);
    void Text(std::u16string_view line, std::u16string_view key);
    void PolylineStart(std::u16string_view line, std::u16string_view key);
    void DimensionStart(std::u16string_view line, std::u16string_view key);
    void Zusun(std::u16string_view line, std::u16string_view key);
    void Area(std::u16string_view line, std::u16string_view key);
    void CircleOrArc(std::u16string_view line, std::u16string_view key);
    void PointOrMark(std::u16string_view line, std::u16string_view key);
    void Solid(std::u16string_view line, std::u16string_view key);
    void RoundSolid(std::u16string_view line, std::u16string_view key);
    void Ring(std::u16string_view line, std::u16string_view key);
    void Font(std::u16string_view line, std::u16string_view key);
    void LayerAttribute(std::u16string_view line, std::u16string_view key);
    void NumberAttribute(std::u16string_view line, std::u16string_view key);
    void TextKindAttribute(std::u16string_view line, std::u16string_view key);
    void TextCodeAttribute(std::u16string_view line, std::u16string_view key);
    void NoCommand(std::u16string_view line, std::u16string_view key);

private:
    enum class TExpect { Command, Text, DimLine, DimHeader };

    void Fault(std::string what) { r_.faults.push_back({no_, std::move(what)}); }
    void FaultAt(size_t line, std::string what) { r_.faults.push_back({line, std::move(what)}); }
    void Count(TJwwCommandKind k) { ++r_.kinds[static_cast<size_t>(k)]; }
    void Attribute(std::u16string_view line)
    {
        Count(TJwwCommandKind::Attribute);
        std::string a = TextToUtf8(line);
        if (seen_.insert(a).second)
            r_.attributes.push_back(std::move(a));
    }
    std::string Key() const { return "\"" + TextToUtf8(t_.View(0)) + "\""; }
    // One token only, else a fault.
    bool OneValue()
    {
        if (t_.Count() != 1)
            Fault(Key() + " takes no value after it");
        return t_.Count() == 1;
    }

    // The tokens from first on are reals; count tokens in all, else a fault.
    bool Numbers(int32_t first, int32_t count, const std::string& what);
    // The tokens first .. last - 1 are reals, else a fault.
    bool Reals(int32_t first, int32_t last);
    bool IsSegment() const;
    void Command(std::u16string_view line);
    void TextHeader(std::u16string_view line, bool dimension);
    // A line inside an open polyline that is none of its own: the host ends
    // the polyline there.
    void BreakPolyline();

    TJwwCheckResult& r_;
    std::unordered_set<std::string> seen_; // the attribute lines listed so far
    TTokenizer t_;
    size_t no_ = 0;
    TExpect expect_ = TExpect::Command;
    size_t openedAt_ = 0;
    bool inPolyline_ = false;
    bool brokenPolyline_ = false;
    size_t polylineAt_ = 0;
};

using TRule = void (TChecker::*)(std::u16string_view line, std::u16string_view key);

struct TCheckRow {
    std::u16string_view keys; // alternatives separated by '|'
    jwwgaibu::TKeyTest test;
    bool endsPolyline;        // the host ends an open polyline at such a line
    TRule rule;
};

using C = TChecker;
using enum jwwgaibu::TKeyTest;
using jwwgaibu::kCircle, jwwgaibu::kArc, jwwgaibu::kText, jwwgaibu::kPoint, jwwgaibu::kMark, jwwgaibu::kBlock,
    jwwgaibu::kSolid2, jwwgaibu::kSolid3, jwwgaibu::kSolid4, jwwgaibu::kSolidC, jwwgaibu::kSolidE,
    jwwgaibu::kSolidO, jwwgaibu::kSolidG;

// The rule of a line is the first row whose key t0 passes; what the
// library's commands write passes its rule, and the host's own records are
// named as such.
constexpr TCheckRow kRules[] = {
    //  keys                           test      ends a polyline  rule
    {keys::kFileName,                  Contains, false,           &C::HostRecordKey},
    {keys::kQuit,                      Equal,    false,           &C::Quit},
    {u"0|1|2|3|4|5|6|7|8|9|-|+|.",     Prefix,   false,           &C::Segment},  // a number: a line
    {keys::kGroupEnd,                  Equal,    false,           &C::PolylineEnd},
    // Marks may stand inside a polyline: they mark its next segment.
    {keys::kMarks,                     Equal,    false,           &C::Mark},
    {keys::kAxisAngle,                 Equal,    true,            &C::HostRecord},
    {keys::kGroupScales,               Equal,    true,            &C::HostRecord},
    {keys::kSheetSize,                 Equal,    true,            &C::HostRecord},
    {keys::kKindWidths,                Equal,    true,            &C::HostRecord},
    {keys::kKindHeights,               Equal,    true,            &C::HostRecord},
    {keys::kKindSpacings,              Equal,    true,            &C::HostRecord},
    {keys::kKindColours,               Equal,    true,            &C::HostRecord},
    {keys::kColourValues,              Equal,    true,            &C::HostRecord},
    {kBlock.keys,                      Equal,    true,            &C::HostRecord},
    {keys::kGroupName,                 Prefix,   true,            &C::HostRecordKey},
    {keys::kLayerName,                 Prefix,   true,            &C::HostRecordKey},
    {keys::kNextPointNo,               Prefix,   true,            &C::HostRecordKey},
    {keys::kIndicatedPoint,            Prefix,   true,            &C::HostRecordKey},
    {kText.keys,                       Equal,    true,            &C::Text},
    {keys::kPolylineStart,             Equal,    true,            &C::PolylineStart},
    {keys::kDimensionStart,            Equal,    true,            &C::DimensionStart},
    {keys::kZusun,                     Equal,    true,            &C::Zusun},
    {keys::kArea,                      Equal,    true,            &C::Area},
    {kCircle.keys,                     Equal,    true,            &C::CircleOrArc},
    {kPoint.keys,                      Equal,    true,            &C::PointOrMark},
    {kSolid2.keys,                     Equal,    true,            &C::Solid},
    {kSolidC.keys,                     Equal,    true,            &C::RoundSolid},
    {kSolidE.keys,                     Equal,    true,            &C::RoundSolid},
    {kSolidO.keys,                     Equal,    true,            &C::Ring},
    {kSolidG.keys,                     Equal,    true,            &C::Ring},
    {keys::kFont,                      Prefix,   true,            &C::Font},
    {keys::kGroup,                     Prefix,   true,            &C::LayerAttribute},
    {keys::kLayer,                     Prefix,   true,            &C::LayerAttribute},
    {keys::kColour,                    Prefix,   true,            &C::NumberAttribute},
    {keys::kLineType,                  Prefix,   true,            &C::NumberAttribute},
    {keys::kLineWidth,                 Prefix,   true,            &C::NumberAttribute},
    {keys::kPointColour,               Prefix,   true,            &C::NumberAttribute},
    {keys::kTextKind,                  Prefix,   true,            &C::TextKindAttribute},
    {keys::kTextCode,                  Prefix,   true,            &C::TextCodeAttribute},
    {u"",                              None,     true,            &C::NoCommand},
};

// The kinds that share a key are told apart by their count of tokens.
static_assert(kCircle.keys == kArc.keys && kPoint.keys == kMark.keys);
static_assert(kSolid2.keys == kSolid3.keys && kSolid2.keys == kSolid4.keys);

bool TChecker::Numbers(int32_t first, int32_t count, const std::string& what)
{
    if (t_.Count() != count) {
        if (t_.Count() == count + 1 && t_.View(count).empty())
            Fault(Key() + ": a blank after the last number (the host then counts one more token)");
        else
            Fault(Key() + ": " + what + " takes " + std::to_string(count - first) + " numbers, not "
                  + std::to_string(std::max(t_.Count() - first, 0)));
        return false;
    }
    return Reals(first, count);
}

bool TChecker::Reals(int32_t first, int32_t last)
{
    for (int32_t i = first; i < last; ++i)
        if (!IsReal(t_.View(i))) {
            Fault(Key() + ": \"" + TextToUtf8(t_.View(i)) + "\" is not a number (the host reads it as 0)");
            return false;
        }
    return true;
}

bool TChecker::IsSegment() const
{
    if (t_.Count() != jwwgaibu::kLine.Tokens())
        return false;
    for (int32_t i = 0; i < t_.Count(); ++i)
        if (!IsReal(t_.View(i)))
            return false;
    return true;
}

void TChecker::BreakPolyline()
{
    if (!inPolyline_)
        return;
    Fault(Key() + " inside the polyline begun at line " + std::to_string(polylineAt_)
          + ": the host ends the polyline here, before its " + Name(keys::kGroupEnd));
    inPolyline_ = false;
    brokenPolyline_ = true;
}

void TChecker::Line(size_t no, std::u16string_view line)
{
    no_ = no;
    r_.lines = no;
    if (expect_ == TExpect::Text) {
        // The text itself, whatever it holds.
        expect_ = TExpect::Command;
        if (line.empty() || IsBlankText(line))
            Fault("the text of the header at line " + std::to_string(openedAt_) + " is blank");
        return;
    }
    if (line.empty()) {
        Fault("an empty line (the host skips it)");
        return;
    }
    for (char16_t c : line)
        if (c < 0x20 && c != u'\t' && !line.starts_with(keys::kComment)) {
            Fault("a control character (the host drops it)");
            break;
        }
    t_.Split(line);
    if (t_.Count() == 0) {
        Fault("a line of nothing but blanks");
        return;
    }
    if (expect_ == TExpect::DimLine) {
        expect_ = TExpect::Command;
        if (IsSegment()) {
            expect_ = TExpect::DimHeader;
            return;
        }
        FaultAt(openedAt_, Name(jwwgaibu::kDim.start) + " is not followed by the dimension's line");
    } else if (expect_ == TExpect::DimHeader) {
        expect_ = TExpect::Command;
        if (t_.View(0) == jwwgaibu::TextKey(jwwgaibu::kDim.textNo)) {
            TextHeader(line, true);
            return;
        }
        FaultAt(openedAt_, "the dimension begun here has no " + Name(jwwgaibu::TextKey(jwwgaibu::kDim.textNo))
                               + " text after its line");
    }
    Command(line);
}

void TChecker::Command(std::u16string_view line)
{
    // A comment is known by its line, whatever its tokens.
    if (line.starts_with(keys::kComment)) {
        BreakPolyline();
        Count(TJwwCommandKind::Comment);
        return;
    }
    const std::u16string_view t0 = t_.View(0);
    for (const TCheckRow& row : kRules) {
        const int32_t alt = jwwgaibu::MatchKey(row.test, row.keys, t0);
        if (alt < 0)
            continue;
        if (row.endsPolyline)
            BreakPolyline();
        (this->*row.rule)(line, keys::Alternative(row.keys, static_cast<size_t>(alt)));
        return;
    }
}

void TChecker::TextHeader(std::u16string_view line, bool dimension)
{
    const int32_t tokens = kText.Tokens();
    const bool quoted = t_.Count() == tokens && t_.View(tokens - 1).empty() && line.ends_with(u" \"");
    if (t_.Count() >= tokens && !t_.View(t_.Count() - 1).empty() && line.find(u'"') != std::u16string_view::npos) {
        Fault(Key() + ": the text goes on a line of its own after the quote");
        Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
        return;
    }
    if (!quoted) {
        Fault(Key() + ": a text header is the key, " + std::to_string(kText.Numbers())
              + " numbers, a blank and a double quote");
    } else {
        Reals(1, tokens - 1);
    }
    // The host takes the next line as the text either way.
    if (line.ends_with(u'"')) {
        expect_ = TExpect::Text;
        openedAt_ = no_;
    }
    Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
}

// ---- The rules -------------------------------------------------------------------

void TChecker::HostRecord(std::u16string_view, std::u16string_view)
{
    Fault(Key() + " is a record of the host's file, not a command");
}

void TChecker::HostRecordKey(std::u16string_view, std::u16string_view key)
{
    Fault("\"" + Name(key) + "\" is a record of the host's file, not a command");
}

void TChecker::Quit(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1 || no_ != 1)
        Fault(Name(key) + " stands alone, as the whole file");
    r_.hq = true;
}

void TChecker::Segment(std::u16string_view, std::u16string_view)
{
    const int32_t n = jwwgaibu::kLine.Tokens();
    if (!IsSegment()) {
        if (t_.Count() == n + 1 && t_.View(n).empty())
            Fault("a blank after the line's last number (the host then reads no line)");
        else if (t_.Count() != n)
            Fault("a line takes " + std::to_string(n) + " numbers, not " + std::to_string(t_.Count()));
        else
            Reals(0, n);
        return;
    }
    if (!inPolyline_)
        Count(TJwwCommandKind::Line);
}

void TChecker::PolylineEnd(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " stands alone on its line");
    if (inPolyline_)
        Count(TJwwCommandKind::Polyline);
    else if (!brokenPolyline_)
        Fault(Name(key) + " with no polyline to end");
    inPolyline_ = false;
    brokenPolyline_ = false;
}

void TChecker::Mark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Key() + " takes no value");
    Attribute(key);
}

void TChecker::Text(std::u16string_view line, std::u16string_view)
{
    TextHeader(line, false);
}

void TChecker::PolylineStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " stands alone on its line");
    inPolyline_ = true;
    brokenPolyline_ = false;
    polylineAt_ = no_;
}

void TChecker::DimensionStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " stands alone on its line");
    expect_ = TExpect::DimLine;
    openedAt_ = no_;
}

void TChecker::Zusun(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " takes no value");
    Count(TJwwCommandKind::Frame);
}

void TChecker::Area(std::u16string_view, std::u16string_view)
{
    if (Numbers(1, 5, "the area"))
        Count(TJwwCommandKind::Frame);
}

void TChecker::CircleOrArc(std::u16string_view, std::u16string_view)
{
    if (t_.Count() == kArc.Tokens()) {
        if (Numbers(1, kArc.Tokens(), "an arc"))
            Count(TJwwCommandKind::Arc);
    } else if (Numbers(1, kCircle.Tokens(), "a circle (an arc: " + std::to_string(kArc.Numbers()) + ")")) {
        Count(TJwwCommandKind::Circle);
    }
}

void TChecker::PointOrMark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() == kMark.Tokens()) {
        const int32_t code = kMark.Tokens() - 1;
        if (!Reals(1, code))
            return;
        const auto cod = DecimalInt(t_.View(code));
        if (!cod)
            Fault(Name(key) + ": the mark code \"" + TextToUtf8(t_.View(code)) + "\" is not an integer");
        else if (jwwgaibu::ValidMarkCode(static_cast<int32_t>(*cod)) != *cod)
            Fault(Name(key) + ": mark code " + std::to_string(*cod) + " outside -7..11");
        else
            Count(TJwwCommandKind::Mark);
    } else if (Numbers(1, kPoint.Tokens(),
                       "a point (a mark: " + std::to_string(kMark.Numbers()) + " and a code)")) {
        Count(TJwwCommandKind::Point);
    }
}

void TChecker::Solid(std::u16string_view, std::u16string_view)
{
    const int32_t n = t_.Count();
    const std::string corners = std::to_string(kSolid2.Numbers()) + ", " + std::to_string(kSolid3.Numbers()) + " or "
                              + std::to_string(kSolid4.Numbers());
    if (n == kSolid3.Tokens() || n == kSolid4.Tokens() ? Numbers(1, n, "a solid")
                                                       : Numbers(1, kSolid2.Tokens(), "a solid (" + corners + ")"))
        Count(TJwwCommandKind::Solid);
}

void TChecker::RoundSolid(std::u16string_view, std::u16string_view key)
{
    const bool isC = key == kSolidC.keys;
    const int32_t tokens = isC ? kSolidC.Tokens() : kSolidE.Tokens();
    const int32_t numbers = isC ? kSolidC.Numbers() : kSolidE.Numbers();
    if (t_.Count() != tokens) {
        Fault(Key() + ": a round solid takes " + std::to_string(numbers) + " numbers and a code, not "
              + std::to_string(t_.Count() - 1) + " values");
        return;
    }
    const int32_t code = tokens - 1;
    if (!Reals(1, code))
        return;
    const auto cod = DecimalInt(t_.View(code));
    if (!cod)
        Fault(Key() + ": the code \"" + TextToUtf8(t_.View(code)) + "\" is not an integer");
    else if (isC ? !jwwgaibu::IsSolidCCode(static_cast<int32_t>(*cod)) : !jwwgaibu::IsSolidECode(static_cast<int32_t>(*cod)))
        Fault(Key() + ": code " + std::to_string(*cod) + (isC ? " is none of 100, 5, 0, -1" : " is neither 100 nor 0"));
    else
        Count(TJwwCommandKind::RoundSolid);
}

void TChecker::Ring(std::u16string_view, std::u16string_view key)
{
    const int32_t tokens = key == kSolidG.keys ? kSolidG.Tokens() : kSolidO.Tokens();
    if (Numbers(1, tokens, "a round solid with an inner radius"))
        Count(TJwwCommandKind::RoundSolid);
}

void TChecker::Font(std::u16string_view line, std::u16string_view)
{
    // The quote keeps the blanks of the name; without it the host reads
    // only the first word.
    if (!line.starts_with(keys::kFontWritten) && t_.Count() > 1)
        Fault("a font name with blanks needs the quote: " + Name(keys::kFontWritten) + " and the name");
    Attribute(line);
}

void TChecker::LayerAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    const char* what = key == keys::kGroup ? "layer group" : "layer";
    if (rest.size() != 1 || !IsHexDigit(rest[0]))
        Fault(Key() + ": the " + std::string(what) + " is one hexadecimal digit 0..F (the host reads only the first)");
    else if (OneValue())
        Attribute(line);
}

void TChecker::NumberAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    const auto v = DecimalInt(rest);
    if (!v) {
        Fault(Key() + ": \"" + TextToUtf8(rest) + "\" after " + Name(key) + " is not an integer");
        return;
    }
    if (key == keys::kLineWidth && jwwgaibu::ValidWidth(static_cast<int32_t>(*v)) != *v) {
        Fault(Key() + ": width " + std::to_string(*v) + " outside 0..30000");
        return;
    }
    const bool colour = key == keys::kColour;
    if (colour && *v == keys::kSolidColour && t_.Count() == 2) {
        const auto rgb = DecimalInt(t_.View(1));
        if (!rgb)
            Fault(Key() + ": the solid colour \"" + TextToUtf8(t_.View(1)) + "\" is not an integer");
        else if (jwwgaibu::ValidRgb(static_cast<int32_t>(*rgb)) != *rgb)
            Fault(Key() + ": solid colour " + std::to_string(*rgb) + " outside 0..16777215");
        else
            Attribute(line);
        return;
    }
    if (colour && t_.Count() == 2)
        Fault(Key() + ": only colour " + std::to_string(keys::kSolidColour) + " carries a value");
    else if (OneValue())
        Attribute(line);
}

void TChecker::TextKindAttribute(std::u16string_view line, std::u16string_view key)
{
    const auto v = DecimalInt(t_.View(0).substr(key.size()));
    if (!v || !jwwgaibu::IsTextKind(static_cast<int32_t>(*v))) {
        Fault(Key() + ": the text kind is 0..10");
        return;
    }
    if (*v != 0) {
        if (OneValue())
            Attribute(line);
        return;
    }
    if (t_.Count() != 5) {
        Fault(Key() + ": the free kind 0 takes width, height, spacing and colour");
        return;
    }
    if (!Reals(1, 4))
        return;
    if (!DecimalInt(t_.View(4))) {
        Fault(Key() + ": the colour \"" + TextToUtf8(t_.View(4)) + "\" is not an integer");
        return;
    }
    Attribute(line);
}

void TChecker::TextCodeAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    if (rest.size() != 1 || rest[0] < u'0' || rest[0] > u'8')
        Fault(Key() + ": the text code is one digit 0..8 (the host reads only the first)");
    else if (OneValue())
        Attribute(line);
}

void TChecker::NoCommand(std::u16string_view, std::u16string_view)
{
    Fault(Key() + " is no command");
}

void TChecker::End()
{
    if (expect_ == TExpect::Text)
        FaultAt(openedAt_, "the text header has no text line after it");
    else if (expect_ == TExpect::DimLine)
        FaultAt(openedAt_, Name(jwwgaibu::kDim.start) + " is not followed by the dimension's line");
    else if (expect_ == TExpect::DimHeader)
        FaultAt(openedAt_, "the dimension begun here has no " + Name(jwwgaibu::TextKey(jwwgaibu::kDim.textNo))
                               + " text after its line");
    if (inPolyline_)
        FaultAt(polylineAt_, "the polyline begun here has no " + Name(keys::kGroupEnd) + " at its end");
}

// The characters of one line of bytes in code page 932; a fault for each
// byte that is no character.
std::u16string DecodeCp932Line(std::string_view bytes, std::string& fault)
{
    std::u16string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (jwwgaibu::cp932::IsLead(b)) {
            const unsigned char trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : static_cast<unsigned char>(0);
            const char16_t c = jwwgaibu::cp932::DecodePair(b, trail);
            const bool validTrail = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
            if (!validTrail || (c == 0x30FB && !(b == 0x81 && trail == 0x45))) {
                if (fault.empty())
                    fault = "bytes that are no character of code page 932 at column " + std::to_string(i + 1);
                out += u'?';
                if (!validTrail)
                    continue;
            } else {
                out += c;
            }
            ++i;
            continue;
        }
        if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            if (fault.empty())
                fault = "a byte that is no character of code page 932 at column " + std::to_string(i + 1);
            out += u'?';
            continue;
        }
        out += jwwgaibu::cp932::DecodeSingle(b);
    }
    return out;
}

std::u16string DecodeUtf8Line(std::string_view bytes, std::string& fault)
{
    std::u16string out = Utf8ToText(bytes);
    if (TextToUtf8(out) != bytes)
        fault = "bytes that are not UTF-8";
    return out;
}

} // namespace

size_t TJwwCheckResult::Shapes() const
{
    size_t n = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const auto kind = static_cast<TJwwCommandKind>(k);
        if (kind != TJwwCommandKind::Attribute && kind != TJwwCommandKind::Comment && kind != TJwwCommandKind::Frame)
            n += kinds[k];
    }
    return n;
}

const char* CommandKindName(TJwwCommandKind k, size_t n)
{
    constexpr std::array<std::array<const char*, 2>, kJwwCommandKinds> names = {{
        {"line", "lines"}, {"polyline", "polylines"}, {"circle", "circles"}, {"arc", "arcs"},
        {"text", "texts"}, {"dimension", "dimensions"}, {"point", "points"}, {"mark", "marks"},
        {"solid", "solids"}, {"round solid", "round solids"}, {"attribute line", "attribute lines"},
        {"comment", "comments"}, {"frame line", "frame lines"},
    }};
    return names[static_cast<size_t>(k)][n == 1 ? 0 : 1];
}

TJwwCheckResult CheckCommandBytes(std::string_view bytes)
{
    TJwwCheckResult r;
    r.read = true;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        r.encoding = TJwwCheckEncoding::Utf16;
        r.faults.push_back({0, "UTF-16: a command file is code page 932, or UTF-8 with a byte-order mark"});
        return r;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        r.encoding = TJwwCheckEncoding::Utf8Bom;
        bytes.remove_prefix(3);
    }
    if (bytes.empty()) {
        r.faults.push_back({0, "the file is empty (with no commands a tool writes " + Name(keys::kQuit) + ")"});
        return r;
    }
    TChecker checker(r);
    size_t no = 0;
    while (!bytes.empty()) {
        ++no;
        size_t end = bytes.find('\n');
        std::string_view raw = bytes.substr(0, end);
        std::string fault;
        if (end == std::string_view::npos) {
            fault = "the last line has no CR LF after it";
            bytes = {};
        } else {
            bytes.remove_prefix(end + 1);
            if (raw.ends_with('\r'))
                raw.remove_suffix(1);
            else
                fault = "the line ends in LF alone, not CR LF";
        }
        if (raw.find('\r') != std::string_view::npos)
            fault = "a CR alone inside the line (the host ends a line there)";
        std::string decodeFault;
        const std::u16string line = r.encoding == TJwwCheckEncoding::Utf8Bom ? DecodeUtf8Line(raw, decodeFault)
                                                                           : DecodeCp932Line(raw, decodeFault);
        if (!fault.empty())
            r.faults.push_back({no, fault});
        if (!decodeFault.empty())
            r.faults.push_back({no, decodeFault});
        r.text.push_back(TextToUtf8(line));
        checker.Line(no, line);
    }
    checker.End();
    if (r.hq && no > 1) {
        // Commands after it, or hq after commands (a fault of its own line).
        if (r.text.front() == Name(keys::kQuit))
            r.faults.push_back({1, Name(keys::kQuit) + " stands alone, as the whole file"});
        r.hq = false;
    }
    std::stable_sort(r.faults.begin(), r.faults.end(),
                     [](const TJwwCheckFault& a, const TJwwCheckFault& b) { return a.line < b.line; });
    return r;
}

TJwwCheckResult CheckCommandFile(const std::filesystem::path& path)
{
    jwwgaibu::platform::FileReader file(PathToText(path));
    std::string bytes;
    if (file.IsOpen()) {
        std::array<char, 65536> buffer{};
        for (;;) {
            const int64_t n = file.Read(buffer.data(), buffer.size());
            if (n <= 0) {
                if (n < 0)
                    break;
                return CheckCommandBytes(bytes);
            }
            bytes.append(buffer.data(), static_cast<size_t>(n));
        }
    }
    TJwwCheckResult r;
    r.faults.push_back({0, std::string("cannot be read: ") + FileErrorText(file.Error())});
    return r;
}

std::string CheckSummary(const TJwwCheckResult& r)
{
    if (r.hq)
        return Name(keys::kQuit) + ": accepted, nothing to draw";
    size_t commands = 0;
    std::string kinds;
    for (size_t k = 0; k < r.kinds.size(); ++k) {
        if (r.kinds[k] == 0)
            continue;
        commands += r.kinds[k];
        const auto kind = static_cast<TJwwCommandKind>(k);
        if (kind == TJwwCommandKind::Attribute)
            continue;
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(r.kinds[k]) + " " + CommandKindName(kind, r.kinds[k]);
    }
    std::string s = std::to_string(commands) + (commands == 1 ? " command" : " commands");
    if (!kinds.empty())
        s += ": " + kinds;
    const size_t attributes = r.kinds[static_cast<size_t>(TJwwCommandKind::Attribute)];
    if (attributes > 0) {
        s += "; " + std::to_string(attributes) + " " + CommandKindName(TJwwCommandKind::Attribute, attributes) + " (";
        // A long file sets hundreds: the first few say enough.
        constexpr size_t kShown = 16;
        for (size_t i = 0; i < r.attributes.size() && i < kShown; ++i)
            s += (i ? " " : "") + r.attributes[i];
        if (r.attributes.size() > kShown)
            s += " and " + std::to_string(r.attributes.size() - kShown) + " more";
        s += ")";
    }
    const size_t shapes = r.Shapes();
    s += "; " + std::to_string(shapes) + (shapes == 1 ? " shape" : " shapes");
    return s;
}
