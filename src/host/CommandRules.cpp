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
#include "host/CheckMessages.h"
#include "JwwTool.h"
#include "text/NumberText.h"

namespace jwwgaibu {

namespace m = messages;

namespace {

// ASCII digits only. A full-width digit, common in Japanese text, is no digit here, so a number
// written with one is a fault.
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
    // i is a cursor that each part of the number moves forward. A part that is absent leaves it
    // where it is, and the string passes only if the cursor ends up at its end.
    size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    // One digit on either side of the full stop is enough: "5." and ".5" pass, while ".", "+" and
    // the empty string do not.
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
        // An exponent sign without digits is refused, so "1E" and "1E+" fail.
        if (i == exponent)
            return false;
    }
    // Anything left over makes the token no number, as in "12abc" or "1,5".
    if (i != s.size())
        return false;
    // The reader's own conversion: beyond the range of a double it reads 0,
    // which only a mantissa of zeros may give.
    if (ParseFloat(s) != 0.0)
        return true;
    // Without an exponent find_first_of gives npos, and substr then takes the whole string.
    // "0E999" has the mantissa "0" and passes; "1E999" has the mantissa "1", so its 0 comes from
    // the overflow and it fails.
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
    // Refuses an empty string and a lone sign. The limit of 11 digits keeps the sum below far
    // inside 64 bits, so the loop cannot overflow; it counts leading zeros as well.
    if (i == s.size() || s.size() - i > 11)
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            return std::nullopt;
        v = v * 10 + (s[i] - u'0');
    }
    v = negative ? -v : v;
    // The range is tested after the sign is applied, so -2147483648 passes and 2147483648 does
    // not. Callers rely on this when they cast the result to int32_t.
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return v;
}

bool IsBlankText(std::u16string_view s)
{
    // 0x3000 is the ideographic space, the full-width blank of Japanese text. An empty string
    // counts as blank too.
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; });
}

// A key as a fault names it.
std::string Name(std::u16string_view key)
{
    // For keys out of the program's own tables, which need neither escaping nor cutting. Tokens
    // that come from the file go through Shown.
    return TextToUtf8(key);
}

// A token of the file as a fault quotes it: escaped and cut short.
std::string Shown(std::u16string_view token)
{
    // The token is cut once before the conversion, so that a token as long as its line is not
    // converted whole just to show its beginning.
    return JwwShownText(TextToUtf8(token.substr(0, 4 * kShownChars)));
}

using TRule = void (TCommandChecker::*)(std::u16string_view line, std::u16string_view key);

// One row of the table that Command walks from the top. A row with several keys shares one rule,
// and the rule is told which of them matched, so that it can tell them apart.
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

// The kBlock row sends such a line to HostRecord as a fault. If blocks ever become something a
// command may write, the build stops here until that row gets a rule of its own.
static_assert(kBlock.writeBack == TWriteBack::HostOnly, "no command writes a block");
// The kinds that share a key are told apart by their count of tokens.
static_assert(kCircle.keys == kArc.keys && kPoint.keys == kMark.keys);
// The table has a row for kSolid2.keys only, and Solid sorts out the three forms by their count.
// With a different key, the other two would miss that row.
static_assert(kSolid2.keys == kSolid3.keys && kSolid2.keys == kSolid4.keys);

} // namespace

