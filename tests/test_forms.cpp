// The form layer and the main form as designed: layout, paths, arguments,
// the show and close sequence, and the error path of each backend (standard
// error natively; under Wine a real window, its message box and its keys).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "JwwTool.h"
#include "TestUtil.h"
#include "Unit1.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>

#include "WindowCapture.h"
#endif

using forms::TAlign;
using forms::TApplication;
using forms::TCloseAction;
using forms::TObject;
using forms::TWindowState;
using testutil::U;
using testutil::Utf8;

namespace {

// Exercises the form layer through TApplication: a test builds the application from an argument
// list, lets CreateForm fill a unique_ptr, hooks the show and close handlers and calls Run.
// Natively Run shows the form, closes it and returns, so events and captured standard error are
// read afterwards. On Windows Run stays in a message loop, so RunForm starts a second thread that
// finds the window, posts messages to it and fills a Seen, which is read after that thread is
// joined. Layout, path and text checks need no loop. The name is a writable array because argv
// takes char*, not const char*.
char kProgram[] = "/opt/tools/m284";

TEST(forms, forms_main_form_as_designed)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    std::unique_ptr<TForm1> form;
    app.CreateForm(form);
    ASSERT_EQ(app.MainForm(), form.get());

    EXPECT_EQ(Utf8(form->Caption), "m284 - ２点間線");
    EXPECT_EQ(form->ClientWidth, 246);
    EXPECT_EQ(form->ClientHeight, 90);
    EXPECT_EQ(form->BorderStyle, forms::TFormBorderStyle::bsSingle);
    EXPECT_TRUE(form->BorderIcons.SystemMenu);
    EXPECT_TRUE(form->BorderIcons.Minimize);
    EXPECT_FALSE(form->BorderIcons.Maximize);
    EXPECT_EQ(form->Color, 0xC0DCC0); // red 192, green 220, blue 192
    EXPECT_EQ(Utf8(form->Font.Name), "Tahoma");
    EXPECT_EQ(form->Font.Height, -13);
    EXPECT_EQ(form->Left(), 50);
    EXPECT_EQ(form->Top(), 50);

    // Panel2 holds the buttons, in tab order; Panel1 has no children.
    ASSERT_EQ(form->Controls().size(), 2u);
    EXPECT_EQ(form->Controls()[0], &form->Panel2);
    EXPECT_EQ(form->Controls()[1], &form->Panel1);
    // The count is asserted, not just expected, because the next lines index the vector and a
    // shorter one would be read out of bounds.
    ASSERT_EQ(form->Panel2.Controls().size(), 2u);
    EXPECT_EQ(form->Panel2.Controls()[0], &form->Button1);
    EXPECT_EQ(form->Panel2.Controls()[1], &form->Button2);
    EXPECT_TRUE(form->Panel1.Controls().empty());
    EXPECT_EQ(form->Panel1.Color, forms::clMoneyGreen);
    EXPECT_EQ(form->Panel2.Color, forms::clMoneyGreen);
    EXPECT_TRUE(form->Panel1.Caption.empty());

    // Realign works the bounds out from the 246 by 90 client area: Panel1 takes 49 at the top and
    // Panel2 gets the remaining 90 - 49 = 41. A button's position is relative to its panel, so
    // Button1 at 4, 4 sits at 4, 53 within the form.
    form->Realign();
    struct Bounds {
        const forms::TControl* control;
        int32_t left, top, width, height;
    };
    const Bounds expected[] = {
        {&form->Panel1, 0, 0, 246, 49},
        {&form->Panel2, 0, 49, 246, 41},
        {&form->Button1, 4, 4, 85, 35},
        {&form->Button2, 100, 4, 130, 35},
    };
    for (const Bounds& b : expected) {
        EXPECT_EQ(b.control->Left, b.left);
        EXPECT_EQ(b.control->Top, b.top);
        EXPECT_EQ(b.control->Width, b.width);
        EXPECT_EQ(b.control->Height, b.height);
    }

