// The command-file checker: the file as the host reads it (its encoding,
// its line ends, bytes that are no character), each of its lines held
// against the rule of its key (CommandRules.cpp), and the summary.
#include "JwwCheck.h"

#include <algorithm>
#include <array>
#include <string>

#include "exchange/RecordKeys.h"
#include "host/CommandRules.h"
#include "JwwTool.h"
#include "platform/Platform.h"
#include "text/Cp932Table.h"

namespace {

namespace keys = jwwgaibu::keys;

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
        r.faults.push_back({0, "the file is empty (with no commands a tool writes " + TextToUtf8(keys::kQuit) + ")"});
        return r;
    }
    jwwgaibu::TCommandChecker checker(r);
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
        if (r.text.front() == TextToUtf8(keys::kQuit))
            r.faults.push_back({1, TextToUtf8(keys::kQuit) + " stands alone, as the whole file"});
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
        return TextToUtf8(keys::kQuit) + ": accepted, nothing to draw";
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
