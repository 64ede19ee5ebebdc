// The OS layer on Windows: wide-character file functions, the active code
// page and the asynchronous key state. The only file that sees windows.h.

#include "Platform.h"

#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h maps this name to ReplaceFileW; here it is ours.
#undef ReplaceFile

#ifdef _MSC_VER
#pragma comment(lib, "user32")
#endif

namespace jwwgaibu::platform {

namespace {

// The path as a wide string; nullopt when it holds a NUL, which would cut it.
std::optional<std::wstring> NativePath(std::u16string_view path)
{
    if (path.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    return std::wstring(path.begin(), path.end());
}

// Closes the handle when it goes out of scope, unless closed before.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Takes h in place of the handle held, which is closed.
    void Reset(HANDLE h)
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
        h_ = h;
    }
    // Closes now and tells whether the close succeeded.
    bool Close()
    {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

bool WriteAll(HANDLE h, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

// Opens a regular file on disk for reading, or gives INVALID_HANDLE_VALUE.
// Opening a folder without backup semantics fails, as it should here.
HANDLE OpenRegular(const std::wstring& native)
{
    HANDLE h = ::CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    return h;
}

// Reads up to size bytes: how many, 0 at the end, -1 on an error.
int64_t ReadSome(HANDLE h, char* out, size_t size)
{
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!::ReadFile(h, out, chunk, &n, nullptr))
        return -1;
    return n;
}

} // namespace

bool ReadWholeFile(const std::u16string& path, std::string& bytes)
{
    bytes.clear();
    const auto native = NativePath(path);
    if (!native)
        return false;
    Handle file(OpenRegular(*native));
    LARGE_INTEGER size{};
    if (!file.Valid() || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0)
        return false;

    // One byte more than the size, so that the end is seen without growing.
    std::string buf(static_cast<size_t>(size.QuadPart) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == buf.size())
            buf.resize(buf.size() * 2);
        const int64_t n = ReadSome(file.get(), buf.data() + got, buf.size() - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    buf.resize(got);
    bytes = std::move(buf);
    return true;
}

struct FileReader::Impl {
    Handle file{INVALID_HANDLE_VALUE};
};

FileReader::FileReader(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    if (const auto native = NativePath(path))
        impl_->file.Reset(OpenRegular(*native));
}

FileReader::~FileReader() = default;

bool FileReader::IsOpen() const
{
    return impl_->file.Valid();
}

int64_t FileReader::Read(char* out, size_t size)
{
    return IsOpen() ? ReadSome(impl_->file.get(), out, size) : -1;
}

struct FileReplacer::Impl {
    std::wstring target;
    std::wstring temp;
    Handle file{INVALID_HANDLE_VALUE};
    bool failed = false;

    // Removes the temporary file, once.
    void Discard()
    {
        if (file.Valid())
            file.Close();
        if (!temp.empty())
            ::DeleteFileW(temp.c_str());
        temp.clear();
        failed = true;
    }
};

FileReplacer::FileReplacer(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    const auto native = NativePath(path);
    if (!native || native->empty()) {
        impl_->failed = true;
        return;
    }
    impl_->target = *native;

    // A name of our own beside the target; CREATE_NEW never reuses a file
    // that is there already, so a clash just tries the next name.
    const std::wstring stem = *native + L'.' + std::to_wstring(::GetCurrentProcessId()) + L'-';
    for (int attempt = 0; attempt < 100 && !impl_->file.Valid(); ++attempt) {
        std::wstring temp = stem + std::to_wstring(attempt) + L".tmp";
        impl_->file.Reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (impl_->file.Valid()) {
            impl_->temp = std::move(temp);
        } else {
            const DWORD err = ::GetLastError();
            if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    impl_->failed = !impl_->file.Valid();
}

FileReplacer::~FileReplacer()
{
    impl_->Discard();
}

bool FileReplacer::Write(std::string_view bytes)
{
    if (impl_->failed)
        return false;
    if (!WriteAll(impl_->file.get(), bytes))
        impl_->Discard();
    return !impl_->failed;
}

bool FileReplacer::Commit()
{
    if (impl_->failed)
        return false;
    const bool written = ::FlushFileBuffers(impl_->file.get()) != 0;
    const bool closed = impl_->file.Close();
    if (!written || !closed
        || !::MoveFileExW(impl_->temp.c_str(), impl_->target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        impl_->Discard();
        return false;
    }
    impl_->temp.clear();
    impl_->failed = true; // done: nothing more is written
    return true;
}

bool ReplaceFile(const std::u16string& path, std::string_view bytes)
{
    FileReplacer replacer(path);
    return replacer.Write(bytes) && replacer.Commit();
}

bool IsRegularFile(const std::u16string& path)
{
    const auto native = NativePath(path);
    if (!native)
        return false;
    const DWORD attr = ::GetFileAttributesW(native->c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    // A link: what counts is its target. No access is asked for, so a file
    // that another process holds locked is still seen.
    Handle target(::CreateFileW(native->c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return target.Valid() && ::GetFileInformationByHandle(target.get(), &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path)
{
    const auto native = NativePath(path);
    return native && ::DeleteFileW(native->c_str()) != 0;
}

bool EscapeKeyDown()
{
    return (static_cast<unsigned short>(::GetAsyncKeyState(VK_ESCAPE)) & 0x8000u) != 0;
}

struct AnsiCodePage::Impl {
    UINT cp = CP_ACP;
};

AnsiCodePage::AnsiCodePage() : impl_(std::make_unique<Impl>())
{
    impl_->cp = ::GetACP();
}

AnsiCodePage::~AnsiCodePage() = default;

uint32_t AnsiCodePage::Number() const
{
    return impl_->cp;
}

bool AnsiCodePage::IsLeadByte(unsigned char b) const
{
    return ::IsDBCSLeadByteEx(impl_->cp, b) != 0;
}

char16_t AnsiCodePage::Decode(std::string_view bytes) const
{
    // Default flags: bytes that are no character give the default character,
    // as everywhere else in Windows.
    wchar_t out[4] = {};
    const int n = ::MultiByteToWideChar(impl_->cp, 0, bytes.data(), static_cast<int>(bytes.size()), out, 4);
    return n > 0 ? static_cast<char16_t>(out[0]) : u'?';
}

std::string AnsiCodePage::Encode(char16_t c) const
{
    // Default flags, best fit on: what a string list's save writes.
    const wchar_t in = static_cast<wchar_t>(c);
    char out[8] = {};
    const int n = ::WideCharToMultiByte(impl_->cp, 0, &in, 1, out, sizeof out, nullptr, nullptr);
    return n > 0 ? std::string(out, static_cast<size_t>(n)) : std::string(1, '?');
}

} // namespace jwwgaibu::platform