// Counts the line, then notes whether its text is new. With every_ set, each distinct text is kept
// in full; without it, memory stays bounded however many attribute lines the file has. In both
// cases s_.attributes holds the first few distinct texts, in file order.
void TCommandChecker::Attribute(std::u16string_view line)
{
    // Comes before the test for repeats, so the same colour set three times gives three attribute
    // lines but one distinct attribute.
    Count(TJwwCommandKind::Attribute);
    std::string a = TextToUtf8(line);
    if (every_ != nullptr) {
        // insert takes a copy, so a can still be copied into the summary and moved into every_
        // afterwards. The move has to stay last.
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
    // The first few texts are in seen_ but not in hashes_, so without the first test a repeat of
    // one would be counted again. The second test keeps hashes_ from growing once the count has
    // reached its limit.
    if (seen_.contains(a) || s_.distinctAttributes >= kJwwDistinctAttributesCounted)
        return;
    if (hashes_.insert(std::hash<std::string>{}(a)).second)
        ++s_.distinctAttributes;
}

std::string TCommandChecker::Key() const
{
    // The whole first token, with any value joined to the key, where Name gives the key alone. It
    // needs a split line with at least one token, which Line ensures by returning early when there
    // is none.
    return "\"" + Shown(t_.View(0)) + "\"";
}

// For keys with their value joined on, where the line must be a single token. It reports the fault
// itself, and callers record the attribute only when it returns true.
bool TCommandChecker::OneValue()
{
    if (t_.Count() == 2 && t_.View(1).empty())
        Fault(m::kTrailingBlank, {Key()});
    else if (t_.Count() != 1)
        Fault(m::kNoValueAfter, {Key()});
    return t_.Count() == 1;
}

// count is the number of tokens wanted in all, those before first included, so the numbers
// expected are count - first. Reports the fault itself; callers count the shape only on true.
bool TCommandChecker::Numbers(int32_t first, int32_t count, const TJwwMessage& what,
                              std::initializer_list<std::string_view> whatArgs)
{
    if (t_.Count() != count) {
        // A blank at the end of the line gives one extra, empty token. It gets its own message, as
        // "takes 4 numbers, not 5" would puzzle whoever sees four.
        if (t_.Count() == count + 1 && t_.View(count).empty())
            Fault(m::kBlankAfterNumbers, {Key()});
        else
            Fault(m::kNumberCount,
                  {Key(), Text(what, whatArgs), std::to_string(count - first),
                   std::to_string(std::max(t_.Count() - first, 0))});
        return false;
    }
    return Reals(first, count);
}

// Checks the tokens from first up to but not including last. Callers settle the count of tokens
// beforehand, so that each index exists.
bool TCommandChecker::Reals(int32_t first, int32_t last)
{
    for (int32_t i = first; i < last; ++i)
        if (!IsReal(t_.View(i))) {
            Fault(m::kNotANumber, {Key(), Shown(t_.View(i))});
            return false;
        }
    return true;
}

// Reports nothing, unlike Numbers, because Line also uses it just to ask whether a dimension's
// line has come; a no there leads to a different fault.
bool TCommandChecker::IsSegment() const
{
    if (t_.Count() != kLine.Tokens())
        return false;
    for (int32_t i = 0; i < t_.Count(); ++i)
        if (!IsReal(t_.View(i)))
            return false;
    return true;
}

// Called before the rule of a line that ends a polyline. The broken polyline is not counted as a
// shape, and brokenPolyline_ lets PolylineEnd accept the end key that still follows without a
// second fault.
void TCommandChecker::BreakPolyline()
{
    if (!inPolyline_)
        return;
    Fault(m::kPolylineBroken, {Key(), std::to_string(polylineAt_), Name(keys::kGroupEnd)});
    inPolyline_ = false;
    brokenPolyline_ = true;
}

// Takes the lines in file order, numbered from 1, which Quit relies on. An awaited text is dealt
// with first, then empty lines, control characters and the parts of a dimension; what remains goes
// to Command.
void TCommandChecker::Line(size_t no, std::u16string_view line)
{
    no_ = no;
    s_.lines = no;
    // Has to come before the other tests: a text may be empty, look like a command or begin like a
    // comment, and none of that makes it one.
    if (expect_ == TExpect::Text) {
        // The text itself, whatever it holds.
        expect_ = TExpect::Command;
        if (line.empty() || IsBlankText(line))
            Fault(m::kBlankText, {std::to_string(openedAt_)});
        return;
    }
    // expect_ stays as it is, so an empty line inside a dimension is a fault of its own but does
    // not break the dimension off.
    if (line.empty()) {
        Fault(m::kEmptyLine);
        return;
    }
    // Comments are left out, and so are tabs. The search ends at the first hit, but the line
    // itself is still checked as a command afterwards.
    for (size_t k = 0; k < line.size(); ++k)
        if (const char16_t c = line[k]; c < 0x20 && c != u'\t' && !line.starts_with(keys::kComment)) {
            Fault(m::kControlCharacter,
                  {JwwShownText(std::string(1, static_cast<char>(c))), std::to_string(k + 1)});
            break;
        }
    t_.Split(line);
    if (t_.Count() == 0) {
        Fault(m::kOnlyBlanks);
        return;
    }
    // A dimension runs through the states DimLine, DimHeader and Text. expect_ goes back to
    // Command first, so that a line that does not fit leaves the dimension and is judged as an
    // ordinary command below.
    if (expect_ == TExpect::DimLine) {
        expect_ = TExpect::Command;
        if (IsSegment()) {
            // The dimension's line is not counted as a line; the whole dimension is counted once,
            // at its text header.
            expect_ = TExpect::DimHeader;
            return;
        }
        FaultAt(openedAt_, m::kDimensionNoLine, {Name(kDim.start)});
    } else if (expect_ == TExpect::DimHeader) {
        expect_ = TExpect::Command;
        if (t_.View(0) == TextKey(kDim.textNo)) {
            TextHeader(line, true);
            return;
        }
        // No return follows: the fault goes to the dimension's first line, and the present line
        // may still be a good command, so it goes on to Command.
        FaultAt(openedAt_, m::kDimensionNoText, {Name(TextKey(kDim.textNo))});
    }
    Command(line);
}

void TCommandChecker::Command(std::u16string_view line)
{
    // A comment is known by its line, whatever its tokens.
    if (line.starts_with(keys::kComment)) {
        // Comments never reach the table, so its column for ending a polyline does not cover them
        // and the break is made here.
        BreakPolyline();
        Count(TJwwCommandKind::Comment);
        return;
    }
    const std::u16string_view t0 = t_.View(0);
    for (const TCheckRow& row : kRules) {
        // A negative result means no match; otherwise it is the place of the matching key among
        // the row's alternatives, from which the rule gets its key.
        const int32_t alt = MatchKey(row.test, row.keys, t0);
        if (alt < 0)
            continue;
        // Must come before the rule. When a polyline starts inside another, the fault needs the
        // first one's line number, which PolylineStart then overwrites.
        if (row.endsPolyline)
            BreakPolyline();
        (this->*row.rule)(line, keys::Alternative(row.keys, static_cast<size_t>(alt)));
        return;
    }
}

// Serves plain texts and the text of a dimension, which differ only in what they are counted as. A
// faulty header is counted as well, whereas circles and solids are counted only when they pass.
void TCommandChecker::TextHeader(std::u16string_view line, bool dimension)
{
    const int32_t tokens = kText.Tokens();
    // The quote is looked for in the line and not in the tokens: in a good header the last token
    // is empty, but a mere trailing blank gives an empty token too.
    const bool quoted = t_.Count() == tokens && t_.View(tokens - 1).empty() && line.ends_with(u" \"");
    // The text already stands on this line, so expect_ is left alone and the next line is judged
    // as a command.
    if (t_.Count() >= tokens && !t_.View(t_.Count() - 1).empty() && line.find(u'"') != std::u16string_view::npos) {
        Fault(m::kTextOnItsLine, {Key()});
        Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
        return;
    }
    if (!quoted) {
        Fault(m::kTextHeader, {Key(), std::to_string(kText.Numbers())});
    } else {
        // Leaves out the key at 0 and the empty last token, which stands for the quote.
        Reals(1, tokens - 1);
    }
    // The host takes the next line as the text either way.
    if (line.ends_with(u'"')) {
        expect_ = TExpect::Text;
        // In a dimension this moves from the start line to the header, so a blank or missing text
        // is reported with the header's line.
        openedAt_ = no_;
    }
    Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
}

// ---- The rules -------------------------------------------------------------------

void TCommandChecker::HostRecord(std::u16string_view, std::u16string_view)
{
    Fault(m::kNotACommandRecord, {Key()});
}

void TCommandChecker::HostRecordKey(std::u16string_view, std::u16string_view key)
{
    // These rows match a key with more joined to it or around it, so the fault names the key alone
    // and leaves out the file's own value.
    Fault(m::kNotACommandRecord, {"\"" + Name(key) + "\""});
}

void TCommandChecker::Quit(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1 || no_ != 1)
        Fault(m::kQuitAlone, {Name(key)});
    // Set even after a fault, so the summary shows that the key was met, not that it was well
    // placed.
    s_.hq = true;
}

