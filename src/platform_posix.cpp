// The OS layer on POSIX systems: UTF-8 paths that keep every byte and plain
// file descriptors.

#include "Platform.h"
#include "Utf8.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, so that a
// link is written through and stays a link. A link that leads nowhere gives
// the path it names; a loop gives the path itself.
std::string FollowLinks(const std::string& path)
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

// Our temporary files are "<target>.<pid>-<n>.tmp". Removes those beside
// target whose process is gone: what a killed run left behind. A process
// that exists, or that we may not ask about, keeps its file.
void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + '.';
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix
            || name.substr(name.size() - 4) != ".tmp")
            continue;
        const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const size_t dash = middle.find('-');
        if (dash == std::string_view::npos)
            continue;
        const std::string_view pidText = middle.substr(0, dash);
        const std::string_view attempt = middle.substr(dash + 1);
        int64_t pid = 0;
        int64_t n = 0;
        const auto pidEnd = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        const auto nEnd = std::from_chars(attempt.data(), attempt.data() + attempt.size(), n);
        if (pidText.empty() || attempt.empty() || pidEnd.ec != std::errc() || nEnd.ec != std::errc()
            || pidEnd.ptr != pidText.data() + pidText.size() || nEnd.ptr != attempt.data() + attempt.size()
            || pidText.front() == '-' || attempt.front() == '-' || pid <= 0 || pid > INT32_MAX)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            gone.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : gone)
        ::unlink((folder + '/' + name).c_str());
}

// Makes a rename in folder durable. Where the folder cannot be opened or
// synced, the rename stands as the system keeps it.
void SyncFolder(const std::string& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Gives the temporary file the owner (where we may set it) and the
// permission bits of the file it replaces.
void TakeOverAttributes(int fd, const struct stat& old)
{
    bool owned = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!owned)
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // Set-user and set-group bits only go with the owner they belong to.
    const mode_t bits = old.st_mode & (owned ? 07777 : 01777);
    ::fchmod(fd, bits);
}

} // namespace

struct FileReplacer::Impl {
    enum class State { Writing, Failed, Done };
    std::string target;
    std::string temp;
    FileDescriptor fd{-1};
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
    void FailWithErrno() { Fail(ErrorOf(errno, TJwwFileError::WriteFailed)); }

    // Opens the target itself and empties it.
    void OpenInPlace()
    {
        inPlace = true;
        FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0) {
            FailWithErrno();
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(TJwwFileError::NotAFile);
            return;
        }
        if (::ftruncate(file.get(), 0) != 0) {
            FailWithErrno();
            return;
        }
        fd.Reset(file.get());
        file.Release();
    }

    // Abandons the write: the temporary file is removed; a target written in
    // place is left empty, never partial.
    void Discard()
    {
        if (inPlace) {
            if (fd.get() >= 0)
                ::ftruncate(fd.get(), 0);
            else if (state == State::Writing && !target.empty())
                ::truncate(target.c_str(), 0);
        }
        if (fd.get() >= 0)
            fd.Close();
        if (!temp.empty())
            ::unlink(temp.c_str());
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

    struct stat old {};
    const bool exists = ::stat(impl_->target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists && old.st_nlink > 1) {
        // A rename would give only this name the new content.
        impl_->OpenInPlace();
    } else {
        // A name of our own beside the target; O_EXCL never reuses a file
        // that is there already, so a clash just tries the next name. Until
        // it has the old file's attributes, only we may read it.
        const std::string stem = impl_->target + '.' + std::to_string(::getpid()) + '-';
        bool refused = false;
        int refusal = EEXIST;
        for (int attempt = 0; attempt < 100 && impl_->fd.get() < 0; ++attempt) {
            std::string temp = stem + std::to_string(attempt) + ".tmp";
            impl_->fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666));
            if (impl_->fd.get() >= 0) {
                impl_->temp = std::move(temp);
            } else if (errno != EEXIST && errno != EINTR) {
                refused = true;
                refusal = errno;
                break;
            }
        }
        if (impl_->fd.get() >= 0 && exists)
            TakeOverAttributes(impl_->fd.get(), old);
        else if (refused && exists)
            impl_->OpenInPlace();
        if (impl_->fd.get() < 0)
            impl_->Fail(ErrorOf(refusal, TJwwFileError::WriteFailed));
    }
    if (impl_->fd.get() < 0)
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
    if (!WriteAll(impl_->fd.get(), bytes)) {
        impl_->FailWithErrno();
        impl_->Discard();
    }
    return impl_->state == Impl::State::Writing;
}

bool FileReplacer::Commit()
{
    if (impl_->state != Impl::State::Writing)
        return false;
    const bool written = ::fsync(impl_->fd.get()) == 0;
    if (!written) {
        impl_->FailWithErrno();
        impl_->Discard();
        return false;
    }
    const bool closed = impl_->fd.Close();
    if (!closed || (!impl_->inPlace && ::rename(impl_->temp.c_str(), impl_->target.c_str()) != 0)) {
        impl_->FailWithErrno();
        impl_->Discard();
        return false;
    }
    if (!impl_->inPlace)
        SyncFolder(FolderOf(impl_->target));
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

} // namespace jwwgaibu::platform