    EXPECT_EQ(Utf8(form->Button1.Caption), "ＯＫ (&Y)");
    // Default makes a button answer Enter and Cancel makes it answer Escape. The two flags sit on
    // different buttons, and the Windows tests press both keys against this same form.
    EXPECT_TRUE(form->Button1.Default);
    EXPECT_FALSE(form->Button1.Cancel);
    EXPECT_EQ(Utf8(form->Button2.Caption), "キャンセル (&N)");
    EXPECT_FALSE(form->Button2.Default);
    EXPECT_TRUE(form->Button2.Cancel);
}

// The client panel is inserted first on purpose: edges must take their strips before it is sized,
// whatever the insertion order. Of 100 in height, top takes 20 and bottom 30, so client starts at
// 20 and is 50 high. Aligning in plain insertion order would have given it all 100.
TEST(forms, forms_align_edges_before_client)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    std::unique_ptr<forms::TForm> form;
    app.CreateForm(form);
    form->ClientWidth = 300;
    form->ClientHeight = 100;
    forms::TPanel client, top, bottom, fixed, inner;
    client.Align = TAlign::alClient;
    top.Align = TAlign::alTop;
    top.Height = 20;
    bottom.Align = TAlign::alBottom;
    bottom.Height = 30;
    // No alignment is set on this panel, so Realign must leave its bounds alone: left 7 and width
    // 9 come out as they went in, and it takes no room from the client panel.
    fixed.Left = 7;
    fixed.Top = 8;
    fixed.Width = 9;
    fixed.Height = 10;
    inner.Align = TAlign::alClient;
    form->InsertControl(client);
    form->InsertControl(top);
    form->InsertControl(bottom);
    form->InsertControl(fixed);
    // A panel within a panel shows that Realign goes down into children. It fills its parent's 300
    // by 30, and its top is 0 although the parent lies at 70, because positions count from the
    // parent's corner.
    bottom.InsertControl(inner);
    form->Realign();
    EXPECT_EQ(client.Top, 20);
    EXPECT_EQ(client.Height, 50);
    EXPECT_EQ(client.Width, 300);
    EXPECT_EQ(bottom.Top, 70);
    EXPECT_EQ(fixed.Left, 7);
    EXPECT_EQ(fixed.Width, 9);
    EXPECT_EQ(inner.Width, 300);
    EXPECT_EQ(inner.Height, 30);
    EXPECT_EQ(inner.Top, 0);
}

