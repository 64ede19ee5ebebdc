// Text files as lists of lines: encoding detection, decoding that never
// stops at bad bytes, encoding with the file's conventions, atomic saving.

#include "platform/TextFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "platform/FileReplace.h"
#include "platform/Platform.h"
#include "text/Utf8.h"

namespace jwwgaibu {

namespace {

constexpr uint32_t kUtf8CodePage = 65001;
// Bytes decoded at a time when a file is walked line by line.
constexpr size_t kChunkBytes = 64 * 1024;

struct Detected {
    TextEncoding encoding;
    size_t bomSize;
};

Detected Detect(std::string_view bytes)
{
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    if (starts("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (starts("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (starts("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    return {TextEncoding::Ansi, 0};
}

// UTF-16 code units as they stand (unpaired surrogates included); an odd
// last byte gives U+FFFD.
char16_t* DecodeUtf16(std::string_view bytes, bool bigEndian, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t pairs = bytes.size() / 2;
    const int hiByte = bigEndian ? 0 : 1;
    for (size_t k = 0; k < pairs; ++k, p += 2)
        *out++ = static_cast<char16_t>(p[hiByte] << 8 | p[1 - hiByte]);
    if (bytes.size() % 2 != 0)
        *out++ = kReplacement;
    return out;
}

// Decodes the body of a file (the bytes after its byte-order mark) in one
// encoding. ANSI asks the code page one character at a time, remembering
// each answer: the file's alphabet is small.
class Decoder {
public:
    explicit Decoder(TextEncoding enc) : enc_(enc)
    {
        if (enc_ != TextEncoding::Ansi)
            return;
        codePage_.emplace();
        ansiIsUtf8_ = codePage_->Number() == kUtf8CodePage;
        for (unsigned b = 0x80; b < 0x100; ++b)
            lead_[b] = codePage_->IsLeadByte(static_cast<unsigned char>(b));
    }

    // Replaces out with the UTF-16 text of bytes.
    void Decode(std::string_view bytes, std::u16string& out)
    {
        out.resize(bytes.size() / (IsUtf16() ? 2 : 1) + 1);
        char16_t* begin = out.data();
        char16_t* end = begin;
        switch (enc_) {
        case TextEncoding::Utf8: end = DecodeUtf8(bytes, begin); break;
        case TextEncoding::Utf16LE: end = DecodeUtf16(bytes, false, begin); break;
        case TextEncoding::Utf16BE: end = DecodeUtf16(bytes, true, begin); break;
        case TextEncoding::Ansi: end = ansiIsUtf8_ ? DecodeUtf8(bytes, begin) : DecodeAnsi(bytes, begin); break;
        }
        out.resize(static_cast<size_t>(end - begin));
    }

    bool IsUtf16() const { return enc_ == TextEncoding::Utf16LE || enc_ == TextEncoding::Utf16BE; }

private:
    char16_t* DecodeAnsi(std::string_view bytes, char16_t* out)
    {
        if (cache_.empty())
            cache_.resize(0x10000);
        return DecodeByRuns(bytes, out, [this](const unsigned char* p, const unsigned char* end, char16_t*& o) {
            // A lead byte takes the byte after it, whatever it is, as the
            // code page does; but not a NUL, CR or LF: a broken character
            // must not swallow a line end. Then, as at the very end, the
            // lead stands alone. Key: the bytes as a big-endian number,
            // which keeps single bytes and pairs apart.
            unsigned key = *p;
            size_t size = 1;
            if (lead_[key] && end - p >= 2) {
                const unsigned next = p[1];
                if (next > '\r' || (next != 0 && next != '\n' && next != '\r')) {
                    key = key << 8 | next;
                    size = 2;
                }
            }
            char16_t c = cache_[key];
            if (c == 0)
                c = Ask(key, size, p);
            *o++ = c;
            return p + size;
        });
    }

    // Asks the code page for the character of size bytes at p and
    // remembers it under key.
    char16_t Ask(unsigned key, size_t size, const unsigned char* p)
    {
        const char16_t c = codePage_->Decode(std::string_view(reinterpret_cast<const char*>(p), size));
        cache_[key] = c;
        return c;
    }

    TextEncoding enc_;
    std::optional<platform::AnsiCodePage> codePage_;
    bool ansiIsUtf8_ = false;
    std::array<bool, 256> lead_{};
    // 0: not asked yet (no byte above 7F, alone or with a second byte other
    // than NUL, decodes to U+0000).
    std::vector<char16_t> cache_;
};

// Encodes lines in the ANSI code page one UTF-16 code unit at a time, as the
// code page's conversion does (a surrogate, paired or lone, is '?').
class AnsiEncoder {
public:
    AnsiEncoder() : utf8_(codePage_.Number() == kUtf8CodePage) {}

    void Encode(std::u16string_view line, std::string& out)
    {
        if (utf8_) {
            EncodeUtf8(line, out);
            return;
        }
        // Room for a byte a unit, the most that ASCII takes; a character of
        // more bytes makes more.
        size_t at = out.size();
        out.resize(at + line.size());
        const char16_t* p = line.data();
        const char16_t* const end = p + line.size();
        for (;;) {
            char* o = out.data() + at;
            p = CopyAsciiUnits(p, end, o);
            at = static_cast<size_t>(o - out.data());
            if (p == end)
                break;
            const uint32_t slot = Slot(*p++);
            const uint32_t count = slot >> 24;
            const auto left = static_cast<size_t>(end - p);
            if (out.size() - at < count + left)
                out.resize(at + count + 2 * left);
            for (uint32_t k = 0; k < count; ++k)
                out[at + k] = static_cast<char>((slot >> (8 * k)) & 0xFF);
            at += count;
        }
        out.resize(at);
    }

private:
    // Copies the run of ASCII units at p as bytes to o, sixteen at a time
    // while all sixteen are ASCII; returns where the run ends and moves o
    // past what it wrote. o has room for a byte a unit.
    static const char16_t* CopyAsciiUnits(const char16_t* p, const char16_t* end, char*& o)
    {
#if defined(__SSE2__) || defined(_M_X64)
        const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
        while (end - p >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) !=
                0xFFFF)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
            p += 16;
            o += 16;
        }
#else
        while (end - p >= 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0xFF80FF80FF80FF80u) != 0)
                break;
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<char>(p[k]);
            p += 4;
            o += 4;
        }
#endif
        while (p != end && *p < 0x80)
            *o++ = static_cast<char>(*p++);
        return p;
    }

    // The bytes of c: their count in the top byte (0: not asked yet), up
    // to three bytes below it, the first lowest.
    uint32_t Slot(char16_t c)
    {
        if (cache_.empty())
            cache_.resize(0x10000);
        uint32_t& slot = cache_[c];
        if (slot == 0) {
            std::string bytes = codePage_.Encode(c);
            if (bytes.empty() || bytes.size() > 3)
                bytes = "?";
            slot = static_cast<uint32_t>(bytes.size()) << 24;
            for (size_t k = 0; k < bytes.size(); ++k)
                slot |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
        }
        return slot;
    }

    platform::AnsiCodePage codePage_;
    bool utf8_;
    std::vector<uint32_t> cache_;
};

void EncodeUtf16(std::u16string_view line, bool bigEndian, std::string& out)
{
    for (char16_t c : line) {
        const auto hi = static_cast<char>(c >> 8);
        const auto lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
}

// Encodes lines one after the other in one of the file encodings, each
// followed by CR LF, after the byte-order mark of a Unicode encoding.
class LineEncoder {
public:
    explicit LineEncoder(TextEncoding enc) : enc_(enc)
    {
        if (enc_ == TextEncoding::Ansi)
            ansi_.emplace();
    }

    void Begin(std::string& out) const
    {
        if (enc_ == TextEncoding::Utf8)
            out += "\xEF\xBB\xBF";
        else if (enc_ == TextEncoding::Utf16LE || enc_ == TextEncoding::Utf16BE)
            EncodeUtf16(u"\uFEFF", enc_ == TextEncoding::Utf16BE, out);
    }

    void Line(std::u16string_view line, std::string& out)
    {
        switch (enc_) {
        case TextEncoding::Ansi:
            ansi_->Encode(line, out);
            out += "\r\n";
            break;
        case TextEncoding::Utf8:
            EncodeUtf8(line, out);
            out += "\r\n";
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            EncodeUtf16(line, enc_ == TextEncoding::Utf16BE, out);
            EncodeUtf16(u"\r\n", enc_ == TextEncoding::Utf16BE, out);
            break;
        }
    }

private:
    TextEncoding enc_;
    std::optional<AnsiEncoder> ansi_;
};

// Where the decoding of body may stop: just after its last line end (a CR
// LF kept whole, so a CR as the very last unit does not count, its LF may
// follow), or 0 when body holds none. unit is 1, or 2 for UTF-16.
size_t LastLineEnd(std::string_view body, size_t unit, bool bigEndian)
{
    auto at = [&](size_t i) -> char16_t {
        if (unit == 1)
            return static_cast<unsigned char>(body[i]);
        const auto b0 = static_cast<unsigned char>(body[i * 2]);
        const auto b1 = static_cast<unsigned char>(body[i * 2 + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    size_t units = body.size() / unit;
    if (units > 0 && at(units - 1) == u'\r')
        --units;
    for (size_t i = units; i-- > 0;) {
        const char16_t c = at(i);
        if (c == u'\n')
            return (i + 1) * unit;
        if (c == u'\r')
            return (at(i + 1) == u'\n' ? i + 2 : i + 1) * unit;
    }
    return 0;
}

// Passes the body of the file through a buffer and gives onRegion(decoder,
// bytes) one region at a time: read, cut after the last line end, keep the
// unfinished line for the next read. Pieces that end after a line end
// decode exactly as the whole would: no multi-byte character holds a CR or
// LF byte, and a bad sequence ends before one.
template <typename OnRegion>
bool ForEachRegion(platform::FileReader& file, TextEncoding& enc, OnRegion&& onRegion)
{
    enc = TextEncoding::Ansi;
    if (!file.IsOpen())
        return false;

    std::string buf(2 * kChunkBytes, '\0');
    size_t have = 0;
    bool atEnd = false;
    auto fill = [&]() {
        while (have < buf.size() && !atEnd) {
            const int64_t n = file.Read(buf.data() + have, buf.size() - have);
            if (n < 0)
                return false;
            atEnd = n == 0;
            have += static_cast<size_t>(n);
        }
        return true;
    };
    if (!fill())
        return false;
    const Detected found = Detect(std::string_view(buf.data(), have));
    enc = found.encoding;
    Decoder decoder(found.encoding);
    const size_t unit = decoder.IsUtf16() ? 2 : 1;
    const bool bigEndian = found.encoding == TextEncoding::Utf16BE;

    size_t start = found.bomSize;
    for (;;) {
        const std::string_view pending(buf.data() + start, have - start);
        const size_t cut = atEnd ? pending.size() : LastLineEnd(pending, unit, bigEndian);
        if (cut > 0)
            onRegion(decoder, pending.substr(0, cut));
        if (atEnd)
            return true;
        // The unfinished line to the front; a line longer than the buffer
        // makes it grow.
        std::memmove(buf.data(), pending.data() + cut, pending.size() - cut);
        have = pending.size() - cut;
        start = 0;
        if (have == buf.size())
            buf.resize(buf.size() * 2);
        if (!fill())
            return false;
    }
}

// The CR and LF bytes of [begin, end), found 64 at a time: a mask of their
// places in one block, so that a line end costs no loop of its own.
class LineEnds {
public:
    LineEnds(const unsigned char* begin, const unsigned char* end) : block_(begin), end_(end) { Load(); }

    // The first CR or LF at p or after it, or end; p never goes back.
    const unsigned char* Next(const unsigned char* p)
    {
        for (;;) {
            // p lies before the block when a line outgrew the last one.
            const size_t at = p > block_ ? static_cast<size_t>(p - block_) : 0;
            if (at < kBlock) {
                const uint64_t ahead = mask_ & (~uint64_t{0} << at);
                if (ahead != 0)
                    return block_ + std::countr_zero(ahead);
            }
            if (end_ - block_ <= static_cast<ptrdiff_t>(kBlock))
                return end_;
            block_ += kBlock;
            Load();
        }
    }

private:
    static constexpr size_t kBlock = 64;

    void Load()
    {
        const auto left = static_cast<size_t>(end_ - block_);
        mask_ = 0;
#if defined(__SSE2__) || defined(_M_X64)
        if (left >= kBlock) {
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            for (size_t k = 0; k < kBlock; k += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block_ + k));
                const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
                mask_ |= static_cast<uint64_t>(static_cast<unsigned>(hits)) << k;
            }
            return;
        }
#endif
        for (size_t k = 0; k < std::min(left, kBlock); ++k)
            mask_ |= static_cast<uint64_t>(block_[k] == '\r' || block_[k] == '\n') << k;
    }

    const unsigned char* block_;
    const unsigned char* const end_;
    uint64_t mask_ = 0;
};

// The same over UTF-16 code units, which are rare: four at a time while
// none of them is below U+000E, as ForEachLine goes.
class Utf16LineEnds {
public:
    Utf16LineEnds(const char16_t*, const char16_t* end) : end_(end) {}

    const char16_t* Next(const char16_t* p) const
    {
        for (;;) {
            while (end_ - p >= 4) {
                uint64_t word;
                std::memcpy(&word, p, sizeof word);
                if (((word - 0x000E000E000E000Eu) & ~word & 0x8000800080008000u) != 0)
                    break;
                p += 4;
            }
            const char16_t* const stop = std::min(end_, p + 4);
            while (p != stop && *p != u'\r' && *p != u'\n')
                ++p;
            if (p != stop || p == end_)
                return p;
        }
    }

private:
    const char16_t* const end_;
};

// The head of the line at p (of n units) for keep: the bytes as they are,
// or the units copied into buf, 0x80 for any above ASCII.
std::string_view Head(const unsigned char* p, size_t n, std::array<char, kLineHeadUnits>&)
{
    return {reinterpret_cast<const char*>(p), std::min(n, kLineHeadUnits)};
}

std::string_view Head(const char16_t* p, size_t n, std::array<char, kLineHeadUnits>& buf)
{
    const size_t most = std::min(n, buf.size());
    for (size_t k = 0; k < most; ++k)
        buf[k] = static_cast<char>(p[k] < 0x80 ? p[k] : 0x80);
    return {buf.data(), most};
}

// Splits [p, end) into lines as ForEachLine does and calls take(begin, end)
// for those that keep(head, whole) asks for; the rest are only looked at as
// far as their head and their line end.
template <typename Unit, typename Keep, typename Take>
void ForEachKeptLine(const Unit* p, const Unit* const end, Keep& keep, Take&& take)
{
    std::array<char, kLineHeadUnits> buf{};
    std::conditional_t<sizeof(Unit) == 1, LineEnds, Utf16LineEnds> ends(p, end);
    while (p != end) {
        const Unit* const lineEnd = ends.Next(p);
        const auto units = static_cast<size_t>(lineEnd - p);
        const std::string_view head = Head(p, units, buf);
        if (keep(head, head.size() == units))
            take(p, lineEnd);
        p = lineEnd;
        if (p != end)
            p += *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
    }
}

} // namespace

std::u16string DecodeText(std::string_view bytes, TextEncoding& enc)
{
    const Detected found = Detect(bytes);
    enc = found.encoding;
    std::u16string text;
    Decoder(found.encoding).Decode(bytes.substr(found.bomSize), text);
    return text;
}

void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine)
{
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    const char16_t* p = begin;
    while (p != end) {
#if defined(__SSE2__) || defined(_M_X64)
        // Sixteen code units at a time while none of them is below U+000E
        // (unsigned: taking 0x0D away leaves nothing of exactly those).
        while (end - p >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            const __m128i limit = _mm_set1_epi16(0x0D);
            const __m128i zero = _mm_setzero_si128();
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(a, limit), zero),
                                               _mm_cmpeq_epi16(_mm_subs_epu16(b, limit), zero))) != 0)
                break;
            p += 16;
        }