void TCommandChecker::Segment(std::u16string_view, std::u16string_view)
{
    const int32_t n = kLine.Tokens();
    // The branches below only find out why the line failed. In the last one the count is right, so
    // some token is no number, and Reals finds and reports it.
    if (!IsSegment()) {
        if (t_.Count() == n + 1 && t_.View(n).empty())
            Fault(m::kSegmentBlank);
        else if (t_.Count() != n)
            Fault(m::kSegmentCount, {std::to_string(n), std::to_string(t_.Count())});
        else
            Reals(0, n);
        return;
    }
    // The segments of a polyline are not counted one by one. A start, three segments and an end
    // give one polyline and no lines.
    if (!inPolyline_)
        Count(TJwwCommandKind::Line);
}

void TCommandChecker::PolylineEnd(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(m::kStandsAlone, {Name(key)});
    // An open polyline is complete and counted; one already broken passes in silence; otherwise
    // there was none to end. Both flags are cleared after that, so a second end key is a fault.
    if (inPolyline_)
        Count(TJwwCommandKind::Polyline);
    else if (!brokenPolyline_)
        Fault(m::kNoPolylineToEnd, {Name(key)});
    inPolyline_ = false;
    brokenPolyline_ = false;
}

void TCommandChecker::Mark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(m::kNoValue, {Key()});
    // Records the key and not the line, so that values wrongly put after it do not make one mark
    // look like several distinct attributes.
    Attribute(key);
}

