// Fuzzes the commands and the builders as a careless caller would use them:
// arbitrary values stored in the public counts first, then arbitrary calls
// with arbitrary arguments (NaN, infinities, the extremes of double and
// int32), then re-emission, save and reload. Nothing may crash or throw; no
// command may hold a line end or a number that is not one; the saved file
// reads back one line per command, and reading it keeps the lists whole.
// Unless the caller wrote lines of its own (SendMem, a layer outside 0..15, a
// count of the command buffer set by hand), the checker finds no fault in it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "FuzzCheck.h"
#include "JwwCheck.h"
#include "Invariants.h"
#include "JwwGaibu.h"
#include "platform/TextCodec.h"
#include "support/TextLines.h"

using fuzzcheck::Require;

namespace {

using Int = std::numeric_limits<int32_t>;
using Dbl = std::numeric_limits<double>;

constexpr std::array<double, 16> kDoubles = {
    0.0, 1.0, -1.0, 5.0, 1e-11, -1e-10, 0.5, 90.0,
    Dbl::quiet_NaN(), Dbl::infinity(), -Dbl::infinity(), Dbl::max(), -Dbl::max(), Dbl::denorm_min(), 1.5e308, 1e300};
constexpr std::array<int32_t, 16> kInts = {
    0, 1, -1, 2, 5, 9, 10, 11, 15, 16, 100, 255, 256, 0xFFFFFF, Int::min(), Int::max()};
constexpr std::array<std::u16string_view, 8> kTexts = {
    u"", u"A", u"  ", u"a\r\nb", u"x\ny", u"\r", u"<>", u"\u7DDA\u5206\r"};

// Reads the input a byte or a value at a time; past its end, zeros.
class Input {
public:
    explicit Input(std::string_view bytes) : bytes_(bytes) {}

    unsigned Byte()
    {
        return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0u;
    }
    bool Done() const { return at_ >= bytes_.size(); }