#endif
        // Four code units at a time while none of them is below U+000E:
        // (x - 0x000E per unit) & ~x sets a unit's top bit just for those.
        while (end - p >= 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (((word - 0x000E000E000E000Eu) & ~word & 0x8000800080008000u) != 0)
                break;
            p += 4;
        }
        if (p == end)
            break;
        const char16_t c = *p;
        if (c != u'\r' && c != u'\n') {
            ++p;
            continue;
        }
        onLine(std::u16string_view(start, static_cast<size_t>(p - start)));
        p += c == u'\r' && p + 1 != end && p[1] == u'\n' ? 2 : 1;
        start = p;
    }
    if (start != end)
        onLine(std::u16string_view(start, static_cast<size_t>(end - start)));
}

std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding enc)
{
    size_t units = 0;
    for (const auto& line : lines)
        units += line.size() + 2;
    LineEncoder encoder(enc);
    std::string out;
    // Room for ASCII and the byte-order mark; other text grows it as needed.
    out.reserve((enc == TextEncoding::Utf16LE || enc == TextEncoding::Utf16BE ? 2 : 1) * units + 3);
    encoder.Begin(out);
    for (const auto& line : lines)
        encoder.Line(line, out);
    return out;
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines, TextEncoding& enc)
{
    lines.clear();
    const bool loaded = ForEachFileLine(path, enc, [&](std::u16string_view line) { lines.emplace_back(line); });
    if (!loaded)
        lines.clear();
    return loaded;
}

