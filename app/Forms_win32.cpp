// The Win32 backend of the form layer: a real window for each form, child
// windows for panels and buttons, and a message loop that gives Enter,
// Escape, Tab and the accelerator keys their dialog meaning.
#include "Forms.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "JwwTool.h"
#include "resource.h"

namespace forms {

namespace {

constexpr wchar_t kFormClass[] = L"m284.Form";
constexpr wchar_t kPanelClass[] = L"m284.Panel";
// Control ids of the buttons start here, clear of IDOK and IDCANCEL.
constexpr int kFirstButtonId = 100;

const wchar_t* Wide(const std::u16string& s)
{
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

int ShowCommand(TWindowState state)
{
    switch (state) {
    case TWindowState::wsMinimized:
        return SW_SHOWMINIMIZED;
    case TWindowState::wsMaximized:
        return SW_SHOWMAXIMIZED;
    case TWindowState::wsNormal:
        break;
    }
    return SW_SHOWNORMAL;
}

// The offset of workspace coordinates (those of a window's normal position)
// from screen coordinates: non-zero when the taskbar sits at the top or left.
POINT WorkAreaOffset(HWND hwnd)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi))
        return {0, 0};
    return {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
}

// The window's placement; its normal position is in workspace coordinates.
WINDOWPLACEMENT Placement(HWND hwnd)
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(hwnd, &wp);
    return wp;
}

// Outer bounds in screen coordinates; while minimised or maximised, those of
// the normal position.
RECT NormalBounds(HWND hwnd)
{
    RECT r{};
    if (IsIconic(hwnd) || IsZoomed(hwnd)) {
        const WINDOWPLACEMENT wp = Placement(hwnd);
        const POINT off = WorkAreaOffset(hwnd);
        r = wp.rcNormalPosition;
        OffsetRect(&r, off.x, off.y);
    } else {
        GetWindowRect(hwnd, &r);
    }
    return r;
}

void MoveNormalBounds(HWND hwnd, int x, int y)
{
    if (IsIconic(hwnd) || IsZoomed(hwnd)) {
        WINDOWPLACEMENT wp = Placement(hwnd);
        const POINT off = WorkAreaOffset(hwnd);
        OffsetRect(&wp.rcNormalPosition, x - off.x - wp.rcNormalPosition.left, y - off.y - wp.rcNormalPosition.top);
        SetWindowPlacement(hwnd, &wp);
    } else {
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The window procedure of every window here: the object passed at creation
// is kept with the window from WM_NCCREATE on, and each message goes to its
// HandleMessage until WM_NCDESTROY parts them.
class BaseWindow {
public:
    BaseWindow() = default;
    virtual ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        BaseWindow* self = nullptr;
        if (msg == WM_NCCREATE) {
            self = static_cast<BaseWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->hwnd_ = hwnd;
        } else {
            self = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (self == nullptr)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            self->hwnd_ = nullptr;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        return self->HandleMessage(msg, wParam, lParam);
    }

    HWND Handle() const { return hwnd_; }

protected:
    // Creates the window of this object, of a class whose procedure is
    // WindowProc; the handle is null when that fails.
    HWND CreateHandle(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                      int width, int height, HWND parent)
    {
        return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, nullptr, Instance(),
                               this);
    }

    void DestroyHandle()
    {
        if (hwnd_ != nullptr)
            DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }

    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    LRESULT DefaultMessage(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(hwnd_, msg, wParam, lParam);
    }

    // The background in the window's own colour: the classes have no brush,
    // as each window has a colour of its own.
    LRESULT OnEraseBackground(HDC dc, HBRUSH brush) const
    {
        RECT r{};
        GetClientRect(hwnd_, &r);
        FillRect(dc, &r, brush);
        return 1;
    }

private:
    HWND hwnd_ = nullptr;
};

// Registers a window class of BaseWindow once; the main icon for the form's.
void RegisterWindowClass(const wchar_t* name, bool withMainIcon)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(Instance(), name, &wc))
        return;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = BaseWindow::WindowProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    if (withMainIcon) {
        wc.hIcon = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// A panel's window: its colour, its bevel and its caption; it passes the
// notifications of its buttons on to the form.
class PanelWindow : public BaseWindow {
public:
    explicit PanelWindow(const TPanel& panel) : panel_(panel), brush_(CreateSolidBrush(static_cast<COLORREF>(panel.Color))) {}
    ~PanelWindow() override { DeleteObject(brush_); }
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    HWND Create(HWND parent)
    {
        RegisterWindowClass(kPanelClass, false);
        return CreateHandle(WS_EX_CONTROLPARENT, kPanelClass, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, panel_.Left, panel_.Top,
                            panel_.Width, panel_.Height, parent);
    }

private:
    const TPanel& panel_;
    HBRUSH brush_;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wParam), brush_);
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(brush_);
        case WM_COMMAND:
            return SendMessageW(GetParent(Handle()), msg, wParam, lParam);
        default:
            break;
        }
        return DefaultMessage(msg, wParam, lParam);
    }

    void OnPaint()
    {
        const HWND hwnd = Handle();
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        if (panel_.BevelOuter == TBevelCut::bvRaised)
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        if (!panel_.Caption.empty()) {
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0)));
            DrawTextW(dc, Wide(panel_.Caption), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
    }
};

