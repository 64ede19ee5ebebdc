// Converts a UTF-8 text file into what the program's Windows users open in
// any editor: code page 932, CR LF after every line, through the library's
// own text codec. Fails, writing nothing, on a character the code page
// lacks, rather than letting it become "?".
//
//   ansi_text IN OUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: ansi_text IN OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ansi_text: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without its byte-order mark the decoder would take the file for ANSI.
    if (!bytes.starts_with(kUtf8Bom))
        bytes.insert(0, kUtf8Bom);

    jwwgaibu::TextEncoding enc{};
    const std::u16string text = jwwgaibu::DecodeText(bytes, enc);
    std::vector<std::u16string> lines;
    jwwgaibu::ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    const std::string out = jwwgaibu::EncodeLines(lines, jwwgaibu::TextEncoding::Ansi);

    // What the code page lacks comes back as "?", or, from invalid UTF-8, as
    // U+FFFD, which it lacks too: the text read back differs.
    std::u16string expected;
    for (const std::u16string& line : lines)
        expected += line + u"\r\n";
    jwwgaibu::TextEncoding back{};
    if (jwwgaibu::DecodeText(out, back) != expected || back != jwwgaibu::TextEncoding::Ansi) {
        std::fprintf(stderr, "ansi_text: %s holds characters that code page 932 lacks\n", argv[1]);
        return 1;
    }

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "ansi_text: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
