// Uses the installed library the way a tool for the host would: build a few
// commands and check the lines they make.
#include <JwwGaibu.h>
#include <MyFunc.h>

int main()
{
    TJGdata jg;
    jg.S_Init();
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Col(jg.CurCol, 0);
    jg.S_Line(0, 0, 100, 50);
    const bool ok = jg.t_MemN == 3 && jg.t_Mem[0] == u"lg0" && jg.t_Mem[1] == u"lc1" &&
                    jg.t_Mem[2] == u"0 0 100 50" && FloatStr(0.5) == u"0.5";
    return ok ? 0 : 1;
}
