// The helpers around the exchange object: UTF-8 texts, paths, the folder of
// the executable, a tool's own text files and the texts of the file errors.
#include "JwwTool.h"

#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "text/Utf8.h"

// Thin helpers that keep no state, so they can be called in any order. Text crosses between UTF-8
// and UTF-16 through the shared converters, and file work goes to the platform and text-file
// layers. FileErrorText turns an error code into a fixed English phrase, falling back to one
// general phrase for Other and for a value outside the enum.
const char* FileErrorText(TJwwFileError e)
{
    switch (e) {
    case TJwwFileError::None: return "no error";
    case TJwwFileError::NotFound: return "the file or a folder on its path does not exist";
    case TJwwFileError::NotAFile: return "not a regular file";
    case TJwwFileError::NoAccess: return "access denied";
    case TJwwFileError::DiskFull: return "the disk is full or the file too large";
    case TJwwFileError::OutOfMemory: return "out of memory";
    case TJwwFileError::ReadFailed: return "reading failed";
    case TJwwFileError::WriteFailed: return "writing failed";
    case TJwwFileError::BadName: return "the name cannot name a file";
    case TJwwFileError::Other: break;
    }
    return "the system refused the file";
}

std::u16string Utf8ToText(std::string_view s)
{
    // A UTF-8 sequence never needs more UTF-16 units than it has bytes, so one unit per byte is
    // room enough; the end pointer the decoder returns then gives the real length. A three-byte
    // kana gets 3 units here and is cut to 1.
    std::u16string text(s.size(), u'\0');
    text.resize(static_cast<size_t>(jwwgaibu::DecodeUtf8(s, text.data()) - text.data()));
    return text;
}

std::string TextToUtf8(std::u16string_view s)
{
    std::string bytes;
    bytes.reserve(s.size());
    jwwgaibu::EncodeUtf8(s, bytes);
    return bytes;
}

std::u16string PathToText(const std::filesystem::path& p)
{
#ifdef _WIN32
    // Windows names are UTF-16 already, unpaired surrogates included.
    const std::wstring& native = p.native();
    return std::u16string(native.begin(), native.end());
#else
    return jwwgaibu::platform::PathFromNative(p.native());
#endif
}

std::filesystem::path ExeFolder()
{
    return ExePath().parent_path();
}

std::filesystem::path ExePath()
{
    return jwwgaibu::platform::ExecutablePath();
}

bool ReadTextFile(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines)
{
    // The encoding stops here: callers get the lines and the success flag only.
    jwwgaibu::TextEncoding enc{};
    return jwwgaibu::LoadTextLinesPrefix(path, maxBytes, lines, enc);
}

bool WriteTextFile(const std::u16string& path, std::span<const std::u16string> lines)
{
    return jwwgaibu::SaveTextLines(path, lines, jwwgaibu::TextEncoding::Utf8);
}
