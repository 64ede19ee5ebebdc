// Uses the installed library the way a tool for the host would: build a few
// commands and check the lines they make, through the old and the new
// surface.
#include <JwwGaibu.h>
#include <JwwGeometry.h>
#include <MyFunc.h>

int main()
{
    TJGdata jg;
    jg.S_Init();
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Col(jg.CurCol, 0);
    jg.S_Line(0, 0, 100, 50);
    jg.A_Line(0, 0, Distance2P(0, 0, 3, 4), 0);
    JwwTransformAll(jg, TJwwTransform::Move(1, 2));
    const TJwwBox box = JwwSelectionExtent(jg);
    const auto commands = jg.Commands();
    const bool ok = jg.t_MemN == 3 && jg.t_Mem[0] == u"lg0" && jg.t_Mem[1] == u"lc1" &&
                    commands.size() == 3 && commands[2] == u"0 0 100 50" && FloatStr(0.5) == u"0.5" &&
                    jg.Lines().size() == 1 && jg.Lines()[0].x2 == 6.0 && box.y0 == 2.0 &&
                    Utf8ToText("\xE5\x9B\xB3") == u"図" && !ExeFolder().empty();
    return ok ? 0 : 1;
}
