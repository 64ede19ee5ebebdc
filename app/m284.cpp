// m284: draws straight lines between the points indicated in the host CAD
// program, as one of its external tools.
#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    forms::TApplication Application(argc, argv);
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.Title = u"m284 - ２点間線";
    Application.CreateForm(Form1);
    return Application.Run();
}
