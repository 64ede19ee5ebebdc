// The ANSI code page on POSIX systems: code page 932 through the table of
// our own, the same on every C library.

#include "text/Cp932Table.h"
#include "platform/Platform.h"

namespace jwwgaibu::platform {

struct AnsiCodePage::Impl {};

AnsiCodePage::AnsiCodePage() : impl_(std::make_unique<Impl>()) {}

AnsiCodePage::~AnsiCodePage() = default;

uint32_t AnsiCodePage::Number() const
{
    return 932;
}

bool AnsiCodePage::IsLeadByte(unsigned char b) const
{
    return cp932::IsLead(b);
}

char16_t AnsiCodePage::Decode(std::string_view bytes) const
{
    const auto b0 = static_cast<unsigned char>(bytes.empty() ? '\0' : bytes[0]);
    if (bytes.size() == 2)
        return cp932::DecodePair(b0, static_cast<unsigned char>(bytes[1]));
    return cp932::DecodeSingle(b0);
}

std::string AnsiCodePage::Encode(char16_t c) const
{
    return cp932::Encode(c);
}

} // namespace jwwgaibu::platform
