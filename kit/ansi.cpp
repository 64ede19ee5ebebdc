// jww-ansi: a UTF-8 text file converted into what a tool's Windows users
// open in any editor: code page 932, CR LF after every line. Fails, writing
// nothing, on a character the code page lacks, rather than letting it
// become "?".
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
#include "Console.h"
#include "KitMessages.h"

namespace m = kit::messages;
using kit::Text;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The lines of text, ending at CR LF, LF or a lone CR; a last line end
// starts no line of its own.
std::vector<std::u16string> Lines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    // The names as typed, on Windows from the wide command line.
    const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
    if (args.size() != 2) {
        kit::Put(stderr, Text(m::kAnsiUsage));
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        kit::Put(stderr, Text(m::kAnsiCannotRead, {ArgumentText(args[0])}) + "\n");
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.starts_with(kUtf8Bom))
        bytes.erase(0, kUtf8Bom.size());
    // Bytes that are no UTF-8 become U+FFFD, which the code page lacks too.
    const std::vector<std::u16string> lines = Lines(Utf8ToText(bytes));
    if (!WriteAnsiTextFile(PathToText(args[1]), lines)) {
        kit::Put(stderr, Text(m::kAnsiCannotWrite, {ArgumentText(args[0]), ArgumentText(args[1])}) + "\n");
        return 1;
    }
    return 0;
}
