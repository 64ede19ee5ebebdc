// The few services of the operating system the library needs. One backend
// per platform implements them; nothing above this header sees the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jwwgaibu::platform {

// Reads the whole regular file at path into bytes. False when it cannot.
bool ReadWholeFile(const std::u16string& path, std::string& bytes);

// Writes bytes to a new temporary file beside path and renames it over path.
// False on any failure, after removing the temporary file.
bool ReplaceFile(const std::u16string& path, std::string_view bytes);

// Reads a regular file from its start piece by piece, so that a large file
// is never held whole.
class FileReader {
public:
    // Opens the regular file at path; a folder, a FIFO or a device is refused.
    explicit FileReader(const std::u16string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when the file could not be opened.
    bool IsOpen() const;
    // Reads up to size bytes into out: how many it read, 0 at the end of the
    // file, -1 when reading fails.
    int64_t Read(char* out, size_t size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ReplaceFile piece by piece: writes a new temporary file beside path and,
// on Commit, renames it over path. A replacer destroyed without a successful
// Commit removes its temporary file and leaves path as it was.
class FileReplacer {
public:
    explicit FileReplacer(const std::u16string& path);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Appends bytes to the temporary file; false when the file could not be
    // created or written, and from then on.
    bool Write(std::string_view bytes);
    // Flushes and closes the temporary file and renames it over path. False
    // on any failure, after removing the temporary file.
    bool Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when a regular file (or a link to one) exists at path.
bool IsRegularFile(const std::u16string& path);

// Deletes the file at path; false on failure.
bool RemoveFile(const std::u16string& path);

// True while the Escape key is down (never, where there is no keyboard state).
bool EscapeKeyDown();

// The ANSI code page: the active one on Windows, converted by the system
// with its default flags; 932 elsewhere, converted by the table of our own
// that gives what Windows gives. Decodes and encodes one character of the
// code page (one or two bytes).
class AnsiCodePage {
public:
    AnsiCodePage();
    ~AnsiCodePage();
    AnsiCodePage(const AnsiCodePage&) = delete;
    AnsiCodePage& operator=(const AnsiCodePage&) = delete;

    // The code page's number (932, 1252, 65001 ...).
    uint32_t Number() const;
    // True when b starts a two-byte character.
    bool IsLeadByte(unsigned char b) const;
    // The UTF-16 code unit of one byte, or of a lead byte and the byte after
    // it, as the conversion gives it (bytes that are no character give the
    // code page's default character).
    char16_t Decode(std::string_view bytes) const;
    // The bytes of one UTF-16 code unit as the conversion gives them: a near
    // form where the code page has one, the default character ('?') where
    // it has none and for a surrogate.
    std::string Encode(char16_t c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace jwwgaibu::platform
