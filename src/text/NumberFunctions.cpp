// The number functions of MyFunc.h: the number formats of NumberText.h with
// a text around them.
#include "MyFunc.h"

#include <array>

#include "text/NumberText.h"

int32_t ToInt(const std::u16string& text)
{
    return jwwgaibu::ParseInt(text);
}

std::u16string IntStr(int32_t v)
{
    std::array<char16_t, jwwgaibu::kIntRoom> buf{};
    return std::u16string(buf.data(), jwwgaibu::FormatInt(v, buf.data()));
}

double ToFloat(const std::u16string& text)
{
    return jwwgaibu::ParseFloat(text);
}

std::u16string FloatStr(double v)
{
    std::array<char16_t, jwwgaibu::kFloatRoom> buf{};
    return std::u16string(buf.data(), jwwgaibu::FormatFloat(v, buf.data()));
}
