// The file helpers of MyFunc.h: whether a regular file is there, and its
// deletion, quiet for the empty name.
#include "MyFunc.h"

#include "platform/Platform.h"

bool FileExistsSafe(const std::u16string& fn)
{
    return !fn.empty() && jwwgaibu::platform::IsRegularFile(fn);
}

bool DeleteFileSafe(const std::u16string& fn)
{
    return !fn.empty() && jwwgaibu::platform::RemoveFile(fn);
}
