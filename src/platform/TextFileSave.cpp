// Saving lines as a text file: encoded a piece at a time and written through
// the atomic replacement of the target.

#include "platform/TextFile.h"

#include <algorithm>

#include "platform/FileReplace.h"
#include "platform/OrderedPipeline.h"

namespace jwwgaibu {

namespace {

// Bytes encoded before they are written.
constexpr size_t kPieceBytes = 64 * 1024;

// Encodes lines i = 0 .. count - 1, each by put(encoder, i, piece), and
// writes them a piece at a time: the lines are in memory already, their
// bytes need not be as well.
template <typename PutLine>
bool SaveLines(const std::u16string& path, size_t count, PutLine put, TextEncoding enc, TJwwFileError* error)
{
    FileReplacer file(path);
    const auto write = [&] {
        LineEncoder encoder(enc);
        std::string piece;
        piece.reserve(kPieceBytes);
        encoder.Begin(piece);
        for (size_t i = 0; i < count; ++i) {
            put(encoder, i, piece);
            if (piece.size() >= kPieceBytes) {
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

// SaveLines with the lines encoded in chunks of perChunk lines on up to
// threads threads, each chunk by an encoder of its own (a line's bytes
// depend on nothing but the line), and written in order.
template <typename PutLine>
bool SaveLinesOnThreads(const std::u16string& path, size_t count, PutLine put, TextEncoding enc,
                        TJwwFileError* error, int32_t threads, size_t perChunk)
{
    struct TSlot {
        size_t from = 0, to = 0;
        std::string bytes;
    };
    FileReplacer file(path);
    const auto write = [&] {
        std::string head;
        LineEncoder(enc).Begin(head);
        if (!file.Write(head))
            return false;
        TOrderedPipeline<TSlot> pipeline(threads, static_cast<size_t>(threads) + 2, [&](TSlot& s) {
            LineEncoder encoder(enc);
            s.bytes.clear();
            for (size_t i = s.from; i < s.to; ++i)
                put(encoder, i, s.bytes);
        });
        size_t next = 0;
        bool written = true;
        pipeline.Run(
            [&](TSlot& s) {
                if (next >= count)
                    return false;
                s.from = next;
                s.to = next + std::min(perChunk, count - next);
                next = s.to;
                return true;
            },
            [&](TSlot& s) {
                written = file.Write(s.bytes);
                return written;
            });
        return written && file.Commit();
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
    const auto put = [&](LineEncoder& encoder, size_t i, std::string& out) { encoder.Line(lines[i], out); };
    return SaveLines(path, lines.size(), put, enc, error);
}

bool SaveTextLines(const std::u16string& path, const PackedLines& lines, TextEncoding enc, TJwwFileError* error,
                   int32_t threads, size_t linesPerChunk)
{
    const auto put = [&](LineEncoder& encoder, size_t i, std::string& out) {
        if (i >= lines.ends.size()) {
            encoder.StoredLine({}, out);
            return;
        }
        const size_t start = i == 0 ? 0 : lines.ends[i - 1];
        encoder.StoredLine(lines.text.substr(start, lines.ends[i] - start), out);
    };
    if (threads > 1 && lines.count > linesPerChunk)
        return SaveLinesOnThreads(path, lines.count, put, enc, error, threads, std::max<size_t>(linesPerChunk, 1));
    return SaveLines(path, lines.count, put, enc, error);
}

} // namespace jwwgaibu
