// The main form of m284: the whole run happens in its show handler, which
// draws the lines of the chosen mode between the points indicated in the
// host, and closes the form; the window position and the end point of the
// last line persist in the settings file beside the executable.
#pragma once

#include <memory>
#include <string>

#include "Forms.h"
#include "JwwGaibu.h"

class TForm1 : public forms::TForm {
public:
    explicit TForm1(forms::TApplication& Owner);

    forms::TPanel Panel2;
    forms::TButton Button1;
    forms::TButton Button2;
    forms::TPanel Panel1;

    // The run: read the exchange file, emit the host's attributes and the
    // lines of the mode, accept and close.
    void FormShow(forms::TObject& Sender);
    // Writes the commands back when the run was accepted, then the settings.
    void FormClose(forms::TObject& Sender, forms::TCloseAction& Action);
    // OK: accept what was collected and close.
    void Button1Click(forms::TObject& Sender);
    // Cancel: close without writing anything back.
    void Button2Click(forms::TObject& Sender);

    // Loads the window position and the last point (defaults 50, 50, 0, 0).
    void OpenDatFile();
    // Stores them; a settings file that cannot be written is deleted.
    void SaveDatFile();

private:
    std::u16string AppPath;        // the executable's folder, with its delimiter
    std::u16string DatFile;        // the settings file
    bool OKflag = false;           // write the commands back on closing
    std::unique_ptr<TJGdata> JG;   // from the start of the run until closing
    double LastPx = 0.0;           // end point of the most recent line
    double LastPy = 0.0;
};

// The one main form.
extern std::unique_ptr<TForm1> Form1;
