// The commands around the drawing rather than in it: a comment the host
// ignores, and the area of the host's sheet.
#include "JwwGaibu.h"

#include "exchange/CommandLine.h"
#include "exchange/FormatRules.h"
#include "exchange/RecordKeys.h"

void TJGdata::S_Comment(const std::u16string& s)
{
    jwwgaibu::SendLine(*this, jwwgaibu::keys::kComment, jwwgaibu::OneLine(s));
}

void TJGdata::S_Area()
{
    if (jwwgaibu::AllFinite({AreaX1, AreaY1, AreaX2, AreaY2}))
        jwwgaibu::SendNumberLine(*this, jwwgaibu::keys::kArea, {AreaX1, AreaY1, AreaX2, AreaY2});
}
