// The commands around the drawing rather than in it: a comment the host
// ignores, and the area of the host's sheet.
#include "JwwGaibu.h"

#include "exchange/CommandLine.h"
#include "exchange/FormatRules.h"

void TJGdata::S_Comment(const std::u16string& s)
{
    jwwgaibu::SendLine(*this, u"h#", jwwgaibu::OneLine(s));
}

void TJGdata::S_Area()
{
    if (jwwgaibu::AllFinite({AreaX1, AreaY1, AreaX2, AreaY2}))
        jwwgaibu::SendNumberLine(*this, u"hn ", {AreaX1, AreaY1, AreaX2, AreaY2});
}
