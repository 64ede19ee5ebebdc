/*
 * Copies the table of text kinds and the layer-group scales into a command file's data, then sets
 * the sizes and colours of its texts and dimension texts from that table.
 */
#include "CommandTexts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace jwwpreview {

namespace {

void Size(TJwwEntText& t, const TJGdata& exchange)
{
    if (t.cn < 1 || static_cast<size_t>(t.cn) >= exchange.Mojisyu.size())
        return;
    const TJwwMojisyu& kind = exchange.Mojisyu[static_cast<size_t>(t.cn)];
    t.mw = kind.mw;
    t.mh = kind.mh;
    t.md = kind.md;
    t.att.Col = kind.mc;
}

// The stored elements of a list, whatever a caller set its count to.
template <class T>
size_t Stored(int32_t n, const std::vector<T>& list)
{
    // A negative count becomes 0 before the cast, which would turn it into a huge size: -1 gives
    // 0, and 8 with five elements stored gives 5.
    return std::min(static_cast<size_t>(std::max(n, 0)), list.size());
}

} // namespace

void SizeCommandTexts(TJGdata& commands, const TJGdata& exchange)
{
    commands.Mojisyu = exchange.Mojisyu;
    commands.LGrpScale = exchange.LGrpScale;
    for (size_t i = 0; i < Stored(commands.EntTextN, commands.EntText); ++i)
        Size(commands.EntText[i], exchange);
    for (size_t i = 0; i < Stored(commands.EntDimN, commands.EntDim); ++i)
        Size(commands.EntDim[i].txt, exchange);
}

} // namespace jwwpreview
