// The kit's texts on Windows: to a console as UTF-16 through WriteConsoleW
// (the console's code page is most often 932 or 437, not UTF-8); to a file
// or a pipe as UTF-8 bytes.
#include "Console.h"

#include <io.h>
#include <string>
#include <windows.h>

#include "JwwTool.h"

namespace kit {

void Put(std::FILE* stream, std::string_view utf8)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
        std::fflush(stream);
        const std::u16string text = Utf8ToText(utf8);
        const auto* p = reinterpret_cast<const wchar_t*>(text.data());
        size_t left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD n = left > 16384 ? 16384 : static_cast<DWORD>(left);
            if (!WriteConsoleW(h, p, n, &written, nullptr) || written == 0)
                break;
            p += written;
            left -= written;
        }
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

} // namespace kit
