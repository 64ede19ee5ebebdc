// What a tool needs around the exchange object: UTF-8 texts in and out, file
// names as std::filesystem::path, its arguments as typed, the folder of the
// running executable (where the host puts the exchange file), a small text
// file of its own such as its settings, and why a file could not be read or
// written. None of these functions throws for bad input.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "JwwFileError.h"

// UTF-16 of UTF-8 bytes (no byte-order mark is expected or removed). Each
// maximal ill-formed sequence (a stray or missing continuation byte, an
// overlong form, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD; never dropped, never passed through.
std::u16string Utf8ToText(std::string_view s);

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD (EF BF BD).
std::string TextToUtf8(std::u16string_view s);

// A UTF-8 text handed to an operation of TJGdata, made from bytes
// (std::string_view, std::string, "...") or from char8_t (std::u8string_view,
// std::u8string, u8"..."); a view, so the text must outlive the call. A null
// pointer is an empty text.
class TJwwUtf8Text {
public:
    TJwwUtf8Text(std::string_view s) : bytes_(s) {}
    TJwwUtf8Text(const std::string& s) : bytes_(s) {}
    TJwwUtf8Text(const char* s) : bytes_(s != nullptr ? std::string_view(s) : std::string_view()) {}
    // char may alias the bytes of any object.
    TJwwUtf8Text(std::u8string_view s) : bytes_(reinterpret_cast<const char*>(s.data()), s.size()) {}
    TJwwUtf8Text(const std::u8string& s) : TJwwUtf8Text(std::u8string_view(s)) {}
    TJwwUtf8Text(const char8_t* s) : TJwwUtf8Text(s != nullptr ? std::u8string_view(s) : std::u8string_view()) {}
    // The text's bytes.
    std::string_view Bytes() const { return bytes_; }

private:
    std::string_view bytes_;
};

// The path as the UTF-16 text the library's file functions take. On POSIX
// every byte survives: a byte that is no part of valid UTF-8 travels as
// U+DC80 + byte and names the same file again.
std::u16string PathToText(const std::filesystem::path& p);

// The folder of the running executable, found from the system, not from the
// current folder or argv[0]: on Windows the module's own file name (of any
// length), on Linux /proc/self/exe, on macOS the loader's path; links
// resolved on the last two. Empty when the system cannot tell.
std::filesystem::path ExeFolder();
// The full path of the running executable, found as ExeFolder finds it: the
// folder and the executable's own file name. Empty when the system cannot
// tell.
std::filesystem::path ExePath();

// The arguments after the program's name, as paths. On Windows they come
// from the wide command line and argc and argv are not read, since the narrow
// argv holds only what the ANSI code page can spell; elsewhere they are
// argv[1] .. argv[argc - 1], the bytes as given, whatever their encoding.
// Empty when the system cannot tell. On Windows it needs shell32, which the
// CMake package and jwwgaibu.pc link.
std::vector<std::filesystem::path> ToolArguments(int argc, char** argv);

// The lines of a small text file of a tool's own, such as its settings,
// decoded as the exchange file is (by its byte-order mark, else in the ANSI
// code page), lines ending at CR LF, LF or CR. Only the first maxBytes bytes
// are read, as if the file ended there, so that a long file costs no memory.
// False, with no lines, when the file cannot be read.
bool ReadTextFile(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines);

// Writes lines to path as UTF-8 with byte-order mark, CR LF after each,
// replacing the file as SaveTempFile does: atomically where the system
// allows. A file that holds exactly those bytes already is left as it is
// (true). False on any failure.
bool WriteTextFile(const std::u16string& path, std::span<const std::u16string> lines);

// Writes lines to path in the host's ANSI code page (932), CR LF after each,
// as a tool's Windows users open a readme.txt in any editor, replacing the
// file as WriteTextFile does. False, writing nothing, when a line holds a
// character the code page lacks (it would become "?"), and on any failure.
bool WriteAnsiTextFile(const std::u16string& path, std::span<const std::u16string> lines);
