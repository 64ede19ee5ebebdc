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

// Outer bounds in screen coordinates; while minimised or maximised, those of
// the normal position.
RECT NormalBounds(HWND hwnd)
{
    RECT r{};
    if (IsIconic(hwnd) || IsZoomed(hwnd)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(hwnd, &wp);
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
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(hwnd, &wp);
        const POINT off = WorkAreaOffset(hwnd);
        OffsetRect(&wp.rcNormalPosition, x - off.x - wp.rcNormalPosition.left, y - off.y - wp.rcNormalPosition.top);
        SetWindowPlacement(hwnd, &wp);
    } else {
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A panel's window: its colour, its bevel and its caption; it passes the
// notifications of its buttons on to the form.
class PanelWindow {
public:
    explicit PanelWindow(const TPanel& panel) : panel_(panel), brush_(CreateSolidBrush(static_cast<COLORREF>(panel.Color))) {}
    ~PanelWindow() { DeleteObject(brush_); }
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        PanelWindow* self = nullptr;
        if (msg == WM_NCCREATE) {
            self = static_cast<PanelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (self == nullptr)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        return self->HandleMessage(hwnd, msg, wParam, lParam);
    }

private:
    const TPanel& panel_;
    HBRUSH brush_;

    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_ERASEBKGND:
            return OnEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(brush_);
        case WM_COMMAND:
            return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    LRESULT OnEraseBackground(HWND hwnd, HDC dc)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush_);
        return 1;
    }

    void OnPaint(HWND hwnd)
    {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        if (panel_.BevelOuter != TBevelCut::bvNone)
            DrawEdge(dc, &r, panel_.BevelOuter == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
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

void RegisterPanelClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(Instance(), kPanelClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PanelWindow::WindowProc;
        wc.hInstance = Instance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.lpszClassName = kPanelClass;
        RegisterClassExW(&wc);
    }
}

} // namespace

// ---- The form's window --------------------------------------------------------

struct TForm::Impl {
    explicit Impl(TForm& f) : form(f) {}
    ~Impl() { Destroy(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TForm& form;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    HWND lastFocus = nullptr;
    bool controlsMade = false;
    std::vector<std::unique_ptr<PanelWindow>> panels;
    std::vector<TButton*> buttons; // control id kFirstButtonId + index

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Impl* self = nullptr;
        if (msg == WM_NCCREATE) {
            self = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->hwnd = hwnd;
        } else {
            self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (self == nullptr)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        return self->HandleMessage(msg, wParam, lParam);
    }

    static void RegisterClass()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(Instance(), kFormClass, &wc))
            return;
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = Instance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hIcon = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.lpszClassName = kFormClass;
        RegisterClassExW(&wc);
    }

    void Create()
    {
        RegisterClass();
        RegisterPanelClass();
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
        CreateWindowExW(exStyle, kFormClass, Wide(form.Caption), style, form.left_, form.top_, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, Instance(), this);
        if (hwnd == nullptr) {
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
        CreateChildren(form, hwnd);
    }

    void CreateChildren(const TContainer& container, HWND parent)
    {
        for (TControl* c : container.Controls()) {
            if (auto* panel = dynamic_cast<TPanel*>(c)) {
                panels.push_back(std::make_unique<PanelWindow>(*panel));
                HWND child = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, panel->Left,
                                             panel->Top, panel->Width, panel->Height, parent, nullptr, Instance(),
                                             panels.back().get());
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
        if (hwnd != nullptr)
            DestroyWindow(hwnd);
        hwnd = nullptr;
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

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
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
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(brush);
        case WM_NCDESTROY: {
            const HWND gone = hwnd;
            hwnd = nullptr;
            SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
            return DefWindowProcW(gone, msg, wParam, lParam);
        }
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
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
        int id = focus != nullptr && IsChild(hwnd, focus) ? GetDlgCtrlID(focus) : 0;
        if (id < kFirstButtonId || id - kFirstButtonId >= static_cast<int>(buttons.size()))
            id = IdOf(ButtonWithRole(&TButton::Default));
        return id == 0 ? 0 : MAKELRESULT(id, DC_HASDEFID);
    }

    // Keeps the keyboard focus across deactivation, as a dialog does.
    void OnActivate(WORD state)
    {
        if (state == WA_INACTIVE) {
            HWND focus = GetFocus();
            lastFocus = focus != nullptr && IsChild(hwnd, focus) ? focus : nullptr;
            return;
        }
        HWND target = lastFocus != nullptr && IsWindow(lastFocus) ? lastFocus : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target != nullptr)
            SetFocus(target);
    }
};

// ---- TForm --------------------------------------------------------------------

TForm::TForm(TApplication& Owner) : application_(Owner), impl_(std::make_unique<Impl>(*this)) {}

TForm::~TForm() = default;

int32_t TForm::Left() const
{
    return impl_->hwnd != nullptr ? NormalBounds(impl_->hwnd).left : left_;
}

int32_t TForm::Top() const
{
    return impl_->hwnd != nullptr ? NormalBounds(impl_->hwnd).top : top_;
}

void TForm::SetLeft(int32_t value)
{
    left_ = value;
    if (impl_->hwnd != nullptr)
        MoveNormalBounds(impl_->hwnd, value, Top());
}

void TForm::SetTop(int32_t value)
{
    top_ = value;
    if (impl_->hwnd != nullptr)
        MoveNormalBounds(impl_->hwnd, Left(), value);
}

TWindowState TForm::WindowState() const
{
    const HWND hwnd = impl_->hwnd;
    if (hwnd == nullptr || !IsWindowVisible(hwnd))
        return windowState_;
    if (IsIconic(hwnd))
        return TWindowState::wsMinimized;
    return IsZoomed(hwnd) ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState value)
{
    windowState_ = value;
    const HWND hwnd = impl_->hwnd;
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
    if (showing_ && impl_->hwnd != nullptr) {
        impl_->CreateControls();
        ShowWindow(impl_->hwnd, ShowCommand(windowState_));
        UpdateWindow(impl_->hwnd);
    }
}

void TForm::HideWindowImpl()
{
    if (impl_->hwnd == nullptr)
        return;
    left_ = Left();
    top_ = Top();
    windowState_ = WindowState();
    impl_->Destroy();
}

// ---- TApplication -------------------------------------------------------------

namespace {

std::u16string ModulePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::u16string(buffer.begin(), buffer.end());
        }
        buffer.resize(buffer.size() * 2);
    }
}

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

TApplication::TApplication(int, char*[]) : exeName_(ModulePath()), params_(CommandLineArguments()) {}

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
    if (!terminated_ && mainForm_->impl_->hwnd == nullptr)
        return EXIT_FAILURE;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        const HWND dialog = mainForm_->impl_->hwnd;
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
    const HWND owner = mainForm_ != nullptr ? mainForm_->impl_->hwnd : nullptr;
    MessageBoxW(owner, Wide(text), Wide(Title), MB_OK | MB_ICONERROR);
}

std::u16string_view PathDelimiters()
{
    return u"\\/:";
}

} // namespace forms
