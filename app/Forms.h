// A small form layer for the m284 program: an application object, forms,
// panels and buttons with default and cancel roles.
//
// The controls are plain descriptions: the program sets their captions,
// bounds and roles, and the backend makes the windows from them when a form
// is shown. On Windows the backend is a real Win32 window; elsewhere it is
// headless and runs the same events without any window. Nothing here
// depends on the platform.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The sender of every event.
class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject& Sender)>;

// What closing a form does after its close event: nothing, hide it (the
// main form: end the program), or minimise it instead.
enum class TCloseAction { caNone, caHide, caMinimize };
using TCloseEvent = std::function<void(TObject& Sender, TCloseAction& Action)>;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// How a control fills its parent: not at all (its own bounds), along the
// top or bottom edge (its own height), or the whole space left.
enum class TAlign { alNone, alTop, alBottom, alClient };

enum class TBevelCut { bvNone, bvRaised };

enum class TFormBorderStyle { bsSingle, bsSizeable };

// A colour laid out as Windows does: red in the lowest byte, blue in the third.
using TColor = int32_t;
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;

// Font of a form and its controls. A negative height is the character height
// in pixels without the internal leading, as Windows takes it.
struct TFont {
    std::u16string Name = u"Tahoma";
    int32_t Height = -11;
};

// Buttons of the caption bar besides the close box.
struct TBorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
};

// Something placed on a form or a panel. The bounds are in pixels, relative
// to the parent's client area.
class TControl : public TObject {
public:
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TAlign Align = TAlign::alNone;
    std::u16string Caption;
};

// Holds child controls, in the order they were inserted, which is also their
// tab order. The children are not owned.
class TContainer {
public:
    void InsertControl(TControl& c) { controls_.push_back(&c); }
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    // Gives every aligned child its bounds within a client area of the
    // given size, then does the same inside child containers.
    void AlignControls(int32_t clientWidth, int32_t clientHeight);

private:
    std::vector<TControl*> controls_;
};

class TPanel : public TControl, public TContainer {
public:
    TColor Color = clBtnFace;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
};

// A push button. Enter presses the default button, Escape the cancel button;
// an "&" in the caption marks the accelerator key.
class TButton : public TControl {
public:
    bool Default = false;
    bool Cancel = false;
    TNotifyEvent OnClick;

    // Runs OnClick, as a press of the button does.
    void Click();
};

class TApplication;

class TForm : public TObject, public TContainer {
public:
    explicit TForm(TApplication& Owner);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Design-time settings, read when the window is made.
    std::u16string Caption;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons BorderIcons;
    TColor Color = clBtnFace;
    TFont Font;

    TNotifyEvent OnShow;
    TCloseEvent OnClose;

    // Screen position of the outer top-left corner; while minimised, that of
    // the normal position the window returns to. Default (50, 50).
    int32_t Left() const;
    int32_t Top() const;
    void SetLeft(int32_t value);
    void SetTop(int32_t value);

    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);

    // Makes the window and its controls, runs OnShow and shows the window in
    // its window state, unless OnShow closed the form. An exception escaping
    // OnShow goes to the application's error handling. Headless, nobody could
    // close the form later: it closes at once, as by its close box.
    void Show();

    // Runs OnClose with caHide; unless the handler chose otherwise the form
    // closes, and closing the main form ends the program.
    void Close();

    // True from Show until Close.
    bool Showing() const { return showing_; }

    // Lays the controls out in the client area (done by Show).
    void Realign() { AlignControls(ClientWidth, ClientHeight); }

    TApplication& Application() const { return application_; }

private:
    struct Impl;

    TApplication& application_;
    bool showing_ = false;
    int32_t left_ = 50;
    int32_t top_ = 50;
    TWindowState windowState_ = TWindowState::wsNormal;
    std::unique_ptr<Impl> impl_;

    friend class TApplication;

    // Platform part of Show: make the window, run OnShow through
    // RunShowHandler, show the window unless closed.
    void ShowWindowImpl();
    void RunShowHandler();
    // Platform part of Close after the handler agreed to hide.
    void HideWindowImpl();
};

class TApplication {
public:
    // argc and argv as main receives them; on Windows the wide command line
    // of the process is used instead.
    TApplication(int argc, char* argv[]);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Prepares the window system (the common controls on Windows).
    void Initialize();

    // The main form gets its own taskbar button.
    bool MainFormOnTaskBar = false;
    // Caption of the application's messages.
    std::u16string Title;

    // Creates a form owned by Reference; the first one made is the main form.
    template <typename T>
    void CreateForm(std::unique_ptr<T>& Reference)
    {
        Reference = std::make_unique<T>(*this);
        if (mainForm_ == nullptr)
            mainForm_ = Reference.get();
    }

    // Shows the main form and runs the message loop until the main form is
    // closed. The result is the process's exit status: non-zero when the
    // headless run reported an error.
    int Run();

    // Ends the message loop once the current event is handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }

    // Full path of the executable.
    const std::u16string& ExeName() const { return exeName_; }
    // Number of command-line arguments after the program name.
    int32_t ParamCount() const { return static_cast<int32_t>(params_.size()); }
    // Argument i (1 .. ParamCount); 0 gives ExeName, others the empty text.
    std::u16string ParamStr(int32_t i) const;

    // Reports an error that escaped an event handler: a message box on
    // Windows, a line on standard error elsewhere.
    void HandleException(const std::exception_ptr& error);

private:
    std::u16string exeName_;
    std::vector<std::u16string> params_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int exitCode_ = 0;

    friend class TForm;
};

// The folder part of a path, with its trailing delimiter ("" when there is
// none). The delimiters are the platform's: "\", "/" and ":" on Windows, "/"
// elsewhere.
std::u16string ExtractFilePath(const std::u16string& path);

// The path with the extension of its last part replaced by ext (which brings
// its own full stop); a name without extension gets ext appended.
std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& ext);

// The platform's path delimiters.
std::u16string_view PathDelimiters();

// The text of an exception as UTF-16, for messages.
std::u16string ExceptionText(const std::exception_ptr& error);

} // namespace forms