// Loads the common controls (version 6, themed, through the manifest) and
// registers the standard classes. Loaded by name rather than imported, so
// that a program whose window is never seen never loads them; the module
// stays for the life of the process.
void LoadCommonControls()
{
    using TInit = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const HMODULE module = LoadLibraryW(L"comctl32.dll");
    if (module == nullptr)
        return;
    // Through void (*)(): GetProcAddress gives one function type for all.
    const auto init = reinterpret_cast<TInit>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "InitCommonControlsEx")));
    if (init == nullptr)
        return;
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_STANDARD_CLASSES;
    init(&icc);
}

} // namespace

// ---- The form's window --------------------------------------------------------

struct TForm::Impl : BaseWindow {
    explicit Impl(TForm& f) : form(f) {}
    ~Impl() override { Destroy(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TForm& form;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    HWND lastFocus = nullptr;
    bool controlsMade = false;
    std::vector<std::unique_ptr<PanelWindow>> panels;
    std::vector<TButton*> buttons; // control id kFirstButtonId + index

    void Create()
    {
        RegisterWindowClass(kFormClass, true);
        const TApplication& app = form.Application();
        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
        if (form.BorderIcons.SystemMenu)
            style |= WS_SYSMENU;
        if (form.BorderIcons.Minimize)
            style |= WS_MINIMIZEBOX;
        if (form.BorderIcons.Maximize)
            style |= WS_MAXIMIZEBOX;
        if (form.BorderStyle == TFormBorderStyle::bsSizeable)
            style |= WS_THICKFRAME;
        DWORD exStyle = WS_EX_CONTROLPARENT;
        if (app.MainFormOnTaskBar && app.MainForm() == &form)
            exStyle |= WS_EX_APPWINDOW;
        RECT r{0, 0, form.ClientWidth, form.ClientHeight};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);

        font = CreateFontW(form.Font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           Wide(form.Font.Name));
        brush = CreateSolidBrush(static_cast<COLORREF>(form.Color));
        CreateHandle(exStyle, kFormClass, Wide(form.Caption), style, form.left_, form.top_, r.right - r.left,
                     r.bottom - r.top, nullptr);
        if (Handle() == nullptr) {
            Destroy();
            throw std::runtime_error("The window could not be created.");
        }
    }

    // The panels and buttons, made when the window is first to be seen, with
    // the common controls loaded just before: a run that ends inside the
    // show event needs neither, and loading them is most of what a short
    // run's start costs beyond an empty window's.
    void CreateControls()
    {
        if (controlsMade)
            return;
        controlsMade = true;
        LoadCommonControls();
        CreateChildren(form, Handle());
    }

    void CreateChildren(const TContainer& container, HWND parent)
    {
        for (TControl* c : container.Controls()) {
            if (auto* panel = dynamic_cast<TPanel*>(c)) {
                panels.push_back(std::make_unique<PanelWindow>(*panel));
                HWND child = panels.back()->Create(parent);
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                CreateChildren(*panel, child);
            } else if (auto* button = dynamic_cast<TButton*>(c)) {
                const int id = kFirstButtonId + static_cast<int>(buttons.size());
                buttons.push_back(button);
                const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                    static_cast<DWORD>(button->Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                HWND child = CreateWindowExW(0, L"BUTTON", Wide(button->Caption), style, button->Left, button->Top,
                                             button->Width, button->Height, parent,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            }
        }
    }

    void Destroy()
    {
        DestroyHandle();
        lastFocus = nullptr;
        controlsMade = false;
        panels.clear();
        buttons.clear();
        if (font != nullptr)
            DeleteObject(font);
        font = nullptr;
        if (brush != nullptr)
            DeleteObject(brush);
        brush = nullptr;
    }

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID:
            return OnGetDefId();
        case WM_CLOSE:
            Guard([this] { form.Close(); });
            return 0;
        case WM_ACTIVATE:
            // A minimised window keeps the focus itself.
            if (HIWORD(wParam) != 0)
                break;
            OnActivate(LOWORD(wParam));
            return 0;
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wParam), brush);
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(brush);
        default:
            break;
        }
        return DefaultMessage(msg, wParam, lParam);
    }

    // Runs an event handler; an exception must not cross the window procedure.
    template <typename F>
    void Guard(F&& handler)
    {
        try {
            handler();
        } catch (...) {
            form.Application().HandleException(std::current_exception());
        }
    }

    TButton* ButtonWithRole(bool TButton::*role) const
    {
        for (TButton* b : buttons)
            if (b->*role)
                return b;
        return nullptr;
    }

    int IdOf(const TButton* b) const
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == b)
                return kFirstButtonId + static_cast<int>(i);
        return 0;
    }

    void OnCommand(int id, int code)
    {
        TButton* target = nullptr;
        if (id == IDOK)
            target = ButtonWithRole(&TButton::Default);
        else if (id == IDCANCEL)
            target = ButtonWithRole(&TButton::Cancel);
        else if (code == BN_CLICKED && id >= kFirstButtonId && id - kFirstButtonId < static_cast<int>(buttons.size()))
            target = buttons[static_cast<size_t>(id - kFirstButtonId)];
        if (target != nullptr)
            Guard([target] { target->Click(); });
    }

    // Enter presses the focused button, else the default one, as in a dialog.
    LRESULT OnGetDefId() const
    {
        const HWND focus = GetFocus();
        int id = focus != nullptr && IsChild(Handle(), focus) ? GetDlgCtrlID(focus) : 0;
        if (id < kFirstButtonId || id - kFirstButtonId >= static_cast<int>(buttons.size()))
            id = IdOf(ButtonWithRole(&TButton::Default));
        return id == 0 ? 0 : MAKELRESULT(id, DC_HASDEFID);
    }

    // Keeps the keyboard focus across deactivation, as a dialog does.
    void OnActivate(WORD state)
    {
        if (state == WA_INACTIVE) {
            HWND focus = GetFocus();
            lastFocus = focus != nullptr && IsChild(Handle(), focus) ? focus : nullptr;
            return;
        }
        HWND target = lastFocus != nullptr && IsWindow(lastFocus) ? lastFocus : GetNextDlgTabItem(Handle(), nullptr, FALSE);
        if (target != nullptr)
            SetFocus(target);
    }
};

