// Fuzzes the text-file layer on arbitrary bytes in every encoding. The
// first byte picks the byte-order mark put before the rest (bits 0-1: none,
// UTF-8, UTF-16 LE, UTF-16 BE) and, one input in eight (bits 2-4 = 1),
// sends the bytes through a file large enough to be read in pieces, with
// the end of the reader's buffer as far into them as bits 5-7 say. Checked:
// decoding against reference decoders, line splitting against a plain
// model, the encode-decode round trip in every encoding, and reading a file
// piece by piece against decoding it whole.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "text/Cp932Table.h"
#include "FuzzCheck.h"
#include "platform/Platform.h"
#include "support/TextLines.h"

using fuzzcheck::Require;
using jwwgaibu::TextEncoding;

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The file reader's buffer: the first piece it decodes ends at the last
// line end before this offset of the file.
constexpr size_t kReadBuffer = 2 * 64 * 1024;

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendCodePoint(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// The UTF-8 decoder of the WHATWG Encoding Standard: one U+FFFD for each
// maximal ill-formed subsequence.
std::u16string ReferenceUtf8(std::string_view bytes)
{
    std::u16string out;
    uint32_t cp = 0;
    int needed = 0;
    int seen = 0;
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (needed == 0) {
            ++i;
            if (b <= 0x7F) {
                out += static_cast<char16_t>(b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1;
                cp = b & 0x1Fu;
            } else if (b >= 0xE0 && b <= 0xEF) {
                lower = b == 0xE0 ? 0xA0 : 0x80;
                upper = b == 0xED ? 0x9F : 0xBF;
                needed = 2;
                cp = b & 0x0Fu;
            } else if (b >= 0xF0 && b <= 0xF4) {
                lower = b == 0xF0 ? 0x90 : 0x80;
                upper = b == 0xF4 ? 0x8F : 0xBF;
                needed = 3;
                cp = b & 0x07u;
            } else {
                out += kReplacement;
            }
            continue;
        }
        if (b < lower || b > upper) {
            // The byte starts afresh.
            cp = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out += kReplacement;
            continue;
        }
        ++i;
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (b & 0x3Fu);
        if (++seen == needed) {
            AppendCodePoint(out, cp);
            cp = 0;
            needed = seen = 0;
        }
    }
    if (needed != 0)
        out += kReplacement;
    return out;
}

// Code page 932 by its byte structure alone: single bytes decode exactly
// (ASCII, half-width katakana A1..DF), a lead byte with a trail byte is one
// character of the table (0 here: any BMP unit but a surrogate), a lead byte
// without one and any other byte are U+FFFD.
// Code page 932 as Windows decodes it, byte by byte from the table, with
// our rule: a lead byte before a NUL, CR or LF, or last, stands alone.
std::u16string ReferenceCp932(std::string_view bytes)
{
    namespace cp = jwwgaibu::cp932;
    std::u16string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(i + 1 < bytes.size() ? bytes[i + 1] : '\0');
        if (cp::IsLead(b) && next != 0 && next != '\r' && next != '\n') {
            out += cp::DecodePair(b, next);
            ++i;
        } else {
            out += cp::DecodeSingle(b);
        }
    }
    return out;
}

