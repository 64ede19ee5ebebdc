// The rules of a command file's lines, by key: what the library's commands
// write passes its rule; anything else the host would misread, skip, or
// read as its own records is a fault.
#include "host/CommandRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "exchange/EntityKinds.h"
#include "exchange/FormatRules.h"
#include "exchange/KeyMatch.h"
#include "exchange/RecordKeys.h"
#include "JwwTool.h"
#include "text/NumberText.h"

namespace jwwgaibu {

namespace {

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
    if (ParseFloat(s) != 0.0)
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

// A token of the file as a fault quotes it: escaped and cut short.
std::string Shown(std::u16string_view token)
{
    return JwwShownText(TextToUtf8(token.substr(0, 4 * kShownChars)));
}

using TRule = void (TCommandChecker::*)(std::u16string_view line, std::u16string_view key);

struct TCheckRow {
    std::u16string_view keys; // alternatives separated by '|'
    TKeyTest test;
    bool endsPolyline;        // the host ends an open polyline at such a line
    TRule rule;
};

using C = TCommandChecker;
using enum TKeyTest;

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
    {kBlock.keys,                      Equal,    true,            &C::HostRecord},  // only the host's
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

static_assert(kBlock.writeBack == TWriteBack::HostOnly, "no command writes a block");
// The kinds that share a key are told apart by their count of tokens.
static_assert(kCircle.keys == kArc.keys && kPoint.keys == kMark.keys);
static_assert(kSolid2.keys == kSolid3.keys && kSolid2.keys == kSolid4.keys);

} // namespace

void TCommandChecker::Attribute(std::u16string_view line)
{
    Count(TJwwCommandKind::Attribute);
    std::string a = TextToUtf8(line);
    if (every_ != nullptr) {
        if (seen_.insert(a).second) {
            ++s_.distinctAttributes;
            if (s_.attributes.size() < kJwwSummaryAttributes)
                s_.attributes.push_back(a);
            every_->push_back(std::move(a));
        }
        return;
    }
    // Bounded: the first few by their text, the rest counted by a hash of
    // theirs while the count is exact.
    if (s_.attributes.size() < kJwwSummaryAttributes) {
        if (seen_.insert(a).second) {
            ++s_.distinctAttributes;
            s_.attributes.push_back(std::move(a));
        }
        return;
    }
    if (seen_.contains(a) || s_.distinctAttributes >= kJwwDistinctAttributesCounted)
        return;
    if (hashes_.insert(std::hash<std::string>{}(a)).second)
        ++s_.distinctAttributes;
}

std::string TCommandChecker::Key() const
{
    return "\"" + Shown(t_.View(0)) + "\"";
}

bool TCommandChecker::OneValue()
{
    if (t_.Count() == 2 && t_.View(1).empty())
        Fault(Key() + ": a trailing blank (the host then counts one more token)");
    else if (t_.Count() != 1)
        Fault(Key() + " takes no value after it");
    return t_.Count() == 1;
}

bool TCommandChecker::Numbers(int32_t first, int32_t count, const std::string& what)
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

bool TCommandChecker::Reals(int32_t first, int32_t last)
{
    for (int32_t i = first; i < last; ++i)
        if (!IsReal(t_.View(i))) {
            Fault(Key() + ": \"" + Shown(t_.View(i)) + "\" is not a number (the host reads it as 0)");
            return false;
        }
    return true;
}

bool TCommandChecker::IsSegment() const
{
    if (t_.Count() != kLine.Tokens())
        return false;
    for (int32_t i = 0; i < t_.Count(); ++i)
        if (!IsReal(t_.View(i)))
            return false;
    return true;
}

void TCommandChecker::BreakPolyline()
{
    if (!inPolyline_)
        return;
    Fault(Key() + " inside the polyline begun at line " + std::to_string(polylineAt_)
          + ": the host ends the polyline here, before its " + Name(keys::kGroupEnd));
    inPolyline_ = false;
    brokenPolyline_ = true;
}

void TCommandChecker::Line(size_t no, std::u16string_view line)
{
    no_ = no;
    s_.lines = no;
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
    for (size_t k = 0; k < line.size(); ++k)
        if (const char16_t c = line[k]; c < 0x20 && c != u'\t' && !line.starts_with(keys::kComment)) {
            Fault("a control character " + JwwShownText(std::string(1, static_cast<char>(c))) + " at column "
                  + std::to_string(k + 1) + " (the host drops it)");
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
        FaultAt(openedAt_, Name(kDim.start) + " is not followed by the dimension's line");
    } else if (expect_ == TExpect::DimHeader) {
        expect_ = TExpect::Command;
        if (t_.View(0) == TextKey(kDim.textNo)) {
            TextHeader(line, true);
            return;
        }
        FaultAt(openedAt_, "the dimension begun here has no " + Name(TextKey(kDim.textNo))
                               + " text after its line");
    }
    Command(line);
}

void TCommandChecker::Command(std::u16string_view line)
{
    // A comment is known by its line, whatever its tokens.
    if (line.starts_with(keys::kComment)) {
        BreakPolyline();
        Count(TJwwCommandKind::Comment);
        return;
    }
    const std::u16string_view t0 = t_.View(0);
    for (const TCheckRow& row : kRules) {
        const int32_t alt = MatchKey(row.test, row.keys, t0);
        if (alt < 0)
            continue;
        if (row.endsPolyline)
            BreakPolyline();
        (this->*row.rule)(line, keys::Alternative(row.keys, static_cast<size_t>(alt)));
        return;
    }
}

void TCommandChecker::TextHeader(std::u16string_view line, bool dimension)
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

void TCommandChecker::HostRecord(std::u16string_view, std::u16string_view)
{
    Fault(Key() + " is a record of the host's file, not a command");
}

void TCommandChecker::HostRecordKey(std::u16string_view, std::u16string_view key)
{
    Fault("\"" + Name(key) + "\" is a record of the host's file, not a command");
}

void TCommandChecker::Quit(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1 || no_ != 1)
        Fault(Name(key) + " stands alone, as the whole file");
    s_.hq = true;
}