// ---- TForm --------------------------------------------------------------------

TForm::TForm(TApplication& Owner) : application_(Owner), impl_(std::make_unique<Impl>(*this)) {}

TForm::~TForm() = default;

int32_t TForm::Left() const
{
    return impl_->Handle() != nullptr ? NormalBounds(impl_->Handle()).left : left_;
}

int32_t TForm::Top() const
{
    return impl_->Handle() != nullptr ? NormalBounds(impl_->Handle()).top : top_;
}

void TForm::SetLeft(int32_t value)
{
    left_ = value;
    if (impl_->Handle() != nullptr)
        MoveNormalBounds(impl_->Handle(), value, Top());
}

void TForm::SetTop(int32_t value)
{
    top_ = value;
    if (impl_->Handle() != nullptr)
        MoveNormalBounds(impl_->Handle(), Left(), value);
}

TWindowState TForm::WindowState() const
{
    const HWND hwnd = impl_->Handle();
    if (hwnd == nullptr || !IsWindowVisible(hwnd))
        return windowState_;
    if (IsIconic(hwnd))
        return TWindowState::wsMinimized;
    return IsZoomed(hwnd) ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState value)
{
    windowState_ = value;
    const HWND hwnd = impl_->Handle();
    if (hwnd == nullptr || !IsWindowVisible(hwnd))
        return;
    switch (value) {
    case TWindowState::wsMinimized:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case TWindowState::wsMaximized:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case TWindowState::wsNormal:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    }
}

void TForm::ShowWindowImpl()
{
    impl_->Create();
    RunShowHandler();
    if (showing_ && impl_->Handle() != nullptr) {
        impl_->CreateControls();
        ShowWindow(impl_->Handle(), ShowCommand(windowState_));
        UpdateWindow(impl_->Handle());
    }
}

void TForm::HideWindowImpl()
{
    if (impl_->Handle() == nullptr)
        return;
    left_ = Left();
    top_ = Top();
    windowState_ = WindowState();
    impl_->Destroy();
}

// ---- TApplication -------------------------------------------------------------

namespace {

std::vector<std::u16string> CommandLineArguments()
{
    std::vector<std::u16string> args;
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &n);
    if (argv == nullptr)
        return args;
    for (int i = 1; i < n; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return args;
}

} // namespace

TApplication::TApplication(int, char*[]) : exeName_(PathToText(ExePath())), params_(CommandLineArguments()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    // The common controls are loaded with the first form's controls.
}

int TApplication::Run()
{
    if (mainForm_ == nullptr || terminated_)
        return exitCode_;
    try {
        mainForm_->Show();
    } catch (...) {
        HandleException(std::current_exception());
    }
    // Without a window nothing could end the loop, and nothing was done.
    if (!terminated_ && mainForm_->impl_->Handle() == nullptr)
        return EXIT_FAILURE;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        const HWND dialog = mainForm_->impl_->Handle();
        if (dialog != nullptr && IsDialogMessageW(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return exitCode_;
}

void TApplication::Terminate()
{
    if (!terminated_)
        PostQuitMessage(0);
    terminated_ = true;
}

void TApplication::HandleException(const std::exception_ptr& error)
{
    const std::u16string text = ExceptionText(error);
    const HWND owner = mainForm_ != nullptr ? mainForm_->impl_->Handle() : nullptr;
    MessageBoxW(owner, Wide(text), Wide(Title), MB_OK | MB_ICONERROR);
}

std::u16string_view PathDelimiters()
{
    return u"\\/:";
}

} // namespace forms