// Lines as a plain model splits them: CR LF, LF or CR ends a line; the
// text after the last line end is a line when it is not empty.
std::vector<std::u16string> ReferenceLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    jwwgaibu::ForEachLine(text, [&](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::u16string> Decoded(const std::string& bytes, TextEncoding expected)
{
    TextEncoding enc = TextEncoding::Ansi;
    const std::u16string text = jwwgaibu::DecodeText(bytes, enc);
    Require(enc == expected, "re-read in the encoding it was written in");
    return SplitLines(text);
}

// What the lines become when written in UTF-8 or UTF-16 and read back
// (ANSI is checked unit by unit against the table).
std::u16string AfterRoundTrip(std::u16string_view line, TextEncoding enc)
{
    if (enc != TextEncoding::Utf8)
        return std::u16string(line);
    std::u16string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const bool pair = IsHigh(c) && i + 1 < line.size() && IsLow(line[i + 1]);
        if (pair) {
            out += line.substr(i, 2);
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            out += kReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

void CheckRoundTrip(const std::vector<std::u16string>& lines, bool fromAnsi)
{
    namespace cp932 = jwwgaibu::cp932;
    constexpr TextEncoding kAll[] = {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE};
    for (TextEncoding enc : kAll) {
        const std::string bytes = jwwgaibu::EncodeLines(lines, enc);
        const std::vector<std::u16string> back = Decoded(bytes, enc);
        Require(back.size() == lines.size(), "round trip keeps the number of lines");
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::u16string want = AfterRoundTrip(lines[k], enc);
            if (enc != TextEncoding::Ansi) {
                Require(back[k] == want, "round trip keeps every line");
                continue;
            }
            // Each unit as Windows writes it (best fit, '?') and reads it back;
            // what ANSI decoded comes back exactly.
            std::u16string viaAnsi;
            for (char16_t c : want) {
                const std::string b = cp932::Encode(c);
                viaAnsi += b.size() == 2 ? cp932::DecodePair(static_cast<unsigned char>(b[0]), static_cast<unsigned char>(b[1]))
                                         : cp932::DecodeSingle(static_cast<unsigned char>(b[0]));
            }
            Require(back[k] == viaAnsi, "ANSI round trip: each unit as Windows writes and reads it");
            if (fromAnsi)
                Require(back[k] == want, "ANSI round trip keeps the code page's characters");
        }
    }
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Reads file bytes through the file reader, piece by piece, and through
// decoding the whole; both must give the same lines.
void CheckChunked(const std::string& file)
{
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const std::string path = (dir / ("m284-fuzz-textfile-" + std::to_string(::getpid()) + ".txt")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "temporary file");
    Require(std::fwrite(file.data(), 1, file.size(), f) == file.size(), "temporary file written");
    std::fclose(f);

    TextEncoding enc = TextEncoding::Ansi;
    std::vector<std::u16string> lines;
    const bool read = jwwgaibu::ForEachFileLine(Widen(path), enc,
                                                [&](std::u16string_view line) { lines.emplace_back(line); });
    std::remove(path.c_str());
    Require(read, "file read");
    TextEncoding wholeEnc = TextEncoding::Ansi;
    const std::vector<std::u16string> whole = SplitLines(jwwgaibu::DecodeText(file, wholeEnc));
    Require(enc == wholeEnc, "file reading: same encoding");
    Require(lines == whole, "file reading gives the lines of the whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned mode = size > 0 ? data[0] : 0;
    const std::string_view body = input.substr(size > 0 ? 1 : 0);
    constexpr std::string_view kBoms[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    const std::string file = std::string(kBoms[mode & 3]) + std::string(body);

    // The encoding the byte-order mark names, and the bytes after it.
    const std::string_view fv = file;
    TextEncoding expected = TextEncoding::Ansi;
    size_t bom = 0;
    if (fv.starts_with("\xEF\xBB\xBF")) {
        expected = TextEncoding::Utf8;
        bom = 3;
    } else if (fv.starts_with("\xFF\xFE")) {
        expected = TextEncoding::Utf16LE;
        bom = 2;
    } else if (fv.starts_with("\xFE\xFF")) {
        expected = TextEncoding::Utf16BE;
        bom = 2;
    }
    const std::string_view rest = fv.substr(bom);

    TextEncoding enc = TextEncoding::Ansi;
    const std::u16string text = jwwgaibu::DecodeText(file, enc);
    Require(enc == expected, "DecodeText: the encoding of the byte-order mark");
    switch (enc) {
    case TextEncoding::Utf8:
        Require(text == ReferenceUtf8(rest), "UTF-8 decodes as the reference decoder");
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        std::u16string want;
        const bool be = enc == TextEncoding::Utf16BE;
        for (size_t i = 0; i + 1 < rest.size(); i += 2) {
            const auto b0 = static_cast<unsigned char>(rest[i]);
            const auto b1 = static_cast<unsigned char>(rest[i + 1]);
            want += static_cast<char16_t>(be ? (b0 << 8 | b1) : (b1 << 8 | b0));
        }
        if (rest.size() % 2 != 0)
            want += kReplacement;
        Require(text == want, "UTF-16 decodes unit by unit");
        break;
    }
    case TextEncoding::Ansi:
        if (jwwgaibu::platform::AnsiCodePage().Number() == 932)
            Require(text == ReferenceCp932(rest), "ANSI: code page 932 as Windows decodes it");
        break;
    }

    const std::vector<std::u16string> lines = SplitLines(text);
    Require(lines == ReferenceLines(text), "lines split as CR LF, LF, CR");
    CheckRoundTrip(lines, enc == TextEncoding::Ansi);

    if (((mode >> 2) & 7) == 1) {
        // Padding without line ends puts the end of the reader's buffer
        // somewhere in the fuzzed bytes, as far in as the mode's top bits say.
        const bool utf16 = expected == TextEncoding::Utf16LE || expected == TextEncoding::Utf16BE;
        size_t into = rest.size() * (mode >> 5) / 7;
        if (utf16)
            into &= ~size_t{1};
        const size_t padUnits = (kReadBuffer - bom - into) / (utf16 ? 2 : 1);
        const std::string_view unitText = expected == TextEncoding::Utf16LE ? std::string_view("a\0", 2)
                                          : expected == TextEncoding::Utf16BE ? std::string_view("\0a", 2)
                                                                              : std::string_view("a");
        std::string pad;
        pad.reserve(padUnits * unitText.size());
        for (size_t k = 0; k < padUnits; ++k)
            pad += unitText;
        CheckChunked(file.substr(0, bom) + pad + std::string(rest));
    }
    return 0;
}
