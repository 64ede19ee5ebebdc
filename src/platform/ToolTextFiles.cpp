// A tool's own small text files of JwwTool.h, such as its settings: read as
// the exchange file is, written as UTF-8 with byte-order mark.
#include "JwwTool.h"

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace {

// Files up to this size are compared before they are written again.
constexpr size_t kCompareBytes = 64 * 1024;

// True when the file at path holds exactly bytes.
bool Holds(const std::u16string& path, std::string_view bytes)
{
    jwwgaibu::platform::FileReader file(path);
    if (!file.IsOpen() || file.SizeHint() != static_cast<int64_t>(bytes.size()))
        return false;
    // One byte more than expected tells a file that grew since.
    std::string have(bytes.size() + 1, '\0');
    size_t got = 0;
    while (got < have.size()) {
        const int64_t n = file.Read(have.data() + got, have.size() - got);
        if (n <= 0) {
            if (n < 0)
                return false;
            break;
        }
        got += static_cast<size_t>(n);
    }
    return std::string_view(have.data(), got) == bytes;
}

} // namespace

bool ReadTextFile(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines)
{
    jwwgaibu::TextEncoding enc{};
    return jwwgaibu::LoadTextLinesPrefix(path, maxBytes, lines, enc);
}

bool WriteTextFile(const std::u16string& path, std::span<const std::u16string> lines)
{
    // A tool's settings mostly come back as they were read: a file that
    // holds its bytes already is not written again, which spares the run a
    // flush to disk and a rename.
    const std::string bytes = jwwgaibu::EncodeLines(lines, jwwgaibu::TextEncoding::Utf8);
    if (bytes.size() <= kCompareBytes && jwwgaibu::platform::IsRegularFile(path) && Holds(path, bytes))
        return true;
    return jwwgaibu::SaveTextLines(path, lines, jwwgaibu::TextEncoding::Utf8);
}
