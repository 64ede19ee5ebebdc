// The kit's texts to standard output and standard error: UTF-8, as the
// tests and pipes read them; a Windows console is given its characters
// through the console's own call, so that Japanese shows whatever its code
// page.
#pragma once

#include <cstdio>
#include <string_view>

namespace kit {

// Writes utf8 to stream (stdout or stderr) as it stands.
void Put(std::FILE* stream, std::string_view utf8);

} // namespace kit
