// The headless backend of the form layer: the same events and the same run,
// without any window. Showing the main form runs its show handler; since
// nobody can press a button afterwards, the form then closes as by its close
// box. Errors go to standard error and make the exit status non-zero.
#include "Forms.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "JwwTool.h"

namespace forms {

struct TForm::Impl {};
namespace {

// The executable's full path as the system tells it (ExePath), else, where
// it cannot (no /proc), argv[0] made absolute. Its bytes are kept as they
// are, valid UTF-8 or not, so that the files beside it are the ones found.
std::u16string ExecutablePath(const char* argv0)
{
    const std::filesystem::path exe = ExePath();
    if (!exe.empty() || argv0 == nullptr)
        return PathToText(exe);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(argv0, error);
    return PathToText(error ? std::filesystem::path(argv0) : resolved);
}

} // namespace

std::u16string_view PathDelimiters()
{
    return u"/";
}

// ---- TForm ------------------------------------------------------------------

TForm::TForm(TApplication& Owner) : application_(Owner) {}

TForm::~TForm() = default;

int32_t TForm::Left() const
{
    return left_;
}

int32_t TForm::Top() const
{
    return top_;
}

void TForm::SetLeft(int32_t value)
{
    left_ = value;
}

void TForm::SetTop(int32_t value)
{
    top_ = value;
}

TWindowState TForm::WindowState() const
{
    return windowState_;
}

void TForm::SetWindowState(TWindowState value)
{
    windowState_ = value;
}

void TForm::ShowWindowImpl()
{
    RunShowHandler();
    Close();
}

void TForm::HideWindowImpl()
{
    // No window to take down.
}

// ---- TApplication -----------------------------------------------------------

TApplication::TApplication(int argc, char* argv[])
    : exeName_(ExecutablePath(argc > 0 ? argv[0] : nullptr))
{
    for (int i = 1; i < argc; ++i)
        params_.push_back(Utf8ToText(argv[i]));
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    // A write past a file-size limit then fails like any other write, so the
    // atomic replace can clean up, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

int TApplication::Run()
{
    if (mainForm_ != nullptr && !terminated_) {
        try {
            mainForm_->Show();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    return exitCode_;
}

void TApplication::Terminate()
{
    terminated_ = true;
}

void TApplication::HandleException(const std::exception_ptr& error)
{
    const std::string text = TextToUtf8(Title.empty() ? ExceptionText(error) : Title + u": " + ExceptionText(error));
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    exitCode_ = EXIT_FAILURE;
}

} // namespace forms
