// The operations that take a text, with the text in UTF-8: converted once,
// then the UTF-16 operation of the same name.
#include "JwwGaibu.h"

// Each overload decodes its text with Utf8ToText and passes the result on, with numbers and
// coordinates unchanged. The std::u16string argument is what selects the UTF-16 overload; passing
// the TJwwUtf8Text itself would make the method call itself without end.
void TJGdata::SendMem(TJwwUtf8Text s)
{
    SendMem(Utf8ToText(s.Bytes()));
}

void TJGdata::S_Comment(TJwwUtf8Text s)
{
    S_Comment(Utf8ToText(s.Bytes()));
}

void TJGdata::S_Font(TJwwUtf8Text fnt)
{
    S_Font(Utf8ToText(fnt.Bytes()));
}

void TJGdata::A_Font(TJwwUtf8Text fnt)
{
    A_Font(Utf8ToText(fnt.Bytes()));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, TJwwUtf8Text m)
{
    S_Text(no, x1, y1, x2, y2, Utf8ToText(m.Bytes()));
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, TJwwUtf8Text am)
{
    A_Text(ano, ax1, ay1, ax2, ay2, Utf8ToText(am.Bytes()));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, TJwwUtf8Text m)
{
    // All eight coordinates are doubles, so a swapped pair would still compile: keep the order of
    // the parameter list.
    S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Utf8ToText(m.Bytes()));
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, TJwwUtf8Text m)
{
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, Utf8ToText(m.Bytes()));
}