void TCommandChecker::Text(std::u16string_view line, std::u16string_view)
{
    TextHeader(line, false);
}

void TCommandChecker::PolylineStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(m::kStandsAlone, {Name(key)});
    inPolyline_ = true;
    // Forgets an earlier broken polyline, possibly broken by this very line, so that the next end
    // key belongs to the new one.
    brokenPolyline_ = false;
    polylineAt_ = no_;
}

void TCommandChecker::DimensionStart(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(m::kStandsAlone, {Name(key)});
    // The next two steps are handled in Line before the table is consulted; the dimension is
    // counted in TextHeader.
    expect_ = TExpect::DimLine;
    openedAt_ = no_;
}

void TCommandChecker::Zusun(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() != 1)
        Fault(m::kNoValue, {Name(key)});
    Count(TJwwCommandKind::Frame);
}

void TCommandChecker::Area(std::u16string_view, std::u16string_view)
{
    if (Numbers(1, 5, m::kTheArea))
        Count(TJwwCommandKind::Frame);
}

void TCommandChecker::CircleOrArc(std::u16string_view, std::u16string_view)
{
    // Only the exact count of an arc makes an arc. Any other count is checked, and if need be
    // reported, as a circle.
    if (t_.Count() == kArc.Tokens()) {
        if (Numbers(1, kArc.Tokens(), m::kAnArc))
            Count(TJwwCommandKind::Arc);
    } else if (Numbers(1, kCircle.Tokens(), m::kACircle, {std::to_string(kArc.Numbers())})) {
        Count(TJwwCommandKind::Circle);
    }
}

