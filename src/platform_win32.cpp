// The OS layer on Windows: wide-character file functions, the active code
// page and the asynchronous key state. The library's only file that sees
// windows.h (the form layer's Win32 backend is the program's).

#include "Platform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#ifdef _MSC_VER
#pragma comment(lib, "user32")
#endif

namespace jwwgaibu::platform {

namespace {

bool StartsWith(std::wstring_view s, std::wstring_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The path as a wide string for the file functions; nullopt when it holds a
// NUL, which would cut it. A path on a drive or a share becomes an
// extended-length path (made absolute and normalised first, which the
// system no longer does for those), so that no folder depth runs into
// MAX_PATH; device names and paths the system cannot make absolute are
// given as they are.
std::optional<std::wstring> NativePath(std::u16string_view path)
{
    if (path.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    std::wstring plain(path.begin(), path.end());
    if (plain.empty() || StartsWith(plain, L"\\\\?\\") || StartsWith(plain, L"\\\\.\\"))
        return plain;
    std::wstring full(plain.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return plain;
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (StartsWith(full, L"\\\\"))
        return StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\") ? full : L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return full;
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
    // Gives the handle up without closing it.
    void Release() { h_ = INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// The reason behind a system error code; fallback for the input/output
// errors, which mean a failed read or a failed write depending on the call.
TJwwFileError ErrorOf(DWORD err, TJwwFileError fallback)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return TJwwFileError::NotFound;
    case ERROR_DIRECTORY:
        return TJwwFileError::NotAFile;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return TJwwFileError::NoAccess;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
        return TJwwFileError::DiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return TJwwFileError::OutOfMemory;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
        return TJwwFileError::BadName;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
        return fallback;
    default:
        return TJwwFileError::Other;
    }
}

bool WriteAll(HANDLE h, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

// Opens a regular file on disk for reading, or gives INVALID_HANDLE_VALUE and
// why not in error. Opening a folder without backup semantics fails, as it
// should here; the system calls that a refused access, so a folder is asked
// after.
HANDLE OpenRegular(const std::wstring& native, TJwwFileError& error)
{
    HANDLE h = ::CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ErrorOf(::GetLastError(), TJwwFileError::ReadFailed);
        const DWORD attr = ::GetFileAttributesW(native.c_str());
        if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
            error = TJwwFileError::NotAFile;
    } else if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        error = TJwwFileError::NotAFile;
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

struct FileReader::Impl {
    Handle file{INVALID_HANDLE_VALUE};
};

FileReader::FileReader(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    if (const auto native = NativePath(path))
        impl_->file.Reset(OpenRegular(*native, error_));
    else
        error_ = TJwwFileError::BadName;
}

FileReader::~FileReader() = default;

bool FileReader::IsOpen() const
{
    return impl_->file.Valid();
}

int64_t FileReader::SizeHint() const
{
    LARGE_INTEGER size{};
    if (!IsOpen() || !::GetFileSizeEx(impl_->file.get(), &size))
        return 0;
    return static_cast<int64_t>(size.QuadPart);
}

int64_t FileReader::Read(char* out, size_t size)
{
    if (!CountRead()) {
        error_ = TJwwFileError::ReadFailed;
        return -1;
    }
    if (!IsOpen())
        return -1;
    const int64_t n = ReadSome(impl_->file.get(), out, size);
    if (n < 0)
        error_ = ErrorOf(::GetLastError(), TJwwFileError::ReadFailed);
    return n;
}

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// The file a link names (the path itself for anything else), so that a link
// is written through and stays a link.
std::wstring FollowLinks(const std::wstring& path)
{
    const DWORD attr = ::GetFileAttributesW(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    Handle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return path;
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return path;
        if (n < final.size()) {
            final.resize(n);
            return final;
        }
        final.resize(n);
    }
}

// True when the process with this id is gone (or never was).
bool ProcessGone(DWORD pid)
{
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (h == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    ::CloseHandle(h);
    return !running;
}

// Our temporary files are "<target>.<process id>-<n>.tmp". Removes those
// beside target whose process is gone: what a killed run left behind.
void RemoveLeftovers(const std::wstring& target)
{
    const std::wstring folder = FolderOf(target);
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring prefix = (slash == std::wstring::npos ? target : target.substr(slash + 1)) + L'.';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L'\\' + prefix + L"*-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> gone;
    do {
        const std::wstring_view name(found.cFileName);
        // The pattern also matches short names and other suffixes: check it.
        if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix
            || name.substr(name.size() - 4) != L".tmp")
            continue;
        const std::wstring_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const size_t dash = middle.find(L'-');
        if (dash == 0 || dash == std::wstring_view::npos || dash + 1 == middle.size() || dash > 10)
            continue;
        bool digits = true;
        uint64_t pid = 0;
        for (size_t i = 0; i < middle.size(); ++i) {
            if (i == dash)
                continue;
            const wchar_t c = middle[i];
            digits = digits && c >= L'0' && c <= L'9';
            if (i < dash && digits)
                pid = pid * 10 + static_cast<uint64_t>(c - L'0');
        }
        if (digits && pid <= 0xFFFFFFFFu && ProcessGone(static_cast<DWORD>(pid)))
            gone.emplace_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const std::wstring& name : gone)
        ::DeleteFileW((folder + L'\\' + name).c_str());
}

} // namespace

struct FileReplacer::Impl {
    enum class State { Writing, Failed, Done };
    std::wstring target;
    std::wstring temp;
    Handle file{INVALID_HANDLE_VALUE};
    // The target itself is written: the folder forbids creating the
    // temporary file, or the target has more names than this one.
    bool inPlace = false;
    State state = State::Writing;
    TJwwFileError error = TJwwFileError::None;

    // Keeps the first reason of a failure: what the cleaning up meets later
    // is its consequence.
    void Fail(TJwwFileError why)
    {
        if (error == TJwwFileError::None)
            error = why;
    }
    void FailWithLastError() { Fail(ErrorOf(::GetLastError(), TJwwFileError::WriteFailed)); }

    // Opens the target itself and empties it.
    void OpenInPlace()
    {
        inPlace = true;
        Handle h(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valid()) {
            FailWithLastError();
            return;
        }
        if (::GetFileType(h.get()) != FILE_TYPE_DISK) {
            Fail(TJwwFileError::NotAFile);
            return;
        }
        if (!::SetEndOfFile(h.get())) {
            FailWithLastError();
            return;
        }
        file.Reset(h.get());
        h.Release();
    }

    // Abandons the write: the temporary file is removed; a target written in
    // place is left empty, never partial.
    void Discard()
    {
        if (inPlace) {
            if (file.Valid()) {
                LARGE_INTEGER zero{};
                ::SetFilePointerEx(file.get(), zero, nullptr, FILE_BEGIN);
                ::SetEndOfFile(file.get());
            } else if (state == State::Writing) {
                OpenInPlace();
            }
        }
        if (file.Valid())
            file.Close();
        if (!temp.empty())
            ::DeleteFileW(temp.c_str());
        temp.clear();
        state = State::Failed;
    }
};

FileReplacer::FileReplacer(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    const auto native = NativePath(path);
    if (!native || native->empty()) {
        impl_->Fail(TJwwFileError::BadName);
        impl_->state = Impl::State::Failed;
        return;
    }
    impl_->target = FollowLinks(*native);
    RemoveLeftovers(impl_->target);

    bool exists = false;
    DWORD links = 1;
    {
        Handle old(::CreateFileW(impl_->target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (old.Valid() && ::GetFileInformationByHandle(old.get(), &info)
            && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            exists = true;
            links = info.nNumberOfLinks;
        }
    }
    if (exists && links > 1) {
        // A rename would give only this name the new content.
        impl_->OpenInPlace();
    } else {
        // A name of our own beside the target; CREATE_NEW never reuses a
        // file that is there already, so a clash just tries the next name.
        const std::wstring stem = impl_->target + L'.' + std::to_wstring(::GetCurrentProcessId()) + L'-';
        bool refused = false;
        DWORD refusal = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < 100 && !impl_->file.Valid(); ++attempt) {
            std::wstring temp = stem + std::to_wstring(attempt) + L".tmp";
            impl_->file.Reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
            if (impl_->file.Valid()) {
                impl_->temp = std::move(temp);
            } else {
                const DWORD err = ::GetLastError();
                if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
                    refused = true;
                    refusal = err;
                    break;
                }
            }
        }
        if (refused && exists)
            impl_->OpenInPlace();
        if (!impl_->file.Valid())
            impl_->Fail(ErrorOf(refusal, TJwwFileError::WriteFailed));
    }
    if (!impl_->file.Valid())
        impl_->state = Impl::State::Failed;
}

FileReplacer::~FileReplacer()
{
    if (impl_->state == Impl::State::Writing)
        impl_->Discard();
}

bool FileReplacer::Write(std::string_view bytes)
{
    if (impl_->state != Impl::State::Writing)
        return false;
    if (!WriteAll(impl_->file.get(), bytes)) {
        impl_->FailWithLastError();
        impl_->Discard();
    }
    return impl_->state == Impl::State::Writing;
}

// The rename is written through to the disk (MOVEFILE_WRITE_THROUGH): the
// way Windows makes it survive a crash; a folder has no flush of its own.
bool FileReplacer::Commit()
{
    if (impl_->state != Impl::State::Writing)
        return false;
    if (!::FlushFileBuffers(impl_->file.get())) {
        impl_->FailWithLastError();
        impl_->Discard();
        return false;
    }
    const bool closed = impl_->file.Close();
    if (!closed
        || (!impl_->inPlace
            && !::MoveFileExW(impl_->temp.c_str(), impl_->target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        impl_->FailWithLastError();
        // Replacing a folder is refused as an access: say what it was.
        const DWORD attr = ::GetFileAttributesW(impl_->target.c_str());
        if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
            impl_->error = TJwwFileError::NotAFile;
        impl_->Discard();
        return false;
    }
    impl_->temp.clear();
    impl_->state = Impl::State::Done;
    return true;
}

TJwwFileError FileReplacer::Error() const
{
    return impl_->error;
}

TJwwFileError RegularFileError(const std::u16string& path)
{
    if (path.empty())
        return TJwwFileError::BadName;
    if (IsRegularFile(path))
        return TJwwFileError::None;
    const auto native = NativePath(path);
    if (!native)
        return TJwwFileError::BadName;
    const DWORD attr = ::GetFileAttributesW(native->c_str());
    if (attr == INVALID_FILE_ATTRIBUTES)
        return ErrorOf(::GetLastError(), TJwwFileError::ReadFailed);
    return TJwwFileError::NotAFile;
}

std::filesystem::path ExecutablePath()
{
    // The name may be longer than MAX_PATH; a full buffer means cut short.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return {};
        if (n < name.size()) {
            name.resize(n);
            return std::filesystem::path(name);
        }
        if (name.size() >= 0x10000)
            return {};
        name.resize(name.size() * 2);
    }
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
