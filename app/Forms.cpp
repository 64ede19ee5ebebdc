// The platform-free part of the form layer: layout, the show and close
// sequence, arguments, paths and text conversion.
#include "Forms.h"

#include "JwwTool.h"

namespace forms {

void TContainer::AlignControls(int32_t clientWidth, int32_t clientHeight)
{
    // The edges are taken first, in insertion order, and the client control
    // fills what they leave, as the designer lays them out.
    int32_t top = 0;
    int32_t bottom = clientHeight;
    for (TControl* c : controls_) {
        switch (c->Align) {
        case TAlign::alTop:
            c->Left = 0;
            c->Top = top;
            c->Width = clientWidth;
            top += c->Height;
            break;
        case TAlign::alBottom:
            // Each later bottom control lands above the earlier ones: in a client height of 300,
            // two of height 40 get Top 260, then 220.
            bottom -= c->Height;
            c->Left = 0;
            c->Top = bottom;
            c->Width = clientWidth;
            break;
        case TAlign::alNone:
        case TAlign::alClient:
            break;
        }
    }
    for (TControl* c : controls_) {
        if (c->Align == TAlign::alClient) {
            c->Left = 0;
            c->Top = top;
            c->Width = clientWidth;
            // Edges that overlap leave a height of 0 rather than a negative one: top 80 and bottom
            // 60 give 0, not -20.
            c->Height = bottom > top ? bottom - top : 0;
        }
        // A panel's children are laid out only now, once its own size is settled, whatever its
        // alignment.
        if (auto* panel = dynamic_cast<TPanel*>(c))
            panel->AlignControls(panel->Width, panel->Height);
    }
}

void TButton::Click()
{
    if (OnClick)
        OnClick(*this);
}

void TForm::Show()
{
    if (showing_)
        return;
    Realign();
    // Set before the backend runs, because Close does nothing while this is false and OnShow may
    // already call it.
    showing_ = true;
    ShowWindowImpl();
}

void TForm::RunShowHandler()
{
    // Catching here lets ShowWindowImpl carry on after a failed handler, to show the window or,
    // headless, to close the form.
    try {
        if (OnShow)
            OnShow(*this);
    } catch (...) {
        application_.HandleException(std::current_exception());
    }
}

void TForm::Close()
{
    if (!showing_)
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(*this, action);
    switch (action) {
    case TCloseAction::caNone:
        return;
    // The form still counts as showing, so a later Close runs OnClose again.
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        return;
    case TCloseAction::caHide:
        break;
    }
    HideWindowImpl();
    showing_ = false;
    if (application_.MainForm() == this)
        application_.Terminate();
}

std::u16string TApplication::ParamStr(int32_t i) const
{
    if (i == 0)
        return exeName_;
    if (i < 0 || i > ParamCount())
        return {};
    // Argument 1 is params_[0].
    return params_[static_cast<size_t>(i) - 1];
}

std::u16string ExtractFilePath(const std::u16string& path)
{
    const size_t end = path.find_last_of(PathDelimiters());
    return end == std::u16string::npos ? std::u16string() : path.substr(0, end + 1);
}

std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& ext)
{
    const size_t folder = path.find_last_of(PathDelimiters());
    const size_t nameStart = folder == std::u16string::npos ? 0 : folder + 1;
    const size_t dot = path.rfind(u'.');
    // A full stop in a folder name doesn't count: in "/a.b/c" the dot is at 2 and the name starts
    // at 5, so ext is appended.
    const bool hasExt = dot != std::u16string::npos && dot >= nameStart;
    return (hasExt ? path.substr(0, dot) : path) + ext;
}

std::u16string ExceptionText(const std::exception_ptr& error)
{
    // Rethrowing gives access to the stored exception's type; error must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Utf8ToText(e.what());
    } catch (...) {
        return u"Unexpected error";
    }
}

} // namespace forms
