// A tool's own small text files of JwwTool.h, such as its settings: read as
// the exchange file is, written as UTF-8 with byte-order mark.
#include "JwwTool.h"

#include "platform/TextFile.h"

bool ReadTextFile(const std::u16string& path, size_t maxBytes, std::vector<std::u16string>& lines)
{
    jwwgaibu::TextEncoding enc{};
    return jwwgaibu::LoadTextLinesPrefix(path, maxBytes, lines, enc);
}

bool WriteTextFile(const std::u16string& path, std::span<const std::u16string> lines)
{
    return jwwgaibu::SaveTextLines(path, lines, jwwgaibu::TextEncoding::Utf8);
}
