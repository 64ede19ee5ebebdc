// Reading a text file a piece at a time: each piece cut after its last line
// end, decoded and split into lines, the unfinished line kept for the next.

#include "platform/TextFile.h"

#include <algorithm>
#include <cstring>

#include "platform/Platform.h"

namespace jwwgaibu {

namespace {

// Bytes decoded at a time when a file is walked line by line.
constexpr size_t kChunkBytes = 64 * 1024;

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
    const DetectedEncoding found = DetectEncoding(std::string_view(buf.data(), have));
    enc = found.encoding;
    TextDecoder decoder(found.encoding);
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

} // namespace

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

void ForEachPieceLine(TextDecoder& decoder, std::string_view bytes, std::u16string& text,
                      const std::function<void(std::u16string_view)>& onLine)
{
    if (decoder.IsUtf16()) {
        decoder.Decode(bytes, text);
        ForEachLine(text, onLine);
        return;
    }
    // A line at a time, as ForEachFileLineIf decodes the lines it keeps:
    // the file's text is never held as UTF-16 beside its bytes.
    const auto every = [](std::string_view, bool) { return true; };
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    ForEachKeptLine(begin, begin + bytes.size(), every, [&](const unsigned char* b, const unsigned char* e) {
        decoder.Decode(std::string_view(reinterpret_cast<const char*>(b), static_cast<size_t>(e - b)), text);
        onLine(text);
    });
}

bool ForEachFileLine(platform::FileReader& file, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine)
{
    std::u16string text;
    return ForEachRegion(file, enc, [&](TextDecoder& decoder, std::string_view bytes) {
        ForEachPieceLine(decoder, bytes, text, onLine);
    });
}

// ---- TextFilePieces ----------------------------------------------------------

bool TextFilePieces::Fill(size_t want)
{
    while (buf_.size() < want && !atEnd_) {
        const size_t have = buf_.size();
        buf_.resize(std::max(want, have + kChunkBytes));
        const int64_t n = file_.Read(buf_.data() + have, buf_.size() - have);
        buf_.resize(have + static_cast<size_t>(std::max<int64_t>(n, 0)));
        if (n < 0)
            return false;
        atEnd_ = n == 0;
    }
    return true;
}

bool TextFilePieces::Start()
{
    if (!file_.IsOpen() || !Fill(2 * kChunkBytes))
        return false;
    const DetectedEncoding found = DetectEncoding(buf_);
    enc_ = found.encoding;
    unit_ = enc_ == TextEncoding::Utf16LE || enc_ == TextEncoding::Utf16BE ? 2 : 1;
    bigEndian_ = enc_ == TextEncoding::Utf16BE;
    buf_.erase(0, found.bomSize);
    return true;
}

int TextFilePieces::Next(std::string& piece)
{
    // Whole code units, so that a unit is never cut.
    size_t want = std::max(pieceBytes_ - pieceBytes_ % unit_, unit_);
    for (;;) {
        if (!Fill(want))
            return -1;
        if (buf_.empty())
            return 0;
        const bool last = atEnd_ && buf_.size() <= want;
        const size_t cut = last ? buf_.size() : LastLineEnd(std::string_view(buf_).substr(0, want), unit_, bigEndian_);
        if (cut > 0) {
            piece.assign(buf_, 0, cut);
            buf_.erase(0, cut);
            return 1;
        }
        // No line end in the first want bytes: a longer piece.
        want *= 2;
    }
}

bool ForEachFileLineIf(platform::FileReader& file, TextEncoding& enc,
                       const std::function<bool(std::string_view head, bool whole)>& keep,
                       const std::function<void(std::u16string_view)>& onLine)
{
    std::u16string text;
    return ForEachRegion(file, enc, [&](TextDecoder& decoder, std::string_view bytes) {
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

} // namespace jwwgaibu