void TCommandChecker::PointOrMark(std::u16string_view, std::u16string_view key)
{
    if (t_.Count() == kMark.Tokens()) {
        // The code is the last token. The tokens before it may be any real numbers, but the code
        // must be an integer, hence two separate checks.
        const int32_t code = kMark.Tokens() - 1;
        if (!Reals(1, code))
            return;
        const auto cod = DecimalInt(t_.View(code));
        if (!cod)
            Fault(m::kMarkCodeNotInteger, {Name(key), Shown(t_.View(code))});
        else if (ValidMarkCode(static_cast<int32_t>(*cod)) != *cod)
            Fault(m::kMarkCodeRange, {Name(key), std::to_string(*cod)});
        else
            Count(TJwwCommandKind::Mark);
    } else if (Numbers(1, kPoint.Tokens(), m::kAPoint, {std::to_string(kMark.Numbers())})) {
        Count(TJwwCommandKind::Point);
    }
}

void TCommandChecker::Solid(std::u16string_view, std::u16string_view)
{
    const int32_t n = t_.Count();
    // A count that fits three or four corners is taken as it is. Any other is measured against
    // kSolid2, and the fault then lists all three counts.
    if (n == kSolid3.Tokens() || n == kSolid4.Tokens()
            ? Numbers(1, n, m::kASolid)
            : Numbers(1, kSolid2.Tokens(), m::kASolidCorners,
                      {std::to_string(kSolid2.Numbers()), std::to_string(kSolid3.Numbers()),
                       std::to_string(kSolid4.Numbers())}))
        Count(TJwwCommandKind::Solid);
}

void TCommandChecker::RoundSolid(std::u16string_view, std::u16string_view key)
{
    // One rule for two keys, which differ in their counts and in the codes allowed. The comparison
    // works as long as kSolidC.keys holds a single key without alternatives.
    const bool isC = key == kSolidC.keys;
    const int32_t tokens = isC ? kSolidC.Tokens() : kSolidE.Tokens();
    const int32_t numbers = isC ? kSolidC.Numbers() : kSolidE.Numbers();
    if (t_.Count() != tokens) {
        Fault(m::kRoundSolidCount, {Key(), std::to_string(numbers), std::to_string(t_.Count() - 1)});
        return;
    }
    const int32_t code = tokens - 1;
    if (!Reals(1, code))
        return;
    const auto cod = DecimalInt(t_.View(code));
    if (!cod)
        Fault(m::kCodeNotInteger, {Key(), Shown(t_.View(code))});
    else if (isC ? !IsSolidCCode(static_cast<int32_t>(*cod)) : !IsSolidECode(static_cast<int32_t>(*cod)))
        Fault(isC ? m::kSolidCCode : m::kSolidECode, {Key(), std::to_string(*cod)});
    else
        Count(TJwwCommandKind::RoundSolid);
}

void TCommandChecker::Ring(std::u16string_view, std::u16string_view key)
{
    // Takes the count from the key that matched, so the rows of kSolidO and kSolidG can share this
    // rule; both are counted as round solids.
    const int32_t tokens = key == kSolidG.keys ? kSolidG.Tokens() : kSolidO.Tokens();
    if (Numbers(1, tokens, m::kARing))
        Count(TJwwCommandKind::RoundSolid);
}

void TCommandChecker::Font(std::u16string_view line, std::u16string_view)
{
    // The quote keeps the blanks of the name; without it the host reads
    // only the first word.
    if (!line.starts_with(keys::kFontWritten) && t_.Count() > 1)
        Fault(m::kFontQuote, {Name(keys::kFontWritten)});
    // Recorded with the whole line, since the name may contain blanks, and recorded even after the
    // fault above.
    Attribute(line);
}

void TCommandChecker::LayerAttribute(std::u16string_view line, std::u16string_view key)
{
    // The row matched by prefix, so token 0 begins with the key and substr cannot run past its
    // end. An empty rest means that the digit is missing.
    const std::u16string_view rest = t_.View(0).substr(key.size());
    if (rest.size() != 1 || !IsHexDigit(rest[0]))
        Fault(key == keys::kGroup ? m::kGroupDigit : m::kLayerDigit, {Key()});
    else if (OneValue())
        Attribute(line);
}

