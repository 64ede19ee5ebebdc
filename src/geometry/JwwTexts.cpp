// A text as the host would make it from its current settings, and its box:
// what a tool needs to place a text before it sends it.
#include "JwwGeometry.h"

#include <cstddef>

TJwwEntText JwwMakeText(const TJGdata& jg, const std::u16string& st, double x, double y,
                        double dx, double dy, int32_t cn)
{
    TJwwEntText t;
    t.att.LGrp = jg.CurLGrp;
    t.att.Lay = jg.CurLay;
    t.att.Ltp = jg.CurLtp;
    t.cn = cn >= 0 && cn < static_cast<int32_t>(jg.Mojisyu.size()) ? cn : jg.CurMjs;
    if (t.cn >= 1 && t.cn < static_cast<int32_t>(jg.Mojisyu.size())) {
        const TJwwMojisyu& kind = jg.Mojisyu[static_cast<size_t>(t.cn)];
        t.mw = kind.mw;
        t.mh = kind.mh;
        t.md = kind.md;
        t.att.Col = kind.mc;
    } else {
        // Kind 0, and a current kind outside the table, has sizes of its own.
        t.cn = 0;
        t.mw = jg.CurMjsW;
        t.mh = jg.CurMjsH;
        t.md = jg.CurMjsD;
        t.att.Col = jg.CurMjsC;
    }
    t.x1 = x;
    t.y1 = y;
    t.x2 = dx;
    t.y2 = dy;
    t.fo = jg.CurFont;
    t.st = st;
    return t;
}

std::array<TJwwPoint, 4> JwwTextBox(const TJGdata& jg, const TJwwEntText& t)
{
    return JwwTextCorners(t, JwwGroupScale(jg, t.att.LGrp));
}
