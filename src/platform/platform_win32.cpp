// The OS layer on Windows: wide-character file functions, the active code
// page and the asynchronous key state. With ToolArguments_win32.cpp (kept
// apart so that only the programs that read the wide command line import
// shell32), the only files of the library that see windows.h; the form
// layer's Win32 backend is the program's.

#include "platform/FileSystem.h"
#include "platform/Platform.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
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

// The native path of a path given to the file calls below; nullopt for a
// name no path can hold.
std::optional<std::wstring> NativeFilePath(const std::u16string& path)
{
    auto native = NativePath(path);
    if (native && native->empty())
        return std::nullopt;
    return native;
}

TJwwFileError LastWriteError()
{
    return ErrorOf(::GetLastError(), TJwwFileError::WriteFailed);
}

std::u16string PortablePath(const std::wstring& native)
{
    return std::u16string(native.begin(), native.end());
}

HANDLE HandleOf(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

intptr_t FromHandle(HANDLE h)
{
    return reinterpret_cast<intptr_t>(h);
}

} // namespace

TJwwFileError WritableFile::Write(std::string_view bytes)
{
    return WriteAll(HandleOf(handle_), bytes) ? TJwwFileError::None : LastWriteError();
}

TJwwFileError WritableFile::Truncate()
{
    LARGE_INTEGER zero{};
    const HANDLE h = HandleOf(handle_);
    return ::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && ::SetEndOfFile(h) ? TJwwFileError::None
                                                                                  : LastWriteError();
}

TJwwFileError WritableFile::Flush()
{
    return ::FlushFileBuffers(HandleOf(handle_)) ? TJwwFileError::None : LastWriteError();
}

TJwwFileError WritableFile::Close()
{
    return ::CloseHandle(HandleOf(std::exchange(handle_, kNone))) ? TJwwFileError::None : LastWriteError();
}

// Windows keeps no owner or permission bits the replace would lose: the
// renamed file takes the folder's.
void WritableFile::TakeOverAttributes(const std::u16string&) {}

PathStatus StatPath(const std::u16string& path)
{
    const auto native = NativeFilePath(path);
    if (!native)
        return {};
    PathStatus status;
    const DWORD attr = ::GetFileAttributesW(native->c_str());
    // No access is asked for, so a file another process holds locked is
    // still seen; a folder cannot be opened without backup semantics.
    Handle old(::CreateFileW(native->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    status.exists = attr != INVALID_FILE_ATTRIBUTES || old.Valid();
    if (!status.exists || (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)))
        return status;
    if (!old.Valid()) {
        // A plain file we may not open: the write finds out why.
        status.regular = true;
        return status;
    }
    // A device name (NUL, CON, COM1 ...) opens, but not as a file on a disk.
    BY_HANDLE_FILE_INFORMATION info{};
    status.regular = ::GetFileType(old.get()) == FILE_TYPE_DISK;
    if (status.regular && ::GetFileInformationByHandle(old.get(), &info))
        status.links = info.nNumberOfLinks;
    return status;
}

std::optional<std::u16string> FollowLinks(const std::u16string& path)
{
    const auto native = NativeFilePath(path);
    if (!native)
        return std::nullopt;
    const DWORD attr = ::GetFileAttributesW(native->c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_REPARSE_POINT))
        return PortablePath(*native);
    Handle file(::CreateFileW(native->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return PortablePath(*native);
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return PortablePath(*native);
        if (n < final.size()) {
            final.resize(n);
            return PortablePath(final);
        }
        final.resize(n);
    }
}

CreateOutcome CreateNewFile(const std::u16string& path, bool, WritableFile& file, TJwwFileError& error)
{
    const auto native = NativeFilePath(path);
    if (!native) {
        error = TJwwFileError::BadName;
        return CreateOutcome::Refused;
    }
    const HANDLE h = ::CreateFileW(native->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        file = WritableFile(FromHandle(h));
        return CreateOutcome::Created;
    }
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS)
        return CreateOutcome::NameTaken;
    error = ErrorOf(err, TJwwFileError::WriteFailed);
    return CreateOutcome::Refused;
}

TJwwFileError OpenForRewrite(const std::u16string& path, WritableFile& file)
{
    const auto native = NativeFilePath(path);
    if (!native)
        return TJwwFileError::BadName;
    Handle h(::CreateFileW(native->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid())
        return LastWriteError();
    if (::GetFileType(h.get()) != FILE_TYPE_DISK)
        return TJwwFileError::NotAFile;
    file = WritableFile(FromHandle(h.get()));
    h.Release();
    return TJwwFileError::None;
}

// The rename is written through to the disk (MOVEFILE_WRITE_THROUGH): the
// way Windows makes it survive a crash; a folder has no flush of its own.
TJwwFileError RenameOver(const std::u16string& from, const std::u16string& to)
{
    const auto source = NativeFilePath(from);
    const auto target = NativeFilePath(to);
    if (!source || !target)
        return TJwwFileError::BadName;
    return ::MoveFileExW(source->c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? TJwwFileError::None
        : LastWriteError();
}

bool IsPathSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// The pattern also matches short names: the caller checks each name.
std::vector<std::u16string> FolderEntries(const std::u16string& folder, std::u16string_view prefix)
{
    std::vector<std::u16string> names;
    const auto native = NativePath(folder + std::u16string(prefix) + u'*');
    if (!native)
        return names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(native->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(PortablePath(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

uint64_t CurrentProcessId()
{
    return ::GetCurrentProcessId();
}

bool ProcessGone(uint64_t pid)
{
    if (pid > 0xFFFFFFFFu)
        return false;
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    ::CloseHandle(h);
    return !running;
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

void ReturnFreedMemory()
{
    // The process heap is shared by every thread: nothing is kept aside.
}

unsigned UsableProcessors()
{
    // The processors of the process's affinity mask (one processor group).
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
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