// The settings file sits beside the program: same folder, same name, extension replaced by .dat.
// The dot is looked for in the file name alone, so a folder such as "tools.d" or "v1.2" is not cut
// and a name without an extension gains one.
TEST(forms, forms_paths)
{
    struct Row {
        const char* path;
        const char* folder;
        const char* settings;
    };
    // On Windows a backslash, a slash and a drive colon all end the folder part, so "D:m284.exe"
    // gives "D:". Only the last extension is replaced, so "b.c.exe" becomes "b.c.dat". The final
    // row, with no separator at all, gives an empty folder on both platforms.
    const Row rows[] = {
#ifdef _WIN32
        {"C:\\cad\\m284.exe", "C:\\cad\\", "C:\\cad\\m284.dat"},
        {"C:\\作図 v1.2\\m284.exe", "C:\\作図 v1.2\\", "C:\\作図 v1.2\\m284.dat"},
        {"C:\\tools.d\\m284", "C:\\tools.d\\", "C:\\tools.d\\m284.dat"},
        {"C:/a/b.c.exe", "C:/a/", "C:/a/b.c.dat"},
        {"D:m284.exe", "D:", "D:m284.dat"},
#else
        {"/opt/cad/m284", "/opt/cad/", "/opt/cad/m284.dat"},
        {"/opt/作図 v1.2/m284", "/opt/作図 v1.2/", "/opt/作図 v1.2/m284.dat"},
        {"/opt/a/m284.bin", "/opt/a/", "/opt/a/m284.dat"},
        {"/m284", "/", "/m284.dat"},
#endif
        {"m284", "", "m284.dat"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        // The folder keeps its closing separator, so a file name can be appended to it directly.
        EXPECT_EQ(Utf8(forms::ExtractFilePath(U(r.path))), r.folder);
        EXPECT_EQ(Utf8(forms::ChangeFileExt(U(r.path), u".dat")), r.settings);
    }
}

TEST(forms, forms_text_conversion)
{
    // One character of each UTF-8 length, from one to four bytes. The four-byte one lies above
    // U+FFFF, so in UTF-16 it becomes the surrogate pair D83D DCD0 and must be joined again on the
    // way back.
    EXPECT_EQ(Utf8ToText("a\xC3\xA9\xE7\xB7\x9A\xF0\x9F\x93\x90"), u"aé線\U0001F4D0");
    EXPECT_EQ(TextToUtf8(u"aé線\U0001F4D0"), "a\xC3\xA9\xE7\xB7\x9A\xF0\x9F\x93\x90");
    // Stray, overlong, truncated and surrogate encodings.
    EXPECT_EQ(Utf8ToText("\x80x\xC0\xAFy\xE7\xB7"), u"\uFFFDx\uFFFD\uFFFDy\uFFFD");
    // These three bytes would decode to D800, half of a surrogate pair. Each byte is replaced by
    // itself, giving three marks, whereas the cut-off E7 B7 above counts as one.
    EXPECT_EQ(Utf8ToText("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    // A lone surrogate becomes U+FFFD, bytes EF BF BD, and the letter after it survives. The
    // literal is split because a hex escape takes as many hex digits as follow, and "a" is one.
    EXPECT_EQ(TextToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
}

TEST(forms, forms_exception_text)
{
    // The text of a std::exception is read as UTF-8. Anything else that was thrown, here an int,
    // has no text to show and gets the fixed wording.
    EXPECT_EQ(Utf8(forms::ExceptionText(std::make_exception_ptr(std::runtime_error("読めません")))), "読めません");
    EXPECT_EQ(Utf8(forms::ExceptionText(std::make_exception_ptr(42))), "Unexpected error");
}

#ifndef _WIN32

TEST(forms, forms_headless_arguments_and_executable)
{
    char r1[] = "/R1";
    char name[] = "ﾃｽﾄ 日本";
    // The list ends in a null pointer as main's does, and the count of 3 includes the program, so
    // ParamCount reports 2. The second argument holds a space and still arrives as one.
    char* argv[] = {kProgram, r1, name, nullptr};
    TApplication app(3, argv);
    EXPECT_EQ(app.ParamCount(), 2);
    EXPECT_EQ(Utf8(app.ParamStr(1)), "/R1");
    EXPECT_EQ(Utf8(app.ParamStr(2)), "ﾃｽﾄ 日本");
    // An index past the end or below zero gives empty text instead of failing, so callers may ask
    // for an argument without checking the count first.
    EXPECT_EQ(app.ParamStr(3), u"");
    EXPECT_EQ(app.ParamStr(-1), u"");
    EXPECT_EQ(app.ParamStr(0), app.ExeName());
    // The real executable, not what argv[0] claims.
    const std::string exe = Utf8(app.ExeName());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_NE(exe.find("test_forms"), std::string::npos) << exe;
}

// A form that records its events.
struct Recorder {
    std::vector<std::string> events;
    // Read when the close handler runs, not when it is attached, so a test can change the answer
    // between two calls of Close.
    TCloseAction action = TCloseAction::caHide;
};

// Makes a main form whose handlers write into the recorder. They hold it by reference, so the
// recorder must outlive the form; the tests declare it first, which destroys it last. The caller
// owns the form.
std::unique_ptr<forms::TForm> RecordingForm(TApplication& app, Recorder& r)
{
    std::unique_ptr<forms::TForm> form;
    app.CreateForm(form);
    form->OnShow = [&r](TObject&) { r.events.push_back("show"); };
    form->OnClose = [&r](TObject&, TCloseAction& a) {
        r.events.push_back("close");
        a = r.action;
    };
    return form;
}

TEST(forms, forms_headless_run_shows_then_closes)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    Recorder r;
    auto form = RecordingForm(app, r);
    // Capture has to begin before Run and ends with GetCapturedStderr. Between the two, whatever
    // the form layer reports goes to the captured text and not to the console.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(r.events, (std::vector<std::string>{"show", "close"}));
    EXPECT_FALSE(form->Showing());
    EXPECT_TRUE(app.Terminated());
}

TEST(forms, forms_headless_error_in_show_handler)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    app.Title = u"m284 - ２点間線";
    Recorder r;
    auto form = RecordingForm(app, r);
    // Replaces the recording handler. The event is noted before the throw, so the list shows both
    // that the handler ran and that closing still followed. Run has to catch the exception itself,
    // since the test calls it with no try around it.
    form->OnShow = [&r](TObject&) {
        r.events.push_back("show");
        throw std::runtime_error("交換ファイルが壊れています");
    };
    testing::internal::CaptureStderr();
    const int status = app.Run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "m284 - ２点間線: 交換ファイルが壊れています\n");
    EXPECT_NE(status, 0);
    // Closed as by the close box: the close handler runs, the program ends.
    EXPECT_EQ(r.events, (std::vector<std::string>{"show", "close"}));
    EXPECT_TRUE(app.Terminated());
}

TEST(forms, forms_headless_error_in_close_handler)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    Recorder r;
    auto form = RecordingForm(app, r);
    // This application has no title, so the reported line is the bare message, without the "title:
    // " that heads it in the show handler's test. The exit status must still differ from 0.
    form->OnClose = [](TObject&, TCloseAction&) { throw std::runtime_error("書けません"); };
    testing::internal::CaptureStderr();
    EXPECT_NE(app.Run(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "書けません\n");
}

// Walks one form through the three answers a close handler can give. With caNone the form stays
// shown and the application goes on, yet the headless Run returns 0, as it does not wait for
// anyone. caMinimize keeps the form shown too. caHide hides the main form, which ends the
// application.
TEST(forms, forms_headless_close_actions)
{
    char* argv[] = {kProgram, nullptr};
    TApplication app(1, argv);
    Recorder r;
    r.action = TCloseAction::caNone;
    auto form = RecordingForm(app, r);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(form->Showing());
    EXPECT_FALSE(app.Terminated());

    r.action = TCloseAction::caMinimize;
    form->Close();
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);

    r.action = TCloseAction::caHide;
    form->Close();
    EXPECT_FALSE(form->Showing());
    EXPECT_TRUE(app.Terminated());
    // Closing a form that is already hidden does not call the handler: Run and the three calls
    // make four attempts, but "close" is recorded three times.
    form->Close();
    EXPECT_EQ(r.events, (std::vector<std::string>{"show", "close", "close", "close"}));
}

