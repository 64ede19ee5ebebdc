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

// True when a regular file (or a link to one) exists at path.
bool IsRegularFile(const std::u16string& path);

// Deletes the file at path; false on failure.
bool RemoveFile(const std::u16string& path);

// True while the Escape key is down (never, where there is no keyboard state).
bool EscapeKeyDown();

// The ANSI code page: the active one on Windows, 932 elsewhere.
// Decodes one character of the code page (one or two bytes); nullopt when
// the bytes are no character of it.
class AnsiCodePage {
public:
    AnsiCodePage();
    ~AnsiCodePage();
    AnsiCodePage(const AnsiCodePage&) = delete;
    AnsiCodePage& operator=(const AnsiCodePage&) = delete;

    // True when b starts a two-byte character.
    bool IsLeadByte(unsigned char b) const;
    // The UTF-16 code unit of a one- or two-byte character, or nullopt.
    std::optional<char16_t> Decode(std::string_view bytes) const;
    // The bytes of one BMP character, or an empty string when the code page
    // has no such character.
    std::string Encode(char16_t c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace jwwgaibu::platform