bool LoadTextLinesPrefix(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines,
                         TextEncoding& enc)
{
    lines.clear();
    enc = TextEncoding::Ansi;
    platform::FileReader file(path);
    if (!file.IsOpen())
        return false;
    std::string bytes(maxBytes, '\0');
    size_t have = 0;
    while (have < bytes.size()) {
        const int64_t n = file.Read(bytes.data() + have, bytes.size() - have);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    ForEachLine(DecodeText(bytes, enc), [&](std::u16string_view line) { lines.emplace_back(line); });
    return true;
}

bool ForEachFileLine(const std::u16string& path, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine)
{
    platform::FileReader file(path);
    return ForEachFileLine(file, enc, onLine);
}

bool ForEachFileLine(platform::FileReader& file, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine)
{
    std::u16string text;
    return ForEachRegion(file, enc, [&](Decoder& decoder, std::string_view bytes) {
        decoder.Decode(bytes, text);
        ForEachLine(text, onLine);
    });
}

bool ForEachFileLineIf(platform::FileReader& file, TextEncoding& enc,
                       const std::function<bool(std::string_view head, bool whole)>& keep,
                       const std::function<void(std::u16string_view)>& onLine)
{
    std::u16string text;
    return ForEachRegion(file, enc, [&](Decoder& decoder, std::string_view bytes) {
        if (decoder.IsUtf16()) {
            // Two bytes a unit: decoded whole, then split.
            decoder.Decode(bytes, text);
            ForEachKeptLine(text.data(), text.data() + text.size(), keep,
                            [&](const char16_t* b, const char16_t* e) {
                                onLine(std::u16string_view(b, static_cast<size_t>(e - b)));
                            });
            return;
        }
        // ASCII stands for itself in every other encoding: a line is decoded
        // only when it is kept, and alone it decodes as in the whole.
        const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
        ForEachKeptLine(begin, begin + bytes.size(), keep, [&](const unsigned char* b, const unsigned char* e) {
            decoder.Decode(std::string_view(reinterpret_cast<const char*>(b), static_cast<size_t>(e - b)), text);
            onLine(text);
        });
    });
}

namespace {

// Encodes the lines that line(i) gives for i = 0 .. count - 1 and writes
// them a piece at a time: the lines are in memory already, their bytes need
// not be as well.
template <typename LineAt>
bool SaveLines(const std::u16string& path, size_t count, LineAt line, TextEncoding enc, TJwwFileError* error)
{
    FileReplacer file(path);
    const auto write = [&] {
        LineEncoder encoder(enc);
        std::string piece;
        piece.reserve(kChunkBytes);
        encoder.Begin(piece);
        for (size_t i = 0; i < count; ++i) {
            encoder.Line(line(i), piece);
            if (piece.size() >= kChunkBytes) {
                if (!file.Write(piece))
                    return false;
                piece.clear();
            }
        }
        return file.Write(piece) && file.Commit();
    };
    const bool saved = write();
    if (error != nullptr)
        *error = file.Error();
    return saved;
}

} // namespace

bool SaveTextLines(const std::u16string& path, std::span<const std::u16string> lines, TextEncoding enc,
                   TJwwFileError* error)
{
    return SaveLines(path, lines.size(), [&](size_t i) { return std::u16string_view(lines[i]); }, enc, error);
}

bool SaveTextLines(const std::u16string& path, const PackedLines& lines, TextEncoding enc, TJwwFileError* error)
{
    const auto line = [&](size_t i) {
        if (i >= lines.ends.size())
            return std::u16string_view();
        const size_t start = i == 0 ? 0 : lines.ends[i - 1];
        return lines.text.substr(start, lines.ends[i] - start);
    };
    return SaveLines(path, lines.count, line, enc, error);
}

} // namespace jwwgaibu
