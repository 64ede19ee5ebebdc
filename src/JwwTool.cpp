// The helpers around the exchange object: UTF-8 texts, paths, the folder of
// the executable and the texts of the file errors.
#include "JwwTool.h"

#include "Platform.h"
#include "TextFile.h"

// Returns string literals, which the caller must not free. Other and any value outside the
// enumeration reach the last return, so the result is never null.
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
    return jwwgaibu::DecodeUtf8Text(s);
}

std::string TextToUtf8(std::u16string_view s)
{
    return jwwgaibu::EncodeUtf8Text(s);
}

std::u16string PathToText(const std::filesystem::path& p)
{
#ifdef _WIN32
    // Windows names are UTF-16 already, unpaired surrogates included.
    const std::wstring& native = p.native();
    return std::u16string(native.begin(), native.end());
#else
    // Outside Windows the native form is a string of bytes, so it needs a conversion rather than a
    // copy.
    return jwwgaibu::platform::PathFromNative(p.native());
#endif
}

std::filesystem::path ExeFolder()
{
    return jwwgaibu::platform::ExecutablePath().parent_path();
}
