// The OS layer on POSIX systems: UTF-8 paths that keep every byte and plain
// file descriptors.

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "text/Utf8.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace jwwgaibu::platform {

namespace {

// A lone low surrogate U+DC80 .. U+DCFF in a path stands for the byte 80 ..
// FF that no UTF-8 sequence held (see PathFromNative).
constexpr char16_t kEscapedByte = 0xDC00;

// The native path of a UTF-16 path; nullopt for a text no path can hold
// (a NUL, a lone surrogate other than an escaped byte).
std::optional<std::string> NativePath(std::u16string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        uint32_t cp = path[i];
        if (cp == 0)
            return std::nullopt;
        if (IsSurrogate(cp)) {
            if (IsHighSurrogate(cp) && i + 1 < path.size() && IsLowSurrogate(path[i + 1])) {
                cp = CombineSurrogates(cp, path[++i]);
            } else if (cp >= kEscapedByte + 0x80 && cp <= kEscapedByte + 0xFF) {
                out += static_cast<char>(cp - kEscapedByte);
                continue;
            } else {
                return std::nullopt;
            }
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Closes the descriptor when it goes out of scope, unless released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Takes fd in place of the descriptor held, which is closed.
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and tells whether the close succeeded.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    // Gives the descriptor up without closing it.
    void Release() { fd_ = -1; }

private:
    int fd_;
};

// The reason behind an errno; fallback for the input/output errors, which
// mean a failed read or a failed write depending on the call.
TJwwFileError ErrorOf(int err, TJwwFileError fallback)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return TJwwFileError::NotFound;
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return TJwwFileError::NotAFile;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EWOULDBLOCK:
        return TJwwFileError::NoAccess;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return TJwwFileError::DiskFull;
    case ENOMEM:
        return TJwwFileError::OutOfMemory;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return TJwwFileError::BadName;
    case EIO:
        return fallback;
    default:
        return TJwwFileError::Other;
    }
}

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Opens a regular file for reading: a descriptor, or -1 and why not in error.
// O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
int OpenRegular(const std::string& native, TJwwFileError& error)
{
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        error = ErrorOf(errno, TJwwFileError::ReadFailed);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = TJwwFileError::NotAFile;
        return -1;
    }
    const int raw = fd.get();
    fd.Release();
    return raw;
}

