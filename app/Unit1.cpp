// The main form of m284 and its run.
#include "Unit1.h"

#include <array>
#include <string_view>
#include <vector>

#include "JwwTool.h"
#include "MyFunc.h"

std::unique_ptr<TForm1> Form1;

namespace {

using forms::TObject;

const std::u16string kExchangeFile = u"JWC_TEMP.TXT";
// The settings file's four values fit in far less; a longer file is read as
// far as this, so that its size never costs memory.
constexpr size_t kSettingsPrefixBytes = 4096;

// What the first command-line argument asks for.
enum class TMode { TwoPoints, Chain, FromLast, NoLine };

struct TModeArg {
    std::u16string_view arg;
    TMode mode;
};

// Compared exactly, case included; any other argument draws nothing.
constexpr std::array<TModeArg, 2> kModeArgs{{
    {u"/R1", TMode::Chain},
    {u"/R2", TMode::FromLast},
}};

TMode ModeOf(const forms::TApplication& app)
{
    if (app.ParamCount() < 1)
        return TMode::TwoPoints;
    const std::u16string first = app.ParamStr(1);
    for (const TModeArg& m : kModeArgs)
        if (first == m.arg)
            return m.mode;
    return TMode::NoLine;
}

} // namespace

TForm1::TForm1(forms::TApplication& Owner) : TForm(Owner)
{
    Caption = u"m284 - ２点間線";
    ClientWidth = 246;
    ClientHeight = 90;
    BorderStyle = forms::TFormBorderStyle::bsSingle;
    BorderIcons = {.SystemMenu = true, .Minimize = true, .Maximize = false};
    Color = forms::clMoneyGreen;
    Font = {u"Tahoma", -13};
    OnShow = [this](TObject& Sender) { FormShow(Sender); };
    OnClose = [this](TObject& Sender, forms::TCloseAction& Action) { FormClose(Sender, Action); };

    Panel1.Align = forms::TAlign::alClient;
    Panel1.Color = forms::clMoneyGreen;

    Panel2.Align = forms::TAlign::alBottom;
    Panel2.Height = 41;
    Panel2.Color = forms::clMoneyGreen;

    Button1.Left = 4;
    Button1.Top = 4;
    Button1.Width = 85;
    Button1.Height = 35;
    Button1.Caption = u"ＯＫ (&Y)";
    Button1.Default = true;
    Button1.OnClick = [this](TObject& Sender) { Button1Click(Sender); };

    Button2.Left = 100;
    Button2.Top = 4;
    Button2.Width = 130;
    Button2.Height = 35;
    Button2.Caption = u"キャンセル (&N)";
    Button2.Cancel = true;
    Button2.OnClick = [this](TObject& Sender) { Button2Click(Sender); };

    // Panel2 takes the bottom edge first, so Panel1 fills what is above it.
    InsertControl(Panel2);
    Panel2.InsertControl(Button1);
    Panel2.InsertControl(Button2);
    InsertControl(Panel1);
}

void TForm1::FormShow(TObject&)
{
    SetWindowState(forms::TWindowState::wsMinimized);
    const std::u16string& exe = Application().ExeName();
    AppPath = forms::ExtractFilePath(exe);
    DatFile = forms::ChangeFileExt(exe, u".dat");
    OpenDatFile();
    OKflag = false;

    JG = std::make_unique<TJGdata>();
    // The run draws from the settings and the points; the entities stay unread.
    JG->OpenTempFile(AppPath + kExchangeFile, TJwwReadParts::NoEntities);
    JG->S_Init();
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    JG->S_Col(JG->CurCol, 0);
    JG->S_Ltp(JG->CurLtp, 0);
    JG->S_Wid(JG->CurWid);

    // Points the host did not supply are (0, 0); only the chain stops at one.
    const std::vector<TJwwIndPoint>& p = JG->IPoints;
    switch (ModeOf(Application())) {
    case TMode::TwoPoints:
        JG->S_Line(p[1].x, p[1].y, p[2].x, p[2].y);
        LastPx = p[2].x;
        LastPy = p[2].y;
        break;
    case TMode::Chain:
        for (size_t i = 1; i <= 98 && p[i + 1].flg; ++i) {
            JG->S_Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
            LastPx = p[i + 1].x;
            LastPy = p[i + 1].y;
        }
        break;
    case TMode::FromLast:
        JG->S_Line(LastPx, LastPy, p[1].x, p[1].y);
        LastPx = p[1].x;
        LastPy = p[1].y;
        break;
    case TMode::NoLine:
        break;
    }

    OKflag = true;
    Close();
}

void TForm1::FormClose(TObject&, forms::TCloseAction&)
{
    // After an error before the exchange object existed there is nothing to write.
    if (OKflag && JG)
        JG->SaveTempFile(AppPath + kExchangeFile);
    JG.reset();
    SaveDatFile();
}

void TForm1::Button1Click(TObject&)
{
    OKflag = true;
    Close();
}

void TForm1::Button2Click(TObject&)
{
    OKflag = false;
    Close();
}

void TForm1::OpenDatFile()
{
    SetLeft(50);
    SetTop(50);
    LastPx = 0.0;
    LastPy = 0.0;
    if (!FileExistsSafe(DatFile))
        return;
    std::vector<std::u16string> lines;
    if (!ReadTextFile(DatFile, kSettingsPrefixBytes, lines))
        return;
    if (lines.size() > 0)
        SetLeft(ToInt(lines[0]));
    if (lines.size() > 1)
        SetTop(ToInt(lines[1]));
    if (lines.size() > 2)
        LastPx = ToFloat(lines[2]);
    if (lines.size() > 3)
        LastPy = ToFloat(lines[3]);
}

void TForm1::SaveDatFile()
{
    const std::array<std::u16string, 4> lines{IntStr(Left()), IntStr(Top()), FloatStr(LastPx), FloatStr(LastPy)};
    if (!WriteTextFile(DatFile, lines) && FileExistsSafe(DatFile))
        DeleteFileSafe(DatFile);
}
