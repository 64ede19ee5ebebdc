// The paths of JwwTool.h: a path as the text the library's file functions
// take, and the running executable's own path and folder.
#include "JwwTool.h"

#include "platform/Platform.h"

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
