// The encodings of a text file: finding one from the byte-order mark,
// decoding bytes that never stops at a bad one, encoding lines with the
// file's conventions. Text files (TextFile.h) read and write through these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace jwwgaibu {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding a file's first bytes announce, and the size of its
// byte-order mark (0 for ANSI, which has none).
struct DetectedEncoding {
    TextEncoding encoding;
    size_t bomSize;
};
DetectedEncoding DetectEncoding(std::string_view bytes);

// A table of 65536 values made a page of 256 at a time as they are asked
// for: a run meets few pages, and a small run should not clear the whole.
template <typename T>
class PagedTable {
public:
    T& operator[](unsigned key)
    {
        auto& page = pages_[key >> 8 & 0xFF];
        if (!page)
            page = std::make_unique<std::array<T, 256>>();
        return (*page)[key & 0xFF];
    }

private:
    std::array<std::unique_ptr<std::array<T, 256>>, 256> pages_;
};

// Decodes the body of a file (the bytes after its byte-order mark) in one
// encoding. ANSI asks the code page one character at a time, remembering
// each answer: the file's alphabet is small.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding enc);

    // Replaces out with the UTF-16 text of bytes.
    void Decode(std::string_view bytes, std::u16string& out);

    bool IsUtf16() const { return enc_ == TextEncoding::Utf16LE || enc_ == TextEncoding::Utf16BE; }

private:
    char16_t* DecodeAnsi(std::string_view bytes, char16_t* out);
    // Asks the code page for the character of size bytes at p and
    // remembers it under key.
    char16_t Ask(unsigned key, size_t size, const unsigned char* p);

    TextEncoding enc_;
    std::optional<platform::AnsiCodePage> codePage_;
    bool ansiIsUtf8_ = false;
    std::array<bool, 256> lead_{};
    // 0: not asked yet (no byte above 7F, alone or with a second byte other
    // than NUL, decodes to U+0000).
    PagedTable<char16_t> cache_;
};

// Encodes lines in the ANSI code page one UTF-16 code unit at a time, as the
// code page's conversion does (a surrogate, paired or lone, is '?').
class AnsiEncoder {
public:
    AnsiEncoder();

    void Encode(std::u16string_view line, std::string& out);
    // The same for a line in the command buffer's form (text/Wtf8.h): its
    // ASCII runs as they stand, each other code unit as Encode takes it.
    void EncodeStored(std::string_view line, std::string& out);

private:
    // The bytes of c: their count in the top byte (0: not asked yet), up
    // to three bytes below it, the first lowest.
    uint32_t Slot(char16_t c);

    // Appends the bytes of c.
    void Put(char16_t c, std::string& out);

    platform::AnsiCodePage codePage_;
    bool utf8_;
    PagedTable<uint32_t> cache_;
};

// Encodes lines one after the other in one of the file encodings, each
// followed by CR LF, after the byte-order mark of a Unicode encoding.
class LineEncoder {
public:
    explicit LineEncoder(TextEncoding enc);

    void Begin(std::string& out) const;
    void Line(std::u16string_view line, std::string& out);
    // The same for a line in the command buffer's form, which gives the same
    // bytes as Line of its UTF-16 text.
    void StoredLine(std::string_view line, std::string& out);

private:
    TextEncoding enc_;
    std::optional<AnsiEncoder> ansi_;
};

// Decodes bytes as a whole file would be: byte-order mark first, else ANSI.
// enc receives the encoding used.
std::u16string DecodeText(std::string_view bytes, TextEncoding& enc);

// Encodes lines as a file's bytes: ANSI as Windows converts each code unit
// (best fit on; a unit the code page lacks, or a surrogate, becomes '?'), or UTF-8 or UTF-16 with byte-order
// mark (a lone surrogate becomes U+FFFD in UTF-8); CR LF after every line.
std::string EncodeLines(std::span<const std::u16string> lines, TextEncoding enc);

} // namespace jwwgaibu