void TCommandChecker::NumberAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    const auto v = DecimalInt(rest);
    if (!v) {
        Fault(m::kNotAnInteger, {Key(), Shown(rest), Name(key)});
        return;
    }
    // The width is in range if ValidWidth gives it back unchanged. The cast loses nothing, because
    // DecimalInt has already held the value to 32 bits.
    if (key == keys::kLineWidth && ValidWidth(static_cast<int32_t>(*v)) != *v) {
        Fault(m::kWidthRange, {Key(), std::to_string(*v)});
        return;
    }
    const bool colour = key == keys::kColour;
    // The solid colour is the one number that may have a second token, its colour value. Without
    // that token it goes on to OneValue like the others.
    if (colour && *v == keys::kSolidColour && t_.Count() == 2) {
        const auto rgb = DecimalInt(t_.View(1));
        if (!rgb)
            Fault(m::kSolidColourNotInteger, {Key(), Shown(t_.View(1))});
        else if (ValidRgb(static_cast<int32_t>(*rgb)) != *rgb)
            Fault(m::kSolidColourRange, {Key(), std::to_string(*rgb)});
        else
            Attribute(line);
        return;
    }
    // One extra token after another colour gets the message that names the solid colour; longer
    // lines get the general one from OneValue.
    if (colour && t_.Count() == 2)
        Fault(m::kOnlySolidColourValue, {Key(), std::to_string(keys::kSolidColour)});
    else if (OneValue())
        Attribute(line);
}

void TCommandChecker::TextKindAttribute(std::u16string_view line, std::u16string_view key)
{
    const auto v = DecimalInt(t_.View(0).substr(key.size()));
    if (!v || !IsTextKind(static_cast<int32_t>(*v))) {
        Fault(m::kTextKindRange, {Key()});
        return;
    }
    if (*v != 0) {
        if (OneValue())
            Attribute(line);
        return;
    }
    if (t_.Count() != 5) {
        Fault(m::kFreeTextKind, {Key()});
        return;
    }
    // Tokens 1 to 3 are width, height and spacing, which may be fractions. Token 4, the colour,
    // has to be an integer and is checked on its own below.
    if (!Reals(1, 4))
        return;
    if (!DecimalInt(t_.View(4))) {
        Fault(m::kTextColourNotInteger, {Key(), Shown(t_.View(4))});
        return;
    }
    Attribute(line);
}

void TCommandChecker::TextCodeAttribute(std::u16string_view line, std::u16string_view key)
{
    const std::u16string_view rest = t_.View(0).substr(key.size());
    // The length is tested as well as the digit: "10" is refused, not taken as 1, which is what
    // the host would read.
    if (rest.size() != 1 || rest[0] < u'0' || rest[0] > u'8')
        Fault(m::kTextCodeDigit, {Key()});
    else if (OneValue())
        Attribute(line);
}

void TCommandChecker::NoCommand(std::u16string_view, std::u16string_view)
{
    Fault(m::kNoCommand, {Key()});
}

// Tells whether a line would be taken as text or as a comment. It has to be asked before the line
// goes to Line, which resets expect_.
bool TCommandChecker::FreeText(std::u16string_view line) const
{
    return expect_ == TExpect::Text || line.starts_with(keys::kComment);
}

// To be called once, after the last line: what is still awaited can be known as missing only then.
// The polyline is tracked apart from expect_ and so has a test of its own.
void TCommandChecker::End()
{
    if (expect_ == TExpect::Text)
        FaultAt(openedAt_, m::kTextNoLine);
    else if (expect_ == TExpect::DimLine)
        FaultAt(openedAt_, m::kDimensionNoLine, {Name(kDim.start)});
    else if (expect_ == TExpect::DimHeader)
        FaultAt(openedAt_, m::kDimensionNoText, {Name(TextKey(kDim.textNo))});
    if (inPolyline_)
        FaultAt(polylineAt_, m::kPolylineOpen, {Name(keys::kGroupEnd)});
}

} // namespace jwwgaibu
