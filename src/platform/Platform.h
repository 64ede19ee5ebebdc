// The few services of the operating system the library needs. One backend
// per platform implements them; nothing above this header sees the platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "JwwFileError.h"

namespace jwwgaibu::platform {

#ifndef _WIN32
// The UTF-16 path of a native path's bytes: UTF-8 decoded, and each byte no
// UTF-8 sequence holds kept as the lone low surrogate U+DC80 .. U+DCFF, which
// the file functions here turn back into that byte. So any name the system
// gives survives the trip, and a path built from it names the same folder.
std::u16string PathFromNative(std::string_view bytes);
#endif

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
    // Why opening or the last Read failed; None while all went well.
    TJwwFileError Error() const { return error_; }
    // Reads up to size bytes into out: how many it read, 0 at the end of the
    // file, -1 when reading fails.
    int64_t Read(char* out, size_t size);
    // The file's size in bytes when opened, 0 when unknown: a hint only.
    int64_t SizeHint() const;

private:
    // Makes reads fail where a test chooses (tests/support).
    friend class FileReaderFaults;

    // Counts one more Read; false when it is to fail.
    bool CountRead() { return ++reads_ < failFrom_ || failFrom_ <= 0; }

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int64_t reads_ = 0;
    int64_t failFrom_ = 0;
    TJwwFileError error_ = TJwwFileError::None;
};

// True when a regular file (or a link to one) exists at path.
bool IsRegularFile(const std::u16string& path);

// None when a regular file (or a link to one) exists at path, else why not:
// NotFound, NotAFile, NoAccess (a folder on the way refused) ...
TJwwFileError RegularFileError(const std::u16string& path);

// The full path of the running executable, links resolved; empty when the
// system cannot tell.
std::filesystem::path ExecutablePath();

// Deletes the file at path; false on failure.
bool RemoveFile(const std::u16string& path);

// True while the Escape key is down (never, where there is no keyboard state).
bool EscapeKeyDown();

// The processors this process may run on (its affinity, where the system
// tells it), at least 1.
unsigned UsableProcessors();

// Hands the memory that finished worker threads freed, and that their
// allocator keeps for them, back to the system (where the C library keeps
// it per thread), so that it does not add to the process's peak.
void ReturnFreedMemory();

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
