// Whole text files as lists of lines, for tests, fuzz targets and
// benchmarks: the product reads its files a line at a time and never needs
// one whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"

namespace jwwgaibu {

// Loads the file at path into lines. False when it cannot be read (missing,
// a folder, no access); lines and enc are then left empty and Ansi.
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines, TextEncoding& enc);

// Reads the file at path and calls onLine for each of its lines without
// keeping them all. False when the file cannot be read, or a read fails in
// mid-file (after some lines were given).
bool ForEachFileLine(const std::u16string& path, TextEncoding& enc,
                     const std::function<void(std::u16string_view)>& onLine);

} // namespace jwwgaibu
