// jww-ansi: a UTF-8 text file converted into what a tool's Windows users
// open in any editor: code page 932, CR LF after every line, through the library's
// own text codec. Fails, writing nothing, on a character the code page
// lacks, rather than letting it become "?".
//
//   jww-ansi IN OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "JwwTool.h"
#include "platform/TextFile.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

int main(int argc, char* argv[])
{
    // The names as typed, on Windows from the wide command line.
    const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
    if (args.size() != 2) {
        std::fputs("usage: jww-ansi IN OUT\n", stderr);
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "jww-ansi: cannot read %s\n", ArgumentText(args[0]).c_str());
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
        std::fprintf(stderr, "jww-ansi: %s holds characters that code page 932 lacks\n",
                     ArgumentText(args[0]).c_str());
        return 1;
    }

    std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "jww-ansi: cannot write %s\n", ArgumentText(args[1]).c_str());
        return 1;
    }
    return 0;
}
