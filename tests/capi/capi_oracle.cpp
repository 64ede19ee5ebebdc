// The scenarios of test_capi.c made with the C++ library, call for call: the
// command files the C interface writes must be these, byte for byte
// (run_capi.cmake compares them).
//
//   capi_oracle DATA-FOLDER OUT-FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "JwwGeometry.h"
#include "JwwHostFile.h"

namespace fs = std::filesystem;

namespace {

// Both are set by main before the first scenario runs; Save joins its names to out and Open joins
// its names to data.
fs::path data, out;
int failures = 0;

// A failed write is counted and the scenario goes on, so one bad file does not keep the others
// from being written; main turns the count into exit code 1.
void Save(TJGdata& jg, const char* name)
{
    if (!jg.SaveTempFile(out / name)) {
        std::fprintf(stderr, "capi_oracle: cannot write %s\n", name);
        ++failures;
    }
}

// After a failed read the scenario still runs on whatever jg holds, but the count makes the whole
// run fail.
void Open(TJGdata& jg, const char* name)
{
    if (!jg.OpenTempFile(data / name)) {
        std::fprintf(stderr, "capi_oracle: cannot read %s\n", name);
        ++failures;
    }
}

// Keep the calls, their order and their arguments in step with scenario_commands in test_capi.c: a
// change on one side alone makes the two commands.txt files differ.
void Commands()
{
    TJGdata jg;
    jg.MojiCode = true;
    jg.AreaX1 = -5;
    jg.AreaY1 = -5;
    jg.AreaX2 = 100;
    jg.AreaY2 = 50;
    jg.S_Init();
    jg.S_Comment("every command");
    jg.S_Area();
    jg.S_LGrp(2); jg.S_Lay(11); jg.S_Col(12, 1); jg.S_Ltp(19, 1); jg.S_Wid(5);
    jg.S_Mjs(0, 2.5, 3, 0.25, 3, 0); jg.S_Mbs(4); jg.S_Font("\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D");
    jg.S_PCol(4, 0); jg.S_Attr(5); jg.S_Attr(0, 1, 0, 0, 1);
    jg.S_Line(0, 0, 10, 0.1);
    // Both ends are the same point. Odd input like this, the NAN radius and the blank text below
    // is here so that both libraries must treat it alike.
    jg.S_Line(1, 1, 1, 1);
    jg.S_PLineStart(); jg.S_Line(0, 0, 5, 5); jg.S_Line(5, 5, 9, 0); jg.S_PLineEnd();
    jg.S_PLineReset(); jg.S_PLineSet(0, 0, 1, 0); jg.S_PLineSet(1, 0, 1, 1); jg.S_PLine();
    jg.S_Ten(3, 4); jg.S_Mark(1, 2, 0, 30, 40);
    jg.S_Circle(1e6, -1e-6, 0.5); jg.S_Circle(0, 0, NAN);
    jg.S_Arc(0, 0, 5, 10, 350, 0.5, 15);
    // FF and C0 are bytes that cannot stand in well-formed UTF-8, and the text also holds a line
    // break, so decoding and line handling are compared too.
    jg.S_Text(3, 10, 20, 1, 1, "\xE5\xAF\xB8\xE6\xB3\x95 \xFF\xC0 end\r\nnext");
    jg.S_Text(0, 0, 0, 1, 0, "   ");
    jg.S_Dim(0, 0, 30, 40, 5, 5, 1, 0, "");
    jg.S_Dim(0, 0, 30, 0, 5, 5, 1, 0, "thirty");
    jg.S_SColRGB(10, 20, 30); jg.S_Solid2(0, 0, 3, 4);
    jg.S_SCol(0x123456); jg.S_Solid3(0, 0, 3, 0, 0, 3);
    jg.S_Solid4(0, 0, 2, 0, 2, 2, 0, 2); jg.S_Solid4(0, 0, 0, 0, 2, 2, 0, 2);
    jg.S_SolidC(0, 0, 10, 1, 0, 45, 90, 5); jg.S_SolidD(0, 0, 10, 0.5, 30, 0, 90, 0);
    jg.S_SolidO(0, 0, 10, 1, 0, 45, 90, 5); jg.S_SolidG(0, 0, 10, 1, 0, 0, 360, 11);
    jg.S_CurAttr();
    jg.SendMem("h# sent as it stands");
    Save(jg, "commands.txt");
}

void Reemit()
{
    TJGdata jg;
    Open(jg, "every-kind.txt");
    jg.S_Init();
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    Save(jg, "reemit.txt");
    // Empties the command buffer so that the second file holds the second pass alone; the entities
    // stay, and S_EntAllp writes them again.
    jg.StopJwwGaibu();
    jg.S_Init();
    jg.S_EntAllp(3, 16, 10, 2, 1, 7, 2, 0xFF00FF);
    Save(jg, "reemit-overrides.txt");
}

void Build()
{
    TJGdata jg;
    jg.CurLGrp = 1;
    jg.CurLay = 2;
    jg.WidF = true;
    jg.CurWid = 4;
    jg.IPoints[1] = TJwwIndPoint{true, 12.5, -3, 0};
    // The point and its count are two separate fields here, so both are set; the C scenario makes
    // one call with number 1 instead.
    jg.IPointN = 1;
    // Layer names lie in one row, 16 to a group: group 1, layer 2 is entry 18, the index
    // test_capi.c reads back.
    jg.LayName[1 * 16 + 2] = u"\u58C1";
    jg.A_LGrp(1); jg.A_Lay(2); jg.A_Col(3, 0); jg.A_Ltp(2, 0); jg.A_Wid(2);
    jg.A_Line(0, 0, 10, 0); jg.A_Circle(5, 5, 2); jg.A_Arc(0, 0, 3, 0, 90, 1, 0);
    jg.A_PCol(5, 0); jg.A_Ten(1, 1); jg.A_Mark(2, 2, 1, 0, 3);
    jg.A_Mjs(0, 4, 5, 0.5, 6, 0); jg.A_Mbs(1); jg.A_Font("font");
    jg.A_Text(1, 0, 10, 1, 0, "\xE6\x96\x87\xE5\xAD\x97");
    jg.A_Dim(0, -5, 20, -5, 8, -8, 1, 0, "");
    jg.A_Attr(3);
    jg.A_Col(10, 0); jg.A_SColRGB(1, 2, 3);
    jg.A_Solid2(0, 0, 1, 1); jg.A_Solid3(0, 0, 1, 0, 0, 1);
    jg.A_SCol(0xABCDEF);
    jg.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
    jg.A_SolidC(0, 0, 4, 1, 0, 0, 90, 100); jg.A_SolidD(0, 0, 4, 0.5, 0, 0, 90, 0);
    jg.A_SolidO(0, 0, 4, 1, 0, 0, 180, 1); jg.A_SolidG(0, 0, 4, 1, 0, 0, 180, 2);
    jg.S_Init();
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    Save(jg, "build.txt");
    if (!WriteHostFile(jg, out / "host.txt", TJwwHostEncoding::Utf8Bom)) {
        std::fprintf(stderr, "capi_oracle: cannot write host.txt\n");
        ++failures;
    }
}

void Transform()
{
    TJGdata jg;
    Open(jg, "every-kind.txt");
    // Turning and mirroring do not commute in general, so scenario_transform must apply them in
    // this same order.
    JwwTransformAll(jg, TJwwTransform::Rotate(10, 10, 90));
    JwwTransformAll(jg, TJwwTransform::Mirror(0, 0, 1, 1));
    jg.S_Init();
    jg.S_EntAllp(16, 16, -1, -1, -1, -1, -1, 0);
    Save(jg, "transform.txt");
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage gives 2, apart from the 1 that a failed read or write gives.
    if (argc != 3) {
        std::fprintf(stderr, "usage: capi_oracle DATA-FOLDER OUT-FOLDER\n");
        return 2;
    }
    data = argv[1];
    out = argv[2];
    Commands();
    Reemit();
    Build();
    Transform();
    return failures == 0 ? 0 : 1;
}
