// Code page 932 exactly as Windows converts it (default flags: unmapped
// pairs decode to U+30FB, best fit on when encoding), from a table generated
// once from Windows' own conversion. The POSIX build converts with it; the
// tests hold the Windows build to it.
#pragma once

#include <cstdint>
#include <string>

namespace jwwgaibu::cp932 {

// True when b starts a two-byte character.
bool IsLead(unsigned char b);

// The unit of one byte; of a lead byte standing alone, U+30FB.
char16_t DecodeSingle(unsigned char b);

// The unit of a lead byte and the byte after it, whatever that byte is.
char16_t DecodePair(unsigned char lead, unsigned char trail);

// The one or two bytes of a UTF-16 code unit as Windows encodes it on its
// own; a surrogate, paired or not, and a unit the code page lacks give '?'.
std::string Encode(char16_t c);

} // namespace jwwgaibu::cp932
