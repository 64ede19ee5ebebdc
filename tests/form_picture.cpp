// Shows the main form of m284 as a user sees it when it stays open (at its
// normal size, without a run) and writes a picture of the whole window as a
// BMP file: form_picture OUT.bmp. tools/make-window-picture runs it under
// Wine for the picture in the docs.
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "Forms.h"
#include "Unit1.h"
#include "WindowCapture.h"

int main(int argc, char* argv[])
{
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 2) {
        std::fputs("usage: form_picture OUT.bmp\n", stderr);
        return 2;
    }
    const std::wstring out = args[1];
    LocalFree(args);

    forms::TApplication Application(argc, argv);
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.Title = u"m284 - ２点間線";
    Application.CreateForm(Form1);
    // The form as designed, without the run that would minimise and close it
    // and without writing a settings file.
    Form1->OnShow = nullptr;
    Form1->OnClose = nullptr;

    bool written = false;
    const DWORD mainThread = GetCurrentThreadId();
    std::thread watcher([&] {
        HWND form = nullptr;
        for (int i = 0; i < 1000 && form == nullptr; ++i) {
            Sleep(10);
            HWND w = FindWindowW(L"m284.Form", nullptr);
            if (w != nullptr && IsWindowVisible(w) && FindWindowExW(w, nullptr, nullptr, nullptr) != nullptr)
                form = w;
        }
        if (form != nullptr) {
            // Let the controls finish their first painting.
            Sleep(500);
            written = testutil::WriteBmp(testutil::CaptureWindow(form, false), out);
            PostMessageW(form, WM_CLOSE, 0, 0);
        } else {
            PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
        }
    });
    Application.Run();
    watcher.join();
    if (!written)
        std::fputs("form_picture: the window could not be captured\n", stderr);
    return written ? 0 : 1;
}
