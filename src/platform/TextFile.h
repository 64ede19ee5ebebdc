// Text files as lines: reading one a line at a time without holding it
// whole, and saving a list of lines atomically.
//
// Reading detects a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE) and falls
// back to the ANSI code page (the active code page on Windows, code page 932
// elsewhere; where the active code page is UTF-8, ANSI text is UTF-8 without
// byte-order mark). Lines end at CR LF, LF or CR; a last line without a line end is
// a line; an empty file, or one of only a byte-order mark, has no lines.
// Undecodable UTF-8 becomes U+FFFD; ANSI bytes decode as Windows decodes
// them, except that a lead byte before a NUL, CR or LF stands alone. Saving writes
// ANSI without byte-order mark or UTF-8 with it, CR LF after every line, and
// replaces the target atomically. Failures are reported through the result,
// never thrown. The encodings are TextCodec.h's, the lines LineSplit.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "JwwFileError.h"
#include "platform/LineSplit.h"
#include "platform/TextCodec.h"

namespace jwwgaibu {

namespace platform {
class FileReader;
}

// The lines of the file at path's first maxBytes bytes only, as if the file
// ended there: memory stays bounded however long the file is. False when it
// cannot be read (missing, a folder, no access); lines and enc are then
// left empty and Ansi.
bool LoadTextLinesPrefix(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines,
                         TextEncoding& enc);

// Reads the file of a reader opened already and calls onLine for each of
// its lines without keeping them all. False when the file cannot be read,
// or a read fails in mid-file (after some lines were given).
bool ForEachFileLine(platform::FileReader& file, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine);

// ForEachFileLine for the lines that keep(head, whole) asks for. head is the
// line's first code units (bytes, or UTF-16 units), at most kLineHeadUnits,
// one byte each: an ASCII character as itself, any other unit as some byte
// from 0x80 up, so only the bytes before the first such byte are characters
// of the line. whole tells that head is the whole line. keep must answer
// true whenever head alone cannot tell. A line not kept is not decoded at
// all, and no line outlives its call: memory stays bounded however long the
// file is (save for a line longer than the read buffer).
bool ForEachFileLineIf(platform::FileReader& file, TextEncoding& enc,
                       const std::function<bool(std::string_view head, bool whole)>& keep,
                       const std::function<void(std::u16string_view)>& onLine);

// The lines of one piece of a file, cut after a line end as
// TextFilePieces cuts it, decoded by decoder as ForEachFileLine decodes
// them; text is the storage of the decoded line, kept between calls.
void ForEachPieceLine(TextDecoder& decoder, std::string_view bytes, std::u16string& text,
                      const std::function<void(std::u16string_view)>& onLine);

// A text file of a reader opened already, as pieces of about pieceBytes,
// each ending just after a line end (the last at the file's end), for
// decoding apart: every piece decodes as it would in the whole, so the
// lines of the pieces, in order, are the file's lines.
class TextFilePieces {
public:
    TextFilePieces(platform::FileReader& file, size_t pieceBytes) : file_(file), pieceBytes_(pieceBytes) {}

    // Reads the file's start and finds its encoding; false when that fails.
    bool Start();
    TextEncoding Encoding() const { return enc_; }
    // Replaces piece with the next piece, the byte-order mark left out: 1,
    // or 0 at the end of the file, -1 when a read fails.
    int Next(std::string& piece);

private:
    // Reads until buf_ holds at least want bytes or the file ends.
    bool Fill(size_t want);

    platform::FileReader& file_;
    size_t pieceBytes_;
    TextEncoding enc_ = TextEncoding::Ansi;
    size_t unit_ = 1;
    bool bigEndian_ = false;
    bool atEnd_ = false;
    std::string buf_; // bytes read and not yet given
};

// Writes lines to path in enc as EncodeLines does, through
// FileReplacer: atomically through a temporary file beside it, or in
// place where that cannot be. False on any failure; the temporary file is
// then removed, and the target is left as it was (or empty, when it was
// being rewritten in place).
// error, when given, receives why it failed (None on success).
bool SaveTextLines(const std::u16string& path, std::span<const std::u16string> lines, TextEncoding enc,
                   TJwwFileError* error = nullptr);

// Lines held as one text in the command buffer's form (text/Wtf8.h) with
// the end of each: line i runs from the end of line i - 1 (0 for the first)
// to ends[i]; lines from ends.size() to count - 1 are empty.
struct PackedLines {
    std::string_view text;
    std::span<const uint32_t> ends;
    size_t count;
};
// SaveTextLines of packed lines, encoded straight from their text: the
// bytes SaveTextLines writes for their UTF-16 texts. With threads above 1
// the lines are encoded in chunks of linesPerChunk on that many threads and
// written in order: the same bytes.
bool SaveTextLines(const std::u16string& path, const PackedLines& lines, TextEncoding enc,
                   TJwwFileError* error = nullptr, int32_t threads = 1, size_t linesPerChunk = 8192);

} // namespace jwwgaibu
