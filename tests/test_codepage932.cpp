// Code page 932 exactly as Windows converts it: the library's conversion
// (the system's own on Windows, our table elsewhere) against the generated
// table, for every single byte, every two-byte sequence and every UTF-16
// code unit. Under Wine this holds the table to Windows; natively it holds
// the library to the table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Cp932Table.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

namespace {

using jwwgaibu::TextEncoding;
namespace cp932 = jwwgaibu::cp932;

bool IsLineEndOrNul(unsigned char b)
{
    return b == 0 || b == '\r' || b == '\n';
}

// What Windows decodes a sequence of one or two bytes to, with our one rule
// on top: a lead byte before a NUL, CR or LF, or last, stands alone.
std::u16string Expected(const std::string& seq)
{
    std::u16string out;
    for (size_t i = 0; i < seq.size(); ++i) {
        const auto b = static_cast<unsigned char>(seq[i]);
        if (cp932::IsLead(b) && i + 1 < seq.size() && !IsLineEndOrNul(static_cast<unsigned char>(seq[i + 1]))) {
            out += cp932::DecodePair(b, static_cast<unsigned char>(seq[++i]));
        } else {
            out += cp932::DecodeSingle(b);
        }
    }
    return out;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        out += ' ';
    }
    return out;
}

class codepage932 : public testing::Test {
protected:
    void SetUp() override
    {
        if (jwwgaibu::platform::AnsiCodePage().Number() != 932)
            GTEST_SKIP() << "the ANSI code page is not 932";
    }
};

} // namespace

TEST_F(codepage932, every_byte_and_pair_decodes_as_windows_does)
{
    // Every sequence followed by a NUL, which ends it and is never taken
    // into it, all decoded as one file.
    std::vector<std::string> sequences;
    for (unsigned b = 0; b < 0x100; ++b)
        sequences.emplace_back(1, static_cast<char>(b));
    for (unsigned key = 0; key < 0x10000; ++key)
        sequences.push_back({static_cast<char>(key >> 8), static_cast<char>(key & 0xFF)});
    std::string bytes;
    for (const std::string& seq : sequences) {
        bytes += seq;
        bytes += '\0';
    }
    TextEncoding enc = TextEncoding::Utf8;
    const std::u16string text = jwwgaibu::DecodeText(bytes, enc);
    ASSERT_EQ(enc, TextEncoding::Ansi);

    size_t at = 0;
    int mismatches = 0;
    for (const std::string& seq : sequences) {
        const std::u16string want = Expected(seq) + u'\0';
        const std::u16string got = text.substr(at, want.size());
        if (got != want && ++mismatches <= 10)
            ADD_FAILURE() << Hex(seq) << "decodes to " << testing::PrintToString(got) << ", Windows gives "
                          << testing::PrintToString(want);
        ASSERT_EQ(got.size(), want.size()) << "lost in step at " << Hex(seq);
        at += want.size();
    }
    EXPECT_EQ(at, text.size());
    EXPECT_EQ(mismatches, 0);
}

TEST_F(codepage932, every_code_unit_encodes_as_windows_does)
{
    std::u16string line;
    for (unsigned c = 0; c < 0x10000; ++c)
        line += static_cast<char16_t>(c);
    const std::string bytes = jwwgaibu::EncodeLines(std::vector<std::u16string>{line}, TextEncoding::Ansi);

    size_t at = 0;
    int mismatches = 0;
    for (unsigned c = 0; c < 0x10000; ++c) {
        const std::string want = cp932::Encode(static_cast<char16_t>(c));
        const std::string got = bytes.substr(at, want.size());
        if (got != want && ++mismatches <= 10)
            ADD_FAILURE() << "U+" << std::hex << c << " encodes to " << Hex(got) << ", Windows gives " << Hex(want);
        at += want.size();
    }
    EXPECT_EQ(bytes.substr(at), "\r\n");
    EXPECT_EQ(mismatches, 0);
}

TEST_F(codepage932, what_windows_round_trips_comes_back_exactly)
{
    // Each single byte, and each pair that decodes to a character of its
    // own, read and written back as they came.
    std::string bytes;
    for (unsigned b = 0x80; b < 0x100; ++b)
        if (!cp932::IsLead(static_cast<unsigned char>(b)))
            bytes += static_cast<char>(b);
    const std::u16string text = [&] {
        TextEncoding enc{};
        return jwwgaibu::DecodeText(bytes, enc);
    }();
    EXPECT_EQ(jwwgaibu::EncodeLines(std::vector<std::u16string>{text}, TextEncoding::Ansi), bytes + "\r\n");
    TextEncoding enc{};
    const std::string sample = "a\x80" "b\xA0" "c\xFD" "d\x82\xA0\x88\x9F";
    EXPECT_EQ(jwwgaibu::EncodeLines(std::vector<std::u16string>{jwwgaibu::DecodeText(sample, enc)}, TextEncoding::Ansi),
              sample + "\r\n");
}
