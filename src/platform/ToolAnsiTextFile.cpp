// A tool's text for its Windows users, in code page 932 (JwwTool.h): refused
// whole rather than written with "?" where the code page lacks a character.
#include "JwwTool.h"

#include "platform/TextFile.h"

bool WriteAnsiTextFile(const std::u16string& path, std::span<const std::u16string> lines)
{
    const std::string bytes = jwwgaibu::EncodeLines(lines, jwwgaibu::TextEncoding::Ansi);
    // What the code page lacks comes back as "?" (U+FFFD, from bad UTF-8,
    // too): the text read back differs.
    std::u16string expected;
    for (const std::u16string& line : lines)
        expected += line + u"\r\n";
    jwwgaibu::TextEncoding back{};
    if (jwwgaibu::DecodeText(bytes, back) != expected || back != jwwgaibu::TextEncoding::Ansi)
        return false;
    return jwwgaibu::SaveTextLines(path, lines, jwwgaibu::TextEncoding::Ansi);
}
