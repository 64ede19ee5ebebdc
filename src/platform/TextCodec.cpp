// The encodings of a text file: the byte-order mark, the decoders and the
// encoders of lines.
#include "platform/TextCodec.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "text/Utf8.h"
#include "text/Wtf8.h"

namespace jwwgaibu {

namespace {

// Turns file bytes into UTF-16 text and lines back into bytes. DetectEncoding picks the encoding
// and the number of mark bytes to skip, TextDecoder decodes what follows, and LineEncoder writes
// the mark in Begin and then lines ended by CR LF. The ANSI paths ask the code page for one
// character at a time and keep the answers in paged caches, so decoding and encoding change the
// object. DecodeText and EncodeLines join these steps for a text held whole in memory.
constexpr uint32_t kUtf8CodePage = 65001;

// UTF-16 code units as they stand (unpaired surrogates included); an odd
// last byte gives U+FFFD.
char16_t* DecodeUtf16(std::string_view bytes, bool bigEndian, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t pairs = bytes.size() / 2;
    // The other byte is at 1 - hiByte. Little-endian 42 30 has its high byte at index 1 and gives
    // 0x3042.
    const int hiByte = bigEndian ? 0 : 1;
    for (size_t k = 0; k < pairs; ++k, p += 2)
        *out++ = static_cast<char16_t>(p[hiByte] << 8 | p[1 - hiByte]);
    if (bytes.size() % 2 != 0)
        *out++ = kReplacement;
    return out;
}

// Copies the run of ASCII units at p as bytes to o, sixteen at a time
// while all sixteen are ASCII; returns where the run ends and moves o
// past what it wrote. o has room for a byte a unit.
const char16_t* CopyAsciiUnits(const char16_t* p, const char16_t* end, char*& o)
{
#if defined(__SSE2__) || defined(_M_X64)
    // A unit is ASCII exactly when its bits 7 to 15 are clear. Or-ing a and b first lets one
    // comparison answer for all sixteen units.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) !=
            0xFFFF)
            break;
        // The pack saturates to 0..255, which leaves units below 0x80 unchanged; the test above
        // must therefore come first.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
        p += 16;
        o += 16;
    }
#else
    while (end - p >= 4) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // The mask is the same in each 16-bit lane, so the test holds in either byte order.
        if ((word & 0xFF80FF80FF80FF80u) != 0)
            break;
        for (int k = 0; k < 4; ++k)
            o[k] = static_cast<char>(p[k]);
        p += 4;
        o += 4;
    }
#endif
    // Takes the tail shorter than a block, and the ASCII units before the one that stopped the
    // block loop.
    while (p != end && *p < 0x80)
        *o++ = static_cast<char>(*p++);
    return p;
}

void EncodeUtf16(std::u16string_view line, bool bigEndian, std::string& out)
{
    for (char16_t c : line) {
        const auto hi = static_cast<char>(c >> 8);
        const auto lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
}

} // namespace

