// The platform-free part of the form layer: layout, the show and close
// sequence, arguments, paths and text conversion.
#include "Forms.h"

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
            c->Height = bottom > top ? bottom - top : 0;
        }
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
    showing_ = true;
    ShowWindowImpl();
}

void TForm::RunShowHandler()
{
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
    const bool hasExt = dot != std::u16string::npos && dot >= nameStart;
    return (hasExt ? path.substr(0, dot) : path) + ext;
}

std::u16string ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Utf8ToUtf16(e.what());
    } catch (...) {
        return u"Unexpected error";
    }
}

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Number of continuation bytes after a lead byte, and the smallest code
// point that length may encode; 0 continuation bytes marks an invalid lead.
struct Utf8Lead {
    int more;
    char32_t min;
    char32_t bits;
};

Utf8Lead LeadOf(unsigned char b)
{
    if (b < 0x80)
        return {0, 0, b};
    if (b >= 0xC2 && b < 0xE0)
        return {1, 0x80, b & 0x1Fu};
    if (b >= 0xE0 && b < 0xF0)
        return {2, 0x800, b & 0x0Fu};
    if (b >= 0xF0 && b < 0xF5)
        return {3, 0x10000, b & 0x07u};
    return {-1, 0, 0};
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const Utf8Lead lead = LeadOf(static_cast<unsigned char>(s[i]));
        ++i;
        if (lead.more < 0) {
            out.push_back(kReplacement);
            continue;
        }
        char32_t cp = lead.bits;
        int got = 0;
        while (got < lead.more && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
            ++i;
            ++got;
        }
        const bool valid = got == lead.more && cp >= lead.min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (valid)
            AppendUtf16(out, cp);
        else
            out.push_back(kReplacement);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00u);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace forms
