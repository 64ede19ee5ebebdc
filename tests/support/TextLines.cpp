// Whole text files as lists of lines, over the product's line-by-line read.
#include "support/TextLines.h"

#include "platform/Platform.h"

namespace jwwgaibu {

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines, TextEncoding& enc)
{
    lines.clear();
    const bool loaded = ForEachFileLine(path, enc, [&](std::u16string_view line) { lines.emplace_back(line); });
    if (!loaded)
        lines.clear();
    return loaded;
}

bool ForEachFileLine(const std::u16string& path, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine)
{
    platform::FileReader file(path);
    return ForEachFileLine(file, enc, onLine);
}

} // namespace jwwgaibu