void TCommandChecker::Segment(std::u16string_view, std::u16string_view)
{
    const int32_t n = kLine.Tokens();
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

void TCommandChecker::PolylineEnd(std::u16string_view, std::u16string_view key)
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

void TCommandChecker::Mark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Key() + " takes no value");
    Attribute(key);
}

void TCommandChecker::Text(std::u16string_view line, std::u16string_view)
{
    TextHeader(line, false);
}

void TCommandChecker::PolylineStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " stands alone on its line");
    inPolyline_ = true;
    brokenPolyline_ = false;
    polylineAt_ = no_;
}

void TCommandChecker::DimensionStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " stands alone on its line");
    expect_ = TExpect::DimLine;
    openedAt_ = no_;
}

void TCommandChecker::Zusun(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(Name(key) + " takes no value");
    Count(TJwwCommandKind::Frame);
}

void TCommandChecker::Area(std::u16string_view, std::u16string_view)
{
    if (Numbers(1, 5, "the area"))
        Count(TJwwCommandKind::Frame);
}

void TCommandChecker::CircleOrArc(std::u16string_view, std::u16string_view)
{
    if (t_.Count() == kArc.Tokens()) {
        if (Numbers(1, kArc.Tokens(), "an arc"))
            Count(TJwwCommandKind::Arc);
    } else if (Numbers(1, kCircle.Tokens(), "a circle (an arc: " + std::to_string(kArc.Numbers()) + ")")) {
        Count(TJwwCommandKind::Circle);
    }
}

void TCommandChecker::PointOrMark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() == kMark.Tokens()) {
        const int32_t code = kMark.Tokens() - 1;
        if (!Reals(1, code))
            return;
        const auto cod = DecimalInt(t_.View(code));
        if (!cod)
            Fault(Name(key) + ": the mark code \"" + Shown(t_.View(code)) + "\" is not an integer");
        else if (ValidMarkCode(static_cast<int32_t>(*cod)) != *cod)
            Fault(Name(key) + ": mark code " + std::to_string(*cod) + " outside -7..11");
        else
            Count(TJwwCommandKind::Mark);
    } else if (Numbers(1, kPoint.Tokens(),
                       "a point (a mark: " + std::to_string(kMark.Numbers()) + " and a code)")) {
        Count(TJwwCommandKind::Point);
    }
}

