// Saving lines as a text file: encoded a piece at a time and written through
// the atomic replacement of the target.

#include "platform/TextFile.h"

#include "platform/FileReplace.h"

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

} // namespace

bool SaveTextLines(const std::u16string& path, std::span<const std::u16string> lines, TextEncoding enc,
                   TJwwFileError* error)
{
    const auto put = [&](LineEncoder& encoder, size_t i, std::string& out) { encoder.Line(lines[i], out); };
    return SaveLines(path, lines.size(), put, enc, error);
}

bool SaveTextLines(const std::u16string& path, const PackedLines& lines, TextEncoding enc, TJwwFileError* error)
{
    const auto put = [&](LineEncoder& encoder, size_t i, std::string& out) {
        if (i >= lines.ends.size()) {
            encoder.StoredLine({}, out);
            return;
        }
        const size_t start = i == 0 ? 0 : lines.ends[i - 1];
        encoder.StoredLine(lines.text.substr(start, lines.ends[i] - start), out);
    };
    return SaveLines(path, lines.count, put, enc, error);
}

} // namespace jwwgaibu
