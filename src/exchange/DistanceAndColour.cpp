// The arithmetic of MyFunc.h that the exchange format needs: the distance of
// two points (a dimension's measured length, and its text with chosen
// decimals) and the packing of a colour value (the solid colour of "lc10").
#include "MyFunc.h"

#include <cmath>

double Distance2P(double x1, double y1, double x2, double y2)
{
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int32_t MakeRGB(int32_t r, int32_t g, int32_t b)
{
    // Unsigned arithmetic: out-of-range parts wrap rather than overflow.
    const uint32_t packed = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u
                          + static_cast<uint32_t>(b) * 65536u;
    return static_cast<int32_t>(packed);
}

std::u16string DimText(double x1, double y1, double x2, double y2, int32_t decimals)
{
    return FixedStr(Distance2P(x1, y1, x2, y2), decimals);
}
