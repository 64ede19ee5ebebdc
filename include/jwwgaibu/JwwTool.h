// What a tool needs around the exchange object: UTF-8 texts in and out, file
// names as std::filesystem::path, the folder of the running executable (where
// the host puts the exchange file), and why a file could not be read or
// written. None of these functions throws for bad input.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "JwwFileError.h"

// UTF-16 of UTF-8 bytes (no byte-order mark is expected or removed). Each
// maximal ill-formed sequence (a stray or missing continuation byte, an
// overlong form, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD; never dropped, never passed through.
std::u16string Utf8ToText(std::string_view s);

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD (EF BF BD).
std::string TextToUtf8(std::u16string_view s);

// The path as the UTF-16 text the library's file functions take. On POSIX
// every byte survives: a byte that is no part of valid UTF-8 travels as
// U+DC80 + byte and names the same file again.
std::u16string PathToText(const std::filesystem::path& p);

// The folder of the running executable, found from the system, not from the
// current folder or argv[0]: on Windows the module's own file name (of any
// length), on Linux /proc/self/exe, on macOS the loader's path; links
// resolved on the last two. Empty when the system cannot tell.
std::filesystem::path ExeFolder();
