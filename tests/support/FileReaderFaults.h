// The test seam of the file reader: a read that fails where a test
// chooses, as a failing disk would, and how many reads a load took.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace jwwgaibu::platform {

class FileReaderFaults {
public:
    // The nth call of Read on file (1: the first) and every later one fail.
    static void FailFromRead(FileReader& file, int64_t n) { file.failFrom_ = n; }
    // How many times Read was called on file.
    static int64_t Reads(const FileReader& file) { return file.reads_; }
};

} // namespace jwwgaibu::platform