DetectedEncoding DetectEncoding(std::string_view bytes)
{
    // substr clamps to the bytes there are, so an input shorter than the mark compares unequal.
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    if (starts("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (starts("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (starts("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    // UTF-8 without a mark ends here too and is read in the ANSI code page.
    return {TextEncoding::Ansi, 0};
}

// ---- Decoder -----------------------------------------------------------------

TextDecoder::TextDecoder(TextEncoding enc) : enc_(enc)
{
    if (enc_ != TextEncoding::Ansi)
        return;
    codePage_.emplace();
    ansiIsUtf8_ = codePage_->Number() == kUtf8CodePage;
    // Entries below 0x80 stay false, so an ASCII byte never opens a pair.
    for (unsigned b = 0x80; b < 0x100; ++b)
        lead_[b] = codePage_->IsLeadByte(static_cast<unsigned char>(b));
}

void TextDecoder::Decode(std::string_view bytes, std::u16string& out)
{
    // The decoders write through a bare pointer, so the room must exist beforehand. The extra unit
    // holds the U+FFFD of an odd last byte: 5 bytes of UTF-16 get 5 / 2 + 1 = 3 units.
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

char16_t* TextDecoder::DecodeAnsi(std::string_view bytes, char16_t* out)
{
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
            // The first comparison settles nearly every second byte; only values up to 0x0D need
            // the other three. With 82 as a lead byte, 82 A0 gives key 0x82A0 and size 2, while 82
            // 0A gives key 0x82 and leaves the LF for the next step.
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

char16_t TextDecoder::Ask(unsigned key, size_t size, const unsigned char* p)
{
    const char16_t c = codePage_->Decode(std::string_view(reinterpret_cast<const char*>(p), size));
    cache_[key] = c;
    return c;
}

// ---- Encoders ----------------------------------------------------------------

AnsiEncoder::AnsiEncoder() : utf8_(codePage_.Number() == kUtf8CodePage) {}

void AnsiEncoder::Encode(std::u16string_view line, std::string& out)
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
        // Taken afresh each round, since a resize below may move the buffer.
        char* o = out.data() + at;
        p = CopyAsciiUnits(p, end, o);
        at = static_cast<size_t>(o - out.data());
        if (p == end)
            break;
        const uint32_t slot = Slot(*p++);
        const uint32_t count = slot >> 24;
        const auto left = static_cast<size_t>(end - p);
        // Keeps a byte of room for each unit left, which CopyAsciiUnits relies on. Ten two-byte
        // characters start with 10 bytes; after the first, 10 < 2 + 9, so the room becomes 0 + 2 +
        // 18 = 20 and no later one grows it.
        if (out.size() - at < count + left)
            out.resize(at + count + 2 * left);
        for (uint32_t k = 0; k < count; ++k)
            out[at + k] = static_cast<char>((slot >> (8 * k)) & 0xFF);
        at += count;
    }
    out.resize(at);
}

void AnsiEncoder::EncodeStored(std::string_view line, std::string& out)
{
    if (utf8_) {
        AppendWtf8AsUtf8(line, out);
        return;
    }
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end) {
        const char* ascii = SkipAsciiBytes(p, end);
        out.append(p, ascii);
        p = ascii;
        if (p == end)
            break;
        // One step may cover several bytes and yield more than one unit: count drives the output,
        // length moves p.
        const Wtf8Step s = Wtf8StepAt(reinterpret_cast<const unsigned char*>(p));
        for (size_t k = 0; k < s.count; ++k)
            Put(s.units[k], out);
        p += s.length;
    }
}

void AnsiEncoder::Put(char16_t c, std::string& out)
{
    const uint32_t slot = Slot(c);
    for (uint32_t k = 0; k < slot >> 24; ++k)
        out += static_cast<char>((slot >> (8 * k)) & 0xFF);
}

uint32_t AnsiEncoder::Slot(char16_t c)
{
    uint32_t& slot = cache_[c];
    if (slot == 0) {
        std::string bytes = codePage_.Encode(c);
        // An empty answer would leave the slot at 0, read as not asked, and drop the character;
        // more than three bytes would run into the count.
        if (bytes.empty() || bytes.size() > 3)
            bytes = "?";
        slot = static_cast<uint32_t>(bytes.size()) << 24;
        // Bytes 82 A0 are kept as 0x0200A082. The cast to unsigned char stops a byte above 7F from
        // sign-extending over the count.
        for (size_t k = 0; k < bytes.size(); ++k)
            slot |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    }
    return slot;
}

LineEncoder::LineEncoder(TextEncoding enc) : enc_(enc)
{
    if (enc_ == TextEncoding::Ansi)
        ansi_.emplace();
}

// To be called once, before the first line; ANSI appends nothing.
void LineEncoder::Begin(std::string& out) const
{
    if (enc_ == TextEncoding::Utf8)
        out += "\xEF\xBB\xBF";
    else if (enc_ == TextEncoding::Utf16LE || enc_ == TextEncoding::Utf16BE)
        EncodeUtf16(u"\uFEFF", enc_ == TextEncoding::Utf16BE, out);
}

void LineEncoder::Line(std::u16string_view line, std::string& out)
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
        // The line end goes through the same encoder because it too needs two bytes a unit: 0D 00
        // 0A 00 in little-endian.
        EncodeUtf16(u"\r\n", enc_ == TextEncoding::Utf16BE, out);
        break;
    }
}

void LineEncoder::StoredLine(std::string_view line, std::string& out)
{
    switch (enc_) {
    case TextEncoding::Ansi:
        ansi_->EncodeStored(line, out);
        out += "\r\n";
        break;
    case TextEncoding::Utf8:
        AppendWtf8AsUtf8(line, out);
        out += "\r\n";
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        EncodeUtf16(Wtf8ToUnits(line), enc_ == TextEncoding::Utf16BE, out);
        EncodeUtf16(u"\r\n", enc_ == TextEncoding::Utf16BE, out);
        break;
    }
}

// ---- Whole texts -------------------------------------------------------------

std::u16string DecodeText(std::string_view bytes, TextEncoding& enc)
{
    const DetectedEncoding found = DetectEncoding(bytes);
    enc = found.encoding;
    std::u16string text;
    // bomSize is nonzero only when the mark was matched, so it cannot pass the end of bytes.
    TextDecoder(found.encoding).Decode(bytes.substr(found.bomSize), text);
    return text;
}

std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding enc)
{
    // The 2 is for CR LF. Lines "AB" and "" count 4 + 2 = 6 units: 14 bytes in UTF-16 with its
    // mark, within the 15 reserved.
    size_t units = 0;
    for (const auto& line : lines)
        units += line.size() + 2;
    LineEncoder encoder(enc);
    std::string out;
    // Room for ASCII and the byte-order mark; other text grows it as needed.
    out.reserve((enc == TextEncoding::Utf16LE || enc == TextEncoding::Utf16BE ? 2 : 1) * units + 3);
    // Runs even when there are no lines, so an empty Unicode text still carries its mark.
    encoder.Begin(out);
    for (const auto& line : lines)
        encoder.Line(line, out);
    return out;
}

} // namespace jwwgaibu
