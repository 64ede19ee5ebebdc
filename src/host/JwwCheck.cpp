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
#include "exchange/FormatRules.h"
#include "JwwTool.h"
#include "text/NumberText.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "exchange/Tokenizer.h"

namespace {

using jwwgaibu::TTokenizer;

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

// Records of the host's own file, never a command.
constexpr std::array<std::u16string_view, 9> kHostRecords = {u"hk", u"hs", u"hzs", u"hcw", u"hch",
                                                             u"hcd", u"hcc", u"hrgb", u"BL"};
constexpr std::array<std::u16string_view, 4> kHostPrefixes = {u"lgn", u"lyn", u"hhp", u"hp"};

class TChecker {
public:
    explicit TChecker(TJwwCheckResult& r) : r_(r) {}

    void Line(size_t no, std::u16string_view line);
    void End();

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

    // The tokens from first on are reals; count tokens in all, else a fault.
    bool Numbers(int32_t first, int32_t count, const char* what);
    // The tokens first .. last - 1 are reals, else a fault.
    bool Reals(int32_t first, int32_t last);
    bool IsSegment() const;
    void Command(std::u16string_view line);
    void Segment();
    void TextHeader(std::u16string_view line, bool dimension);
    void AttributeLine(std::u16string_view line);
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

bool TChecker::Numbers(int32_t first, int32_t count, const char* what)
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
    if (t_.Count() != 4)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        if (!IsReal(t_.View(i)))
            return false;
    return true;
}

void TChecker::BreakPolyline()
{
    if (!inPolyline_)
        return;
    Fault(Key() + " inside the polyline begun at line " + std::to_string(polylineAt_)
          + ": the host ends the polyline here, before its #");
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
        if (c < 0x20 && c != u'\t' && !line.starts_with(u"h#")) {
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
        FaultAt(openedAt_, "msg is not followed by the dimension's line");
    } else if (expect_ == TExpect::DimHeader) {
        expect_ = TExpect::Command;
        if (t_.View(0) == u"cs") {
            TextHeader(line, true);
            return;
        }
        FaultAt(openedAt_, "the dimension begun here has no cs text after its line");
    }
    Command(line);
}

void TChecker::Command(std::u16string_view line)
{
    const std::u16string_view t0 = t_.View(0);
    if (line.starts_with(u"h#")) {
        BreakPolyline();
        Count(TJwwCommandKind::Comment);
        return;
    }
    if (t0.find(u"file=") != std::u16string_view::npos) {
        Fault("\"file=\" is a record of the host's file, not a command");
        return;
    }
    if (t0 == u"hq") {
        if (t_.Count() != 1 || no_ != 1)
            Fault("hq stands alone, as the whole file");
        r_.hq = true;
        return;
    }
    if (!t0.empty() && (IsDigit(t0[0]) || t0[0] == u'-' || t0[0] == u'+' || t0[0] == u'.')) {
        Segment();
        return;
    }
    if (t0 == u"#") {
        if (t_.Count() != 1)
            Fault("# stands alone on its line");
        if (inPolyline_)
            Count(TJwwCommandKind::Polyline);
        else if (!brokenPolyline_)
            Fault("# with no polyline to end");
        inPolyline_ = false;
        brokenPolyline_ = false;
        return;
    }
    if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
        // Marks may stand inside a polyline: they mark its next segment.
        if (t_.Count() != 1)
            Fault(Key() + " takes no value");
        Attribute(t0);
        return;
    }
    BreakPolyline();
    for (std::u16string_view k : kHostRecords)
        if (t0 == k) {
            Fault(Key() + " is a record of the host's file, not a command");
            return;
        }
    for (std::u16string_view k : kHostPrefixes)
        if (t0.starts_with(k)) {
            Fault("\"" + TextToUtf8(k) + "\" is a record of the host's file, not a command");
            return;
        }
    // The text keys as the commands write them, with their blank.
    if (std::any_of(jwwgaibu::kTextKeys.begin(), jwwgaibu::kTextKeys.end(),
                    [t0](std::u16string_view k) { return k.substr(0, k.size() - 1) == t0; })) {
        TextHeader(line, false);
        return;
    }
    if (t0 == u"pl") {
        if (t_.Count() != 1)
            Fault("pl stands alone on its line");
        inPolyline_ = true;
        brokenPolyline_ = false;
        polylineAt_ = no_;
        return;
    }
    if (t0 == u"msg") {
        if (t_.Count() != 1)
            Fault("msg stands alone on its line");
        expect_ = TExpect::DimLine;
        openedAt_ = no_;
        return;
    }
    if (t0 == u"bz") {
        if (t_.Count() != 1)
            Fault("bz takes no value");
        Count(TJwwCommandKind::Frame);
        return;
    }
    if (t0 == u"hn") {
        if (Numbers(1, 5, "the area"))
            Count(TJwwCommandKind::Frame);
        return;
    }
    if (t0 == u"ci") {
        if (t_.Count() == 8) {
            if (Numbers(1, 8, "an arc"))
                Count(TJwwCommandKind::Arc);
        } else if (Numbers(1, 4, "a circle (an arc: 7)")) {
            Count(TJwwCommandKind::Circle);
        }
        return;
    }
    if (t0 == u"pt") {
        if (t_.Count() == 6) {
            if (!Reals(1, 5))
                return;
            const auto cod = DecimalInt(t_.View(5));
            if (!cod)
                Fault("pt: the mark code \"" + TextToUtf8(t_.View(5)) + "\" is not an integer");
            else if (*cod < -7 || *cod > 11)
                Fault("pt: mark code " + std::to_string(*cod) + " outside -7..11");
            else
                Count(TJwwCommandKind::Mark);
        } else if (Numbers(1, 3, "a point (a mark: 4 and a code)")) {
            Count(TJwwCommandKind::Point);
        }
        return;
    }
    if (t0 == u"sl") {
        const int32_t n = t_.Count();
        if (n == 7 || n == 9 ? Numbers(1, n, "a solid") : Numbers(1, 5, "a solid (4, 6 or 8)"))
            Count(TJwwCommandKind::Solid);
        return;
    }
    if (t0 == u"sc" || t0 == u"se") {
        if (t_.Count() != 9) {
            Fault(Key() + ": a round solid takes 7 numbers and a code, not " + std::to_string(t_.Count() - 1)
                  + " values");
            return;
        }
        if (!Reals(1, 8))
            return;
        const auto cod = DecimalInt(t_.View(8));
        const bool isC = t0 == u"sc";
        if (!cod)
            Fault(Key() + ": the code \"" + TextToUtf8(t_.View(8)) + "\" is not an integer");
        else if (isC ? (*cod != 100 && *cod != 5 && *cod != 0 && *cod != -1) : (*cod != 100 && *cod != 0))
            Fault(Key() + ": code " + std::to_string(*cod) + (isC ? " is none of 100, 5, 0, -1" : " is neither 100 nor 0"));
        else
            Count(TJwwCommandKind::RoundSolid);
        return;
    }
    if (t0 == u"so" || t0 == u"sg") {
        if (Numbers(1, 9, "a round solid with an inner radius"))
            Count(TJwwCommandKind::RoundSolid);
        return;
    }
    if (t0.starts_with(u"cn$")) {
        // The quote keeps the blanks of the name; without it the host reads
        // only the first word.
        if (!line.starts_with(u"cn\"$") && t_.Count() > 1)
            Fault("a font name with blanks needs the quote: cn\"$ and the name");
        Attribute(line);
        return;
    }
    AttributeLine(line);
}

