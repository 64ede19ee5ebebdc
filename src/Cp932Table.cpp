// The generated code page 932 table and the inverse it implies.

#include "Cp932Table.h"

#include <array>

namespace jwwgaibu::cp932 {

namespace {

#include "Cp932Table.inc"

constexpr int kNotLead = -1;

// Each byte's row in kPairUnits, or kNotLead.
constexpr std::array<int, 256> MakeLeadRows()
{
    std::array<int, 256> rows{};
    rows.fill(kNotLead);
    for (size_t i = 0; i < kLeadBytes.size(); ++i)
        rows[kLeadBytes[i]] = static_cast<int>(i);
    return rows;
}

constexpr std::array<int, 256> kLeadRows = MakeLeadRows();

} // namespace

bool IsLead(unsigned char b)
{
    return kLeadRows[b] != kNotLead;
}

char16_t DecodeSingle(unsigned char b)
{
    return kSingleUnits[b];
}

char16_t DecodePair(unsigned char lead, unsigned char trail)
{
    const int row = kLeadRows[lead];
    return row == kNotLead ? kSingleUnits[lead] : kPairUnits[static_cast<size_t>(row)][trail];
}

// The inverse of the decoding as the generator derives it (the first single
// byte or pair in ascending order that decodes to a unit, '?' for none),
// then the units Windows encodes otherwise.
Encoder::Encoder() : bytes_(0x10000, '?')
{
    std::vector<bool> seen(0x10000, false);
    auto offer = [&](char16_t unit, unsigned bytes) {
        if (!seen[unit]) {
            seen[unit] = true;
            bytes_[unit] = static_cast<uint16_t>(bytes);
        }
    };
    for (unsigned b = 0; b < 256; ++b)
        if (!IsLead(static_cast<unsigned char>(b)))
            offer(kSingleUnits[b], b);
    for (size_t row = 0; row < kLeadBytes.size(); ++row)
        for (unsigned t = 0; t < 256; ++t)
            offer(kPairUnits[row][t], static_cast<unsigned>(kLeadBytes[row]) << 8 | t);
    for (const auto& [unit, bytes] : kEncodeExceptions)
        bytes_[unit] = bytes;
}

std::string Encoder::Encode(char16_t c) const
{
    const uint16_t b = bytes_[c];
    if (b < 0x100)
        return std::string(1, static_cast<char>(b));
    return {static_cast<char>(b >> 8), static_cast<char>(b & 0xFF)};
}

} // namespace jwwgaibu::cp932
