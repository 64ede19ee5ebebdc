// The exchange file's content from jww-run's options.
#include "HostOptions.h"

#include <string>

#include "MyFunc.h"
#include "ToolCommand.h"

namespace kit {

// Zero is ambiguous here, so the characters decide: "0.00" is accepted as 0, while "abc" and an
// out-of-range "1e999" also come back as 0 but are refused.
bool ParseReal(std::string_view s, double& v)
{
    const std::u16string t = Utf8ToText(s);
    v = ToFloat(t);
    // ToFloat reads anything it cannot take as 0: only a written zero is one.
    return v != 0.0 || (!s.empty() && s.find_first_not_of("+-0.eE") == std::string_view::npos);
}

bool SetPoints(TJGdata& d, std::string_view points)
{
    int32_t n = 0;
    // Words drops empty pieces, so repeated spaces do no harm and an empty list ends with no
    // points.
    for (const std::string& p : Words(points, ' ')) {
        const size_t comma = p.find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !ParseReal(p.substr(0, comma), x) || !ParseReal(p.substr(comma + 1), y)
            || n >= 99)
            return false;
        // Points start at index 1; the n >= 99 test before the increment keeps the index within
        // 1..99.
        d.IPoints[static_cast<size_t>(++n)] = {true, x, y, 0};
    }
    // Set only once the whole list has parsed; a failure leaves the old count.
    d.IPointN = n;
    return true;
}

bool SetCurrent(TJGdata& d, std::string_view list)
{
    for (const std::string& item : Words(list, ',')) {
        if (item.size() < 3)
            return false;
        const std::string key = item.substr(0, 2);
        const std::u16string value = Utf8ToText(item.substr(2));
        if (key == "lg" || key == "ly") {
            // The "$" makes ToInt read hexadecimal, so "a" gives 10; a single digit keeps the
            // value in 0..15.
            const int32_t v = ToInt(u"$" + value);
            if (value.size() != 1 || (v == 0 && value != u"0"))
                return false;
            (key == "lg" ? d.CurLGrp : d.CurLay) = v;
            continue;
        }
        const int32_t v = ToInt(value);
        // ToInt gives 0 for unreadable text, so only a plain "0" passes as zero; "00" is refused.
        if (v == 0 && value != u"0")
            return false;
        if (key == "lc")
            d.CurCol = v;
        else if (key == "lt")
            d.CurLtp = v;
        else if (key == "lw")
            d.CurWid = v, d.WidF = true;
        else if (key == "cn" && v >= 1 && v <= 10)
            d.CurMjs = v;
        else
            return false;
    }
    return true;
}

} // namespace kit
