// The OS layer on POSIX systems: UTF-8 paths and plain file descriptors.

#include "Platform.h"
#include "Utf8.h"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jwwgaibu::platform {

namespace {

// The native path of a UTF-16 path; nullopt for a text no path can hold
// (a NUL, a lone surrogate).
std::optional<std::string> NativePath(std::u16string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        uint32_t cp = path[i];
        if (cp == 0)
            return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp > 0xDBFF || i + 1 >= path.size() || path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF)
                return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (path[++i] - 0xDC00u);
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

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Opens a regular file for reading: a descriptor, or -1. O_NONBLOCK: opening
// a FIFO must not wait for a writer; fstat then refuses it.
int OpenRegular(const std::string& native)
{
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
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

bool ReadWholeFile(const std::u16string& path, std::string& bytes)
{
    bytes.clear();
    const auto native = NativePath(path);
    if (!native)
        return false;
    FileDescriptor fd(OpenRegular(*native));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return false;

    // One byte more than the size, so that the end is seen without growing.
    std::string buf(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == buf.size())
            buf.resize(buf.size() * 2);
        const ssize_t n = ReadSome(fd.get(), buf.data() + got, buf.size() - got);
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
    FileDescriptor fd{-1};
};

FileReader::FileReader(const std::u16string& path) : impl_(std::make_unique<Impl>())
{
    if (const auto native = NativePath(path))
        impl_->fd.Reset(OpenRegular(*native));
}

FileReader::~FileReader() = default;

bool FileReader::IsOpen() const
{
    return impl_->fd.get() >= 0;
}

int64_t FileReader::Read(char* out, size_t size)
{
    return IsOpen() ? ReadSome(impl_->fd.get(), out, size) : -1;
}

struct FileReplacer::Impl {
    std::string target;
    std::string temp;
    FileDescriptor fd{-1};
    bool failed = false;

    // Removes the temporary file, once.
    void Discard()
    {
        if (fd.get() >= 0)
            fd.Close();
        if (!temp.empty())
            ::unlink(temp.c_str());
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

    // A name of our own beside the target; O_EXCL never reuses a file that
    // is there already, so a clash just tries the next name.
    const std::string stem = *native + '.' + std::to_string(::getpid()) + '-';
    for (int attempt = 0; attempt < 100 && impl_->fd.get() < 0; ++attempt) {
        std::string temp = stem + std::to_string(attempt) + ".tmp";
        impl_->fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (impl_->fd.get() >= 0)
            impl_->temp = std::move(temp);
        else if (errno != EEXIST && errno != EINTR)
            break;
    }
    impl_->failed = impl_->fd.get() < 0;
}

FileReplacer::~FileReplacer()
{
    impl_->Discard();
}

bool FileReplacer::Write(std::string_view bytes)
{
    if (impl_->failed)
        return false;
    if (!WriteAll(impl_->fd.get(), bytes))
        impl_->Discard();
    return !impl_->failed;
}

bool FileReplacer::Commit()
{
    if (impl_->failed)
        return false;
    const bool written = ::fsync(impl_->fd.get()) == 0;
    const bool closed = impl_->fd.Close();
    if (!written || !closed || ::rename(impl_->temp.c_str(), impl_->target.c_str()) != 0) {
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
