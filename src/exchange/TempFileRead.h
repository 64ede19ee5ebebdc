// Loading an exchange file from a reader that is already open, which lets a
// test hand in a reader that fails where it chooses.
#pragma once

#include "JwwGaibu.h"
#include "platform/Platform.h"

namespace jwwgaibu {

// Reads the records of file into d as OpenTempFile(fn, parts) does. When the
// read or the memory fails at any point, d is left as it was before the
// call, with MojiCode false.
bool ReadTempFile(TJGdata& d, platform::FileReader& file, TJwwReadParts parts = TJwwReadParts::All);

} // namespace jwwgaibu