void TCommandChecker::Solid(std::u16string_view, std::u16string_view)
{
    const int32_t n = t_.Count();
    const std::string corners = std::to_string(kSolid2.Numbers()) + ", " + std::to_string(kSolid3.Numbers()) + " or "
                              + std::to_string(kSolid4.Numbers());
    if (n == kSolid3.Tokens() || n == kSolid4.Tokens() ? Numbers(1, n, "a solid")
                                                       : Numbers(1, kSolid2.Tokens(), "a solid (" + corners + ")"))
        Count(TJwwCommandKind::Solid);
}

void TCommandChecker::RoundSolid(std::u16string_view, std::u16string_view key)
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
        Fault(Key() + ": the code \"" + Shown(t_.View(code)) + "\" is not an integer");
    else if (isC ? !IsSolidCCode(static_cast<int32_t>(*cod)) : !IsSolidECode(static_cast<int32_t>(*cod)))
        Fault(Key() + ": code " + std::to_string(*cod) + (isC ? " is none of 100, 5, 0, -1" : " is neither 100 nor 0"));
    else
        Count(TJwwCommandKind::RoundSolid);
}

void TCommandChecker::Ring(std::u16string_view, std::u16string_view key)
{
    const int32_t tokens = key == kSolidG.keys ? kSolidG.Tokens() : kSolidO.Tokens();
    if (Numbers(1, tokens, "a round solid with an inner radius"))
        Count(TJwwCommandKind::RoundSolid);
}

void TCommandChecker::Font(std::u16string_view line, std::u16string_view)
{
    // The quote keeps the blanks of the name; without it the host reads
    // only the first word.
    if (!line.starts_with(keys::kFontWritten) && t_.Count() > 1)
        Fault("a font name with blanks needs the quote: " + Name(keys::kFontWritten) + " and the name");
    Attribute(line);
}

void TCommandChecker::LayerAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    const char* what = key == keys::kGroup ? "layer group" : "layer";
    if (rest.size() != 1 || !IsHexDigit(rest[0]))
        Fault(Key() + ": the " + std::string(what) + " is one hexadecimal digit 0..F (the host reads only the first)");
    else if (OneValue())
        Attribute(line);
}

void TCommandChecker::NumberAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    const auto v = DecimalInt(rest);
    if (!v) {
        Fault(Key() + ": \"" + Shown(rest) + "\" after " + Name(key) + " is not an integer");
        return;
    }
    if (key == keys::kLineWidth && ValidWidth(static_cast<int32_t>(*v)) != *v) {
        Fault(Key() + ": width " + std::to_string(*v) + " outside 0..30000");
        return;
    }
    const bool colour = key == keys::kColour;
    if (colour && *v == keys::kSolidColour && t_.Count() == 2) {
        const auto rgb = DecimalInt(t_.View(1));
        if (!rgb)
            Fault(Key() + ": the solid colour \"" + Shown(t_.View(1)) + "\" is not an integer");
        else if (ValidRgb(static_cast<int32_t>(*rgb)) != *rgb)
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

void TCommandChecker::TextKindAttribute(std::u16string_view line, std::u16string_view key)
{
    const auto v = DecimalInt(t_.View(0).substr(key.size()));
    if (!v || !IsTextKind(static_cast<int32_t>(*v))) {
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
        Fault(Key() + ": the colour \"" + Shown(t_.View(4)) + "\" is not an integer");
        return;
    }
    Attribute(line);
}

void TCommandChecker::TextCodeAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    if (rest.size() != 1 || rest[0] < u'0' || rest[0] > u'8')
        Fault(Key() + ": the text code is one digit 0..8 (the host reads only the first)");
    else if (OneValue())
        Attribute(line);
}

void TCommandChecker::NoCommand(std::u16string_view, std::u16string_view)
{
    Fault(Key() + " is no command");
}

bool TCommandChecker::FreeText(std::u16string_view line) const
{
    return expect_ == TExpect::Text || line.starts_with(keys::kComment);
}

void TCommandChecker::End()
{
    if (expect_ == TExpect::Text)
        FaultAt(openedAt_, "the text header has no text line after it");
    else if (expect_ == TExpect::DimLine)
        FaultAt(openedAt_, Name(kDim.start) + " is not followed by the dimension's line");
    else if (expect_ == TExpect::DimHeader)
        FaultAt(openedAt_, "the dimension begun here has no " + Name(TextKey(kDim.textNo))
                               + " text after its line");
    if (inPolyline_)
        FaultAt(polylineAt_, "the polyline begun here has no " + Name(keys::kGroupEnd) + " at its end");
}

} // namespace jwwgaibu