// read(2) that goes on after a signal: bytes read, 0 at the end, -1 on error.
ssize_t ReadSome(int fd, char* out, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, out, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

std::u16string PathFromNative(std::string_view bytes)
{
    // One code unit per byte at most: an escaped byte is one, a sequence of
    // n bytes gives at most n.
    std::u16string out(bytes.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const Utf8Sequence s = Utf8SequenceAt(p, end);
        if (s.valid) {
            o = PutUtf16(s.cp, o);
            p += s.length;
        } else {
            // Only the first byte is escaped: the next one starts afresh,
            // so every byte comes back (see NativePath).
            *o++ = static_cast<char16_t>(kEscapedByte + *p++);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

struct FileReader::Impl {
    FileDescriptor fd{-1};
};

FileReader::FileReader(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    if (const auto native = NativePath(path))
        impl_->fd.Reset(OpenRegular(*native, error_));
    else
        error_ = TJwwFileError::BadName;
}

FileReader::~FileReader() = default;

bool FileReader::IsOpen() const
{
    return impl_->fd.get() >= 0;
}

int64_t FileReader::SizeHint() const
{
    struct stat st {};
    if (!IsOpen() || ::fstat(impl_->fd.get(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_size);
}

int64_t FileReader::Read(char* out, size_t size)
{
    if (!CountRead()) {
        error_ = TJwwFileError::ReadFailed;
        return -1;
    }
    if (!IsOpen())
        return -1;
    const ssize_t n = ReadSome(impl_->fd.get(), out, size);
    if (n < 0)
        error_ = ErrorOf(errno, TJwwFileError::ReadFailed);
    return n;
}

namespace {

// The native path of a path given to the file calls below; nullopt for a
// name no path can hold.
std::optional<std::string> NativeFilePath(const std::u16string& path)
{
    auto native = NativePath(path);
    if (native && native->empty())
        return std::nullopt;
    return native;
}

TJwwFileError LastWriteError()
{
    return ErrorOf(errno, TJwwFileError::WriteFailed);
}

std::string FollowNativeLinks(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return path;
        link.resize(static_cast<size_t>(n));
        if (link.front() != '/' && at.find('/') != std::string::npos)
            link = at.substr(0, at.rfind('/') + 1) + link;
        at = std::move(link);
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in folder durable. Where the folder cannot be opened or
// synced, the rename stands as the system keeps it.
void SyncFolder(const std::string& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

int Descriptor(intptr_t handle)
{
    return static_cast<int>(handle);
}

// Sets the file-size signal aside while it lives, so that a write beyond the
// process's file-size limit fails with EFBIG, as a full disk would, instead
// of ending the process with the file half written. The disposition the
// program had comes back after.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (saved_)
            ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool saved_ = false;
};

} // namespace

TJwwFileError WritableFile::Write(std::string_view bytes)
{
    const FileSizeSignalIgnored quiet;
    return WriteAll(Descriptor(handle_), bytes) ? TJwwFileError::None : LastWriteError();
}

TJwwFileError WritableFile::Truncate()
{
    const int fd = Descriptor(handle_);
    return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? TJwwFileError::None : LastWriteError();
}

TJwwFileError WritableFile::Flush()
{
    return ::fsync(Descriptor(handle_)) == 0 ? TJwwFileError::None : LastWriteError();
}

TJwwFileError WritableFile::Close()
{
    const int fd = Descriptor(std::exchange(handle_, kNone));
    return ::close(fd) == 0 ? TJwwFileError::None : LastWriteError();
}

PathStatus StatPath(const std::u16string& path)
{
    const auto native = NativeFilePath(path);
    struct stat st {};
    if (!native || ::stat(native->c_str(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), static_cast<uint32_t>(st.st_nlink)};
}

std::optional<std::u16string> FollowLinks(const std::u16string& path)
{
    const auto native = NativeFilePath(path);
    if (!native)
        return std::nullopt;
    return PathFromNative(FollowNativeLinks(*native));
}

CreateOutcome CreateNewFile(const std::u16string& path, bool ownerOnly, WritableFile& file, TJwwFileError& error)
{
    const auto native = NativeFilePath(path);
    if (!native) {
        error = TJwwFileError::BadName;
        return CreateOutcome::Refused;
    }
    const int fd = ::open(native->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd >= 0) {
        file = WritableFile(fd);
        return CreateOutcome::Created;
    }
    if (errno == EEXIST || errno == EINTR)
        return CreateOutcome::NameTaken;
    error = LastWriteError();
    return CreateOutcome::Refused;
}

TJwwFileError OpenForRewrite(const std::u16string& path, WritableFile& file)
{
    const auto native = NativeFilePath(path);
    if (!native)
        return TJwwFileError::BadName;
    // O_NONBLOCK: opening a FIFO must not wait for a reader; fstat then
    // refuses it.
    FileDescriptor fd(::open(native->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return LastWriteError();
    if (!S_ISREG(st.st_mode))
        return TJwwFileError::NotAFile;
    file = WritableFile(fd.get());
    fd.Release();
    return TJwwFileError::None;
}

void WritableFile::TakeOverAttributes(const std::u16string& from)
{
    const auto native = NativeFilePath(from);
    struct stat old {};
    if (!native || ::stat(native->c_str(), &old) != 0)
        return;
    const int fd = Descriptor(handle_);
    bool owned = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!owned)
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // Set-user and set-group bits only go with the owner they belong to.
    const mode_t bits = old.st_mode & (owned ? 07777 : 01777);
    ::fchmod(fd, bits);
}

TJwwFileError RenameOver(const std::u16string& from, const std::u16string& to)
{
    const auto source = NativeFilePath(from);
    const auto target = NativeFilePath(to);
    if (!source || !target)
        return TJwwFileError::BadName;
    if (::rename(source->c_str(), target->c_str()) != 0)
        return LastWriteError();
    SyncFolder(FolderOf(*target));
    return TJwwFileError::None;
}

bool IsPathSeparator(char16_t c)
{
    return c == u'/';
}

std::vector<std::u16string> FolderEntries(const std::u16string& folder, std::u16string_view prefix)
{
    std::vector<std::u16string> names;
    const auto native = folder.empty() ? std::optional<std::string>(".") : NativeFilePath(folder);
    const auto nativePrefix = NativePath(prefix);
    if (!native || !nativePrefix)
        return names;
    DIR* dir = ::opendir(native->c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.starts_with(*nativePrefix))
            names.push_back(PathFromNative(name));
    }
    ::closedir(dir);
    return names;
}

uint64_t CurrentProcessId()
{
    return static_cast<uint64_t>(::getpid());
}

bool ProcessGone(uint64_t pid)
{
    if (pid == 0 || pid > INT32_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

TJwwFileError RegularFileError(const std::u16string& path)
{
    const auto native = NativePath(path);
    if (!native || native->empty())
        return TJwwFileError::BadName;
    struct stat st {};
    if (::stat(native->c_str(), &st) != 0)
        return ErrorOf(errno, TJwwFileError::ReadFailed);
    return S_ISREG(st.st_mode) ? TJwwFileError::None : TJwwFileError::NotAFile;
}

std::filesystem::path ExecutablePath()
{
#ifdef __APPLE__
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string given(size, '\0');
    if (_NSGetExecutablePath(given.data(), &size) != 0)
        return {};
    given.resize(given.find('\0'));
    // The loader's name may hold links and "..": the real file is wanted.
    std::string real(PATH_MAX + 1, '\0');
    if (::realpath(given.c_str(), real.data()) == nullptr)
        return std::filesystem::path(given);
    real.resize(real.find('\0'));
    return std::filesystem::path(real);
#else
    // The kernel's link names the file even when it was started through
    // a link or a relative name; its length is not known beforehand.
    std::string link(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", link.data(), link.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < link.size()) {
            link.resize(static_cast<size_t>(n));
            return std::filesystem::path(link);
        }
        link.resize(link.size() * 2);
    }
#endif
}

bool IsRegularFile(const std::u16string& path)
{
    const auto native = NativePath(path);
    struct stat st {};
    return native && ::stat(native->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::u16string& path)
{
    const auto native = NativePath(path);
    return native && ::unlink(native->c_str()) == 0;
}

bool EscapeKeyDown()
{
    return false;
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    // glibc gives each thread an arena of its own and keeps what is freed
    // there; 0 keeps no slack at the top of the heaps.
    ::malloc_trim(0);
#endif
}

unsigned UsableProcessors()
{
#ifdef __linux__
    // taskset and the container's limits show here, not in the count of
    // the machine's processors.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

} // namespace jwwgaibu::platform
