// The overloads of OpenTempFile and SaveTempFile, each forwarding to the one
// that takes the name as UTF-16 and the parts to read, and why the last of
// them failed.
#include "JwwGaibu.h"

#include <exception>

bool TJGdata::OpenTempFile(const std::u16string& fn)
{
    return OpenTempFile(fn, TJwwReadParts::All);
}

bool TJGdata::OpenTempFile(const std::filesystem::path& fn)
{
    return OpenTempFile(fn, TJwwReadParts::All);
}

bool TJGdata::OpenTempFile(const std::filesystem::path& fn, TJwwReadParts parts)
{
    std::u16string name;
    try {
        name = PathToText(fn);
    } catch (const std::exception&) {
        MojiCode = false;
        FileErr = TJwwFileError::OutOfMemory;
        return false;
    }
    return OpenTempFile(name, parts);
}

bool TJGdata::OpenTempFile(const char16_t* fn)
{
    return OpenTempFile(std::u16string(fn != nullptr ? fn : u""));
}

bool TJGdata::SaveTempFile(const std::filesystem::path& fn)
{
    std::u16string name;
    try {
        name = PathToText(fn);
    } catch (const std::exception&) {
        FileErr = TJwwFileError::OutOfMemory;
        return false;
    }
    return SaveTempFile(name);
}

bool TJGdata::SaveTempFile(const char16_t* fn)
{
    return SaveTempFile(std::u16string(fn != nullptr ? fn : u""));
}

TJwwFileError TJGdata::LastFileError() const
{
    return FileErr;
}