    // One of the pool's values, or (top bit set) raw bytes of the input.
    double D()
    {
        const unsigned b = Byte();
        if (b & 0x80) {
            double v = 0;
            std::array<unsigned char, sizeof v> raw{};
            for (auto& r : raw)
                r = static_cast<unsigned char>(Byte());
            std::memcpy(&v, raw.data(), sizeof v);
            return v;
        }
        return kDoubles[b % kDoubles.size()];
    }
    int32_t I()
    {
        const unsigned b = Byte();
        if (b & 0x80)
            return static_cast<int32_t>(Byte() << 24 | Byte() << 16 | Byte() << 8 | Byte());
        return kInts[b % kInts.size()];
    }
    // One of the pool's texts, or (top bit set) up to 15 units from the
    // input: surrogates, paired or not, among a few other characters.
    std::u16string S()
    {
        const unsigned b = Byte();
        if ((b & 0x80) == 0)
            return std::u16string(kTexts[b % kTexts.size()]);
        constexpr std::array<char16_t, 4> kOthers = {u'a', u'\u7DDA', u'\u00E9', u'\uFFFD'};
        std::u16string s;
        for (unsigned k = b & 0x0F; k > 0; --k) {
            const unsigned r = Byte() << 8 | Byte();
            s += (r & 1) != 0 ? static_cast<char16_t>(0xD800 | (r >> 1 & 0x7FF)) : kOthers[(r >> 1) % kOthers.size()];
        }
        return s;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The public counts, by number.
int32_t& Count(TJGdata& d, unsigned k)
{
    std::array<int32_t*, 18> counts = {&d.t_MemN, &d.t_PLineN, &d.EntN, &d.EntLineN, &d.EntCircN, &d.EntArcN,
                                       &d.EntTextN, &d.EntPntN, &d.EntMarkN, &d.EntDimN, &d.EntBlkN, &d.EntSld2N,
                                       &d.EntSld3N, &d.EntSld4N, &d.EntSldCN, &d.EntSldEN, &d.EntSldON, &d.EntSldGN};
    return *counts[k % counts.size()];
}

bool IsLayerNumber(int32_t v)
{
    return v >= 0 && v <= 15;
}

// callerLines: the call wrote what the caller chose rather than a command.
void Call(TJGdata& d, Input& in, bool& callerLines)
{
    switch (in.Byte() % 48) {
    case 0: d.S_Init(); break;
    case 1: {
        // SendMem writes the caller's line as it stands; keep it one line.
        std::u16string line = in.S();
        std::replace(line.begin(), line.end(), u'\r', u' ');
        std::replace(line.begin(), line.end(), u'\n', u' ');
        d.SendMem(line);
        callerLines = true;
        break;
    }
    case 2: d.S_Comment(in.S()); break;
    case 3: d.AreaX1 = in.D(); d.S_Area(); break;
    case 4: {
        const int32_t v = in.I();
        callerLines = callerLines || !IsLayerNumber(v);
        d.S_LGrp(v);
        break;
    }
    case 5: {
        const int32_t v = in.I();
        callerLines = callerLines || !IsLayerNumber(v);
        d.S_Lay(v);
        break;
    }
    case 6: d.S_Col(in.I(), in.I()); break;
    case 7: d.S_Ltp(in.I(), in.I()); break;
    case 8: d.S_Wid(in.I()); break;
    case 9: d.S_Mjs(in.I(), in.D(), in.D(), in.D(), in.I(), in.I()); break;
    case 10: d.S_Mbs(in.I()); break;
    case 11: d.S_Font(in.S()); break;
    case 12: d.S_PCol(in.I(), in.I()); break;
    case 13: d.S_SCol(in.I()); break;
    case 14: d.S_SColRGB(in.I(), in.I(), in.I()); break;
    case 15: d.S_Attr(in.I()); break;
    case 16: d.S_Line(in.D(), in.D(), in.D(), in.D()); break;
    case 17: d.S_PLineReset(); break;
    case 18: d.S_PLineSet(in.D(), in.D(), in.D(), in.D()); break;
    case 19: d.S_PLine(); break;
    case 20: d.S_Ten(in.D(), in.D()); break;
    case 21: d.S_Mark(in.D(), in.D(), in.D(), in.D(), in.I()); break;
    case 22: d.S_Circle(in.D(), in.D(), in.D()); break;
    case 23: d.S_Arc(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 24: d.S_Text(in.I(), in.D(), in.D(), in.D(), in.D(), in.S()); break;
    case 25: d.S_Dim(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.S()); break;
    case 26: d.S_Solid2(in.D(), in.D(), in.D(), in.D()); break;
    case 27: d.S_Solid3(in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 28: d.S_Solid4(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 29: d.S_SolidC(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I()); break;
    case 30: d.S_SolidO(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 31: d.A_Col(in.I(), in.I()); break;
    case 32: d.A_Mjs(in.I(), in.D(), in.D(), in.D(), in.I(), in.I()); break;
    case 33: d.A_SColRGB(in.I(), in.I(), in.I()); break;
    case 34: d.A_Line(in.D(), in.D(), in.D(), in.D()); break;
    case 35: d.A_Ten(in.D(), in.D()); break;
    case 36: d.A_Mark(in.D(), in.D(), in.D(), in.D(), in.I()); break;
    case 37: d.A_Circle(in.D(), in.D(), in.D()); break;
    case 38: d.A_Arc(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 39: d.A_Text(in.I(), in.D(), in.D(), in.D(), in.D(), in.S()); break;
    case 40: d.A_Dim(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.S()); break;
    case 41: d.A_Solid2(in.D(), in.D(), in.D(), in.D()); break;
    case 42: d.A_Solid3(in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 43: d.A_Solid4(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 44: d.A_SolidD(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I()); break;
    case 45: d.A_SolidG(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D()); break;
    case 46: {
        int32_t& count = Count(d, in.Byte());
        callerLines = callerLines || &count == &d.t_MemN;
        count = in.I();
        break;
    }
    case 47:
        d.S_EntAll(in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I());
        d.S_EntAllp(in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I());
        break;
    }
}

bool IsNumberStart(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// No line end inside a command, and no word of a command that a number
// could have written as "INF" or "NAN" (the measured text of a dimension,
// a line of its own, is a text).
void CheckCommands(const TJGdata& d)
{
    const auto n = std::min(static_cast<size_t>(std::max(d.t_MemN, 0)), d.t_Mem.size());
    for (size_t i = 0; i < n; ++i) {
        const std::u16string line = d.CommandLine(static_cast<int32_t>(i));
        Require(line.find_first_of(u"\r\n") == std::u16string::npos, "no line end inside a command");
        if (line == u"INF" || line == u"-INF")
            continue;
        for (size_t at = line.find(u"NAN"); at != std::u16string::npos; at = line.find(u"NAN", at + 1))
            Require(false, "no NAN in a command");
        for (size_t at = line.find(u"INF"); at != std::u16string::npos; at = line.find(u"INF", at + 1))
            Require(at > 0 && !IsNumberStart(line[at - 1]) && line[at - 1] != u' ', "no INF as a number");
    }
}

// The buffer's lines encoded from their stored form, in every encoding,
// against the slow route: each line made UTF-16 again and encoded as it.
void CheckStoredEncoding(const TJGdata& d)
{
    std::vector<std::u16string> units;
    for (size_t i = 0; i < d.t_Mem.Ends().size(); ++i) {
        units.push_back(d.t_Mem[i]);
        Require(d.t_Mem[i] == units.back() && d.t_Mem[i].size() == units.back().size(), "a line reads as it was sent");
    }
    using jwwgaibu::TextEncoding;
    for (const TextEncoding enc : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE}) {
        jwwgaibu::LineEncoder encoder(enc);
        std::string fast;
        encoder.Begin(fast);
        for (size_t i = 0; i < units.size(); ++i)
            encoder.StoredLine(d.t_Mem.Bytes(i), fast);
        Require(fast == jwwgaibu::EncodeLines(units, enc), "stored lines encode as their texts do");
    }
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(std::string_view(reinterpret_cast<const char*>(data), size));
    TJGdata d;
    d.MojiCode = (in.Byte() & 1) != 0;
    bool callerLines = false;
    for (unsigned k = in.Byte() % 4; k > 0; --k) {
        int32_t& count = Count(d, in.Byte());
        callerLines = callerLines || &count == &d.t_MemN;
        count = in.I();
    }
    for (int calls = 0; calls < 256 && !in.Done(); ++calls)
        Call(d, in, callerLines);
    CheckCommands(d);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    CheckCommands(d);
    CheckStoredEncoding(d);

    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const std::string path = (dir / ("m284-fuzz-commands-" + std::to_string(::getpid()) + ".txt")).string();
    const std::u16string fn = Widen(path);
    Require(d.SaveTempFile(fn), "the buffer is saved");
    const auto n = std::min(static_cast<size_t>(std::max(d.t_MemN, 0)), d.t_Mem.size());
    std::vector<std::u16string> lines;
    jwwgaibu::TextEncoding enc = jwwgaibu::TextEncoding::Ansi;
    Require(jwwgaibu::LoadTextLines(fn, lines, enc), "the saved file reads back");
    Require(lines.size() == std::max<size_t>(n, 1), "one line per command");
    if (d.MojiCode && n > 0)
        for (size_t i = 0; i < n; ++i)
            Require(lines[i] == Utf8ToText(TextToUtf8(std::u16string(d.t_Mem[i]))), "UTF-8 write-back keeps every command");

    if (!callerLines) {
        const TJwwCheckResult check = CheckCommandFile(path);
        for (const TJwwCheckFault& f : check.faults)
            std::fprintf(stderr, "line %zu: %s\n", f.line, f.what.c_str());
        Require(check.WellFormed(), "the checker reads every command as the host would");
    }

    TJGdata back;
    Require(back.OpenTempFile(fn), "the saved file is read");
    std::remove(path.c_str());
    const std::string fault = testutil::EntityInvariantFault(back);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        Require(false, "entity lists after reading the saved file");
    }
    return 0;
}
