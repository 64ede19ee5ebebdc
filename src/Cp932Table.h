// Code page 932 exactly as Windows converts it (default flags: unmapped
// pairs decode to U+30FB, best fit on when encoding), from a table generated
// once from Windows' own conversion. The POSIX build converts with it; the
// tests hold the Windows build to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jwwgaibu::cp932 {

// True when b starts a two-byte character.
bool IsLead(unsigned char b);

// The unit of one byte; of a lead byte standing alone, U+30FB.
char16_t DecodeSingle(unsigned char b);

// The unit of a lead byte and the byte after it, whatever that byte is.
char16_t DecodePair(unsigned char lead, unsigned char trail);

// Encodes UTF-16 code units one at a time as Windows does; a surrogate,
// paired or not, and a unit the code page lacks give '?'.
class Encoder {
public:
    Encoder();

    // The one or two bytes of unit c.
    std::string Encode(char16_t c) const;

private:
    // Per unit: one byte, or lead << 8 | trail.
    std::vector<uint16_t> bytes_;
};

} // namespace jwwgaibu::cp932
