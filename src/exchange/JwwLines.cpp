// Line and polyline commands: the segment line x1 y1 x2 y2 and the block
// "pl", segments, "#".
#include "JwwGaibu.h"

#include <algorithm>

#include "exchange/CommandLine.h"
#include "exchange/EntityKinds.h"
#include "exchange/ListGrowth.h"
#include "exchange/RecordKeys.h"

using jwwgaibu::SendLine;

// Turns segments into command lines, either one at a time or from the polyline buffer. S_PLineSet
// collects segments, S_PLine writes them out, and S_PLineReset has to come before the next
// polyline, because writing leaves the buffer filled.
void TJGdata::S_Line(double x1, double y1, double x2, double y2)
{
    jwwgaibu::SendShape<jwwgaibu::kLine>(*this, {{}, 0, x1, y1, x2, y2});
}

void TJGdata::S_PLineStart()
{
    SendLine(*this, jwwgaibu::keys::kPolylineStart);
}

void TJGdata::S_PLineEnd()
{
    SendLine(*this, jwwgaibu::keys::kGroupEnd);
}

void TJGdata::S_PLineReset()
{
    t_PLineN = 0;
    std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2)
{
    // The count is brought into line with the list first; the resize then also cuts off elements
    // beyond it.
    ++jwwgaibu::ClampCount(t_PLine, t_PLineN);
    t_PLine.resize(static_cast<size_t>(t_PLineN));
    t_PLine.back() = {px1, py1, px2, py2};
}

void TJGdata::S_PLine()
{
    const size_t n = jwwgaibu::ValidCount(t_PLine, t_PLineN);
    if (n == 0)
        return;
    // A single segment is sent as a plain line, without the polyline's start and end.
    if (n == 1) {
        const TJwwPLine& p = t_PLine.front();
        S_Line(p.x1, p.y1, p.x2, p.y2);
        return;
    }
    S_PLineStart();
    for (size_t i = 0; i < n; ++i) {
        const TJwwPLine& p = t_PLine[i];
        S_Line(p.x1, p.y1, p.x2, p.y2);
    }
    S_PLineEnd();
}
