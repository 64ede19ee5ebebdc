// The kit's texts where the system is not Windows: the bytes as they are.
#include "Console.h"

namespace kit {

void Put(std::FILE* stream, std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

} // namespace kit