#else

// What a second thread saw of the main form while the message loop ran.
struct Seen {
    std::wstring messageText;
    bool minimised = false;
    // The client area the window has once restored, worked out from its normal position because a
    // minimised window has none of its own.
    RECT client{};
    RECT normal{};
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    // Runs in step with buttonRects: the same index names the same button, in the order ButtonsOf
    // finds them.
    std::vector<std::wstring> buttons;
    std::vector<RECT> buttonRects;
    LOGFONTW font{};
    // Set when the watcher gives up. The other fields may then still hold their defaults, so the
    // tests assert this one first.
    bool timedOut = false;
};

// Polls up to 1000 times with 10 ms between tries, about ten seconds. The condition is tested
// before the sleep, so one that already holds costs nothing. Each call has its own ten seconds.
template <typename Pred>
bool WaitFor(Pred done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

// Looks the window up by class and exact title. Null means there is no such window, which the
// watchers take as proof that the form has closed; two of them open at once would spoil that.
HWND FindForm()
{
    return FindWindowW(L"m284.Form", L"m284 - ２点間線");
}

// EnumChildWindows also visits children of children, so buttons inside a panel are found. The
// callback has to be a plain function, hence a lambda without captures, and the vector reaches it
// through the LPARAM.
std::vector<HWND> ButtonsOf(HWND form)
{
    std::vector<HWND> found;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM list) -> BOOL {
            wchar_t cls[32] = {};
            GetClassNameW(child, cls, 32);
            if (lstrcmpiW(cls, L"Button") == 0)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Shows TForm1 with the given show handler; the watcher acts on the running
// loop and gives up (ending the loop) after ten seconds of waiting.
template <typename Watch>
Seen RunForm(const std::function<void(TForm1&)>& onShow, std::string& pressed, bool& closed, Watch watch)
{
    TApplication app(0, nullptr);
    app.Initialize();
    app.MainFormOnTaskBar = true;
    app.Title = u"m284 test";
    std::unique_ptr<TForm1> form;
    app.CreateForm(form);
    form->OnShow = [&](TObject&) { onShow(*form); };
    form->OnClose = [&](TObject&, TCloseAction&) { closed = true; };
    // The press is noted before the form's own click handler runs, so the record is complete even
    // though that handler leads to the form closing.
    form->Button1.OnClick = [&](TObject& s) {
        pressed += "ok";
        form->Button1Click(s);
    };
    form->Button2.OnClick = [&](TObject& s) {
        pressed += "cancel";
        form->Button2Click(s);
    };
    Seen seen;
    // Taken here because inside the lambda the same call would give the watcher's own id, and the
    // quit message would go to the wrong thread.
    const DWORD mainThread = GetCurrentThreadId();
    // Must start before Run, which does not return while the form stays open. The window may not
    // exist yet when the watcher begins, so watchers wait for it. On failure the posted WM_QUIT
    // ends the loop; otherwise a form nobody closes would hang the test.
    std::thread watcher([&] {
        if (!watch(seen))
            seen.timedOut = true;
        if (seen.timedOut)
            PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    app.Run();
    // The watcher uses locals of this function by reference and writes into the result, so it must
    // have finished before they are read or destroyed. Destroying an unjoined std::thread would
    // end the program.
    watcher.join();
    return seen;
}

// Waits for the form to be shown minimised and notes how it looks.
bool WaitMinimised(Seen& seen, HWND& form)
{
    if (!WaitFor([&] {
            form = FindForm();
            return form != nullptr && IsWindowVisible(form) && IsIconic(form);
        }))
        return false;
    seen.minimised = true;
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement fails unless the length is filled in beforehand.
    wp.length = sizeof wp;
    GetWindowPlacement(form, &wp);
    seen.normal = wp.rcNormalPosition;
    seen.style = GetWindowLongPtrW(form, GWL_STYLE);
    seen.exStyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
    // A minimised window has no client area: the one it returns to.
    seen.client = wp.rcNormalPosition;
    RECT frame{0, 0, 0, 0};
    // Applied to an empty rectangle this yields the frame alone: left and top come out zero or
    // negative, right and bottom zero or positive. Subtracting them moves every edge inwards, so a
    // left of -3 shifts the client's left edge 3 to the right.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(seen.style), FALSE, static_cast<DWORD>(seen.exStyle));
    seen.client.left -= frame.left;
    seen.client.top -= frame.top;
    seen.client.right -= frame.right;
    seen.client.bottom -= frame.bottom;
    for (HWND b : ButtonsOf(form)) {
        wchar_t text[64] = {};
        GetWindowTextW(b, text, 64);
        seen.buttons.emplace_back(text);
        RECT r{};
        GetWindowRect(b, &r);
        // Turns screen coordinates into the form's own. The rectangle is passed as two points, its
        // corners, hence the count of 2.
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        seen.buttonRects.push_back(r);
        if (seen.buttons.size() == 1) {
            auto font = reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0));
            GetObjectW(font, sizeof seen.font, &seen.font);
        }
    }
    return true;
}

TEST(forms, forms_win32_error_in_show_handler_then_ok)
{
    std::string pressed;
    bool closed = false;
    const Seen seen = RunForm(
        [](TForm1& f) {
            f.SetWindowState(TWindowState::wsMinimized);
            throw std::runtime_error("交換ファイルが壊れています");
        },
        pressed, closed,
        [](Seen& s) {
            // The message box blocks the main thread inside the show handling, so it has to be
            // answered before the form can be examined. It is found by the dialog class and the
            // application title set in RunForm.
            HWND box = nullptr;
            if (!WaitFor([&] { return (box = FindWindowW(L"#32770", L"m284 test")) != nullptr; }))
                return false;
            wchar_t text[256] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            s.messageText = text;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            HWND form = nullptr;
            if (!WaitMinimised(s, form))
                return false;
            const std::vector<HWND> buttons = ButtonsOf(form);
            if (buttons.empty())
                return false;
            // Enter presses the default button.
            PostMessageW(buttons[0], WM_KEYDOWN, VK_RETURN, 0);
            return WaitFor([] { return FindForm() == nullptr; });
        });
    ASSERT_FALSE(seen.timedOut);
    EXPECT_EQ(seen.messageText, L"交換ファイルが壊れています");
    EXPECT_TRUE(seen.minimised);
    EXPECT_EQ(seen.client.right - seen.client.left, 246);
    EXPECT_EQ(seen.client.bottom - seen.client.top, 90);
    EXPECT_EQ(seen.normal.left, 50);
    EXPECT_EQ(seen.normal.top, 50);
    EXPECT_TRUE(seen.style & WS_SYSMENU);
    EXPECT_TRUE(seen.style & WS_MINIMIZEBOX);
    EXPECT_FALSE(seen.style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(seen.style & WS_THICKFRAME);
    EXPECT_TRUE(seen.exStyle & WS_EX_APPWINDOW);
    ASSERT_EQ(seen.buttons.size(), 2u);
    EXPECT_EQ(seen.buttons[0], L"ＯＫ (&Y)");
    EXPECT_EQ(seen.buttons[1], L"キャンセル (&N)");
    EXPECT_EQ(seen.buttonRects[0].left, 4);
    // Button rectangles are measured from the form, not the panel, so the lower panel's 49 is
    // added to the button's own 4.
    EXPECT_EQ(seen.buttonRects[0].top, 49 + 4);
    EXPECT_EQ(seen.buttonRects[0].right, 4 + 85);
    EXPECT_EQ(seen.buttonRects[1].left, 100);
    EXPECT_EQ(seen.buttonRects[1].bottom, 49 + 4 + 35);
    EXPECT_EQ(seen.font.lfHeight, -13);
    EXPECT_STREQ(seen.font.lfFaceName, L"Tahoma");
    EXPECT_EQ(pressed, "ok");
    EXPECT_TRUE(closed);
}

// Where a scan along one line of the picture leaves the form's colour:
// the [first, last) runs of other pixels between from and to.
std::vector<std::pair<int32_t, int32_t>> RunsOffColour(const testutil::TCapture& c, bool alongRow, int32_t line,
                                                       int32_t from, int32_t to, uint32_t colour)
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t i = from; i < to; ++i) {
        const bool off = (alongRow ? c.At(i, line) : c.At(line, i)) != colour;
        // Starts a new run when there is none yet or the last one ended before this pixel;
        // otherwise the last run grows by one. Pixels 4, 5 and 9 give {4, 6} and {9, 10}.
        if (off && (runs.empty() || runs.back().second != i))
            runs.emplace_back(i, i + 1);
        else if (off)
            runs.back().second = i + 1;
    }
    return runs;
}

// The form as drawn when it stays open at its normal size: the client area,
// the colour of both panels, and the buttons on the lower panel where the
// design puts them (nothing else drawn there).
TEST(forms, forms_win32_window_as_drawn)
{
    std::string pressed;
    bool closed = false;
    testutil::TCapture client;
    const Seen seen = RunForm([](TForm1&) {}, pressed, closed, [&client](Seen&) {
        HWND form = nullptr;
        // A visible window may not have its children yet, so the picture waits until both buttons
        // exist.
        if (!WaitFor([&] {
                form = FindForm();
                return form != nullptr && IsWindowVisible(form) && !IsIconic(form) && ButtonsOf(form).size() == 2;
            }))
            return false;
        client = testutil::CaptureWindow(form, true);
        PostMessageW(form, WM_CLOSE, 0, 0);
        return WaitFor([] { return FindForm() == nullptr; });
    });
    ASSERT_FALSE(seen.timedOut);
    // The scans below address pixels by position, so a picture of another size must stop the test
    // here.
    ASSERT_EQ(client.width, 246);
    ASSERT_EQ(client.height, 90);
    const uint32_t green = testutil::Rgb(192, 220, 192);

    // The upper panel (0, 0, 246, 49) is the form's colour inside its bevel.
    int32_t offColour = 0;
    for (int32_t y = 1; y < 48; ++y)
        offColour += static_cast<int32_t>(RunsOffColour(client, true, y, 1, 245, green).size());
    EXPECT_EQ(offColour, 0);

    // Across the lower panel (0, 49, 246, 41) through the buttons' middle:
    // OK at x 4 to 89, Cancel at 100 to 230, the form's colour around them.
    using Runs = std::vector<std::pair<int32_t, int32_t>>;
    // Row 49 + 4 + 17 = 70 is the middle of the 35-high buttons. Run ends are exclusive, so a
    // button 85 wide at 4 ends at 89.
    EXPECT_EQ(RunsOffColour(client, true, 49 + 4 + 17, 1, 245, green), (Runs{{4, 89}, {100, 230}}));
    // Down through each button: y 53 to 88 within the panel's bevel.
    EXPECT_EQ(RunsOffColour(client, false, 4 + 42, 50, 89, green), (Runs{{53, 88}}));
    EXPECT_EQ(RunsOffColour(client, false, 100 + 65, 50, 89, green), (Runs{{53, 88}}));
    // Above and below the buttons, the panel is the form's colour.
    EXPECT_EQ(RunsOffColour(client, true, 51, 1, 245, green), Runs{});
    EXPECT_EQ(RunsOffColour(client, true, 88, 1, 245, green), Runs{});
}

// A form that stays open and minimised until the watcher's key closes it.
void StayOpen(TForm1& f)
{
    f.SetWindowState(TWindowState::wsMinimized);
}

TEST(forms, forms_win32_keys_and_close_box)
{
    struct Row {
        const char* name;
        UINT msg;
        WPARAM key;
        const char* pressed;
    };
    const Row rows[] = {
        {"escape", WM_KEYDOWN, VK_ESCAPE, "cancel"},
        {"accelerator N", WM_CHAR, L'n', "cancel"},
        {"accelerator Y", WM_CHAR, L'y', "ok"},
        {"close box", WM_CLOSE, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string pressed;
        bool closed = false;
        const Seen seen = RunForm(StayOpen, pressed, closed, [&r](Seen& s) {
            HWND form = nullptr;
            if (!WaitMinimised(s, form))
                return false;
            const std::vector<HWND> buttons = ButtonsOf(form);
            if (buttons.empty())
                return false;
            // Keys are posted to a button, as they would arrive with the focus there, while the
            // close box's message goes to the form itself. The close handler must run in each
            // case, but the close box counts as no button.
            PostMessageW(r.msg == WM_CLOSE ? form : buttons[0], r.msg, r.key, 0);
            return WaitFor([] { return FindForm() == nullptr; });
        });
        ASSERT_FALSE(seen.timedOut);
        EXPECT_EQ(pressed, r.pressed);
        EXPECT_TRUE(closed);
    }
}

#endif

} // namespace