void TChecker::Segment()
{
    if (!IsSegment()) {
        if (t_.Count() == 5 && t_.View(4).empty())
            Fault("a blank after the line's last number (the host then reads no line)");
        else if (t_.Count() != 4)
            Fault("a line takes 4 numbers, not " + std::to_string(t_.Count()));
        else
            Reals(0, 4);
        return;
    }
    if (!inPolyline_)
        Count(TJwwCommandKind::Line);
}

void TChecker::TextHeader(std::u16string_view line, bool dimension)
{
    const bool quoted = t_.Count() == 6 && t_.View(5).empty() && line.ends_with(u" \"");
    if (t_.Count() >= 6 && !t_.View(t_.Count() - 1).empty() && line.find(u'"') != std::u16string_view::npos) {
        Fault(Key() + ": the text goes on a line of its own after the quote");
        Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
        return;
    }
    if (!quoted) {
        Fault(Key() + ": a text header is the key, 4 numbers, a blank and a double quote");
    } else {
        Reals(1, 5);
    }
    // The host takes the next line as the text either way.
    if (line.ends_with(u'"')) {
        expect_ = TExpect::Text;
        openedAt_ = no_;
    }
    Count(dimension ? TJwwCommandKind::Dimension : TJwwCommandKind::Text);
}

void TChecker::AttributeLine(std::u16string_view line)
{
    const std::u16string_view t0 = t_.View(0);
    const std::u16string_view key = t0.substr(0, std::min<size_t>(2, t0.size()));
    const std::u16string_view rest = t0.substr(key.size());
    const auto oneValue = [this]() {
        if (t_.Count() != 1)
            Fault(Key() + " takes no value after it");
        return t_.Count() == 1;
    };
    if (key == u"lg" || key == u"ly") {
        const char* what = key == u"lg" ? "layer group" : "layer";
        if (rest.size() != 1 || !IsHexDigit(rest[0]))
            Fault(Key() + ": the " + std::string(what) + " is one hexadecimal digit 0..F (the host reads only the first)");
        else if (oneValue())
            Attribute(line);
        return;
    }
    if (key == u"lc" || key == u"lt" || key == u"lw" || key == u"pn") {
        const auto v = DecimalInt(rest);
        if (!v) {
            Fault(Key() + ": \"" + TextToUtf8(rest) + "\" after " + TextToUtf8(key) + " is not an integer");
            return;
        }
        if (key == u"lw" && (*v < 0 || *v > 30000)) {
            Fault(Key() + ": width " + std::to_string(*v) + " outside 0..30000");
            return;
        }
        if (key == u"lc" && *v == 10 && t_.Count() == 2) {
            const auto rgb = DecimalInt(t_.View(1));
            if (!rgb)
                Fault(Key() + ": the solid colour \"" + TextToUtf8(t_.View(1)) + "\" is not an integer");
            else if (*rgb < 0 || *rgb > 16777215)
                Fault(Key() + ": solid colour " + std::to_string(*rgb) + " outside 0..16777215");
            else
                Attribute(line);
            return;
        }
        if (key == u"lc" && t_.Count() == 2)
            Fault(Key() + ": only colour 10 carries a value");
        else if (oneValue())
            Attribute(line);
        return;
    }
    if (key == u"cn") {
        const auto v = DecimalInt(rest);
        if (!v || *v < 0 || *v > 10) {
            Fault(Key() + ": the text kind is 0..10");
            return;
        }
        if (*v != 0) {
            if (oneValue())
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
        return;
    }
    if (key == u"cc") {
        if (rest.size() != 1 || rest[0] < u'0' || rest[0] > u'8')
            Fault(Key() + ": the text code is one digit 0..8 (the host reads only the first)");
        else if (oneValue())
            Attribute(line);
        return;
    }
    Fault(Key() + " is no command");
}

void TChecker::End()
{
    if (expect_ == TExpect::Text)
        FaultAt(openedAt_, "the text header has no text line after it");
    else if (expect_ == TExpect::DimLine)
        FaultAt(openedAt_, "msg is not followed by the dimension's line");
    else if (expect_ == TExpect::DimHeader)
        FaultAt(openedAt_, "the dimension begun here has no cs text after its line");
    if (inPolyline_)
        FaultAt(polylineAt_, "the polyline begun here has no # at its end");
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
        r.faults.push_back({0, "the file is empty (with no commands a tool writes hq)"});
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
        if (r.text.front() == "hq")
            r.faults.push_back({1, "hq stands alone, as the whole file"});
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
        return "hq: accepted, nothing to draw";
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
