// The generated code page 932 table and the inverse it implies.

#include "text/Cp932Table.h"

#include <array>

namespace jwwgaibu::cp932 {

namespace {

#include "text/Cp932Table.inc"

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

// The inverse of the decoding as the generator derives it (the first single
// byte or pair in ascending order that decodes to a unit, '?' for none),
// then the units Windows encodes otherwise. Per unit: one byte, or
// lead << 8 | trail.
constexpr std::array<uint16_t, 0x10000> MakeEncoded()
{
    std::array<uint16_t, 0x10000> bytes{};
    std::array<bool, 0x10000> seen{};
    bytes.fill('?');
    auto offer = [&](char16_t unit, unsigned value) {
        if (!seen[unit]) {
            seen[unit] = true;
            bytes[unit] = static_cast<uint16_t>(value);
        }
    };
    for (unsigned b = 0; b < 256; ++b)
        if (kLeadRows[b] == kNotLead)
            offer(kSingleUnits[b], b);
    for (size_t row = 0; row < kLeadBytes.size(); ++row)
        for (unsigned t = 0; t < 256; ++t)
            offer(kPairUnits[row][t], static_cast<unsigned>(kLeadBytes[row]) << 8 | t);
    for (const auto& [unit, value] : kEncodeExceptions)
        bytes[unit] = value;
    return bytes;
}

constexpr std::array<uint16_t, 0x10000> kEncoded = MakeEncoded();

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

std::string Encode(char16_t c)
{
    const uint16_t b = kEncoded[c];
    if (b < 0x100)
        return std::string(1, static_cast<char>(b));
    return {static_cast<char>(b >> 8), static_cast<char>(b & 0xFF)};
}

} // namespace jwwgaibu::cp932
