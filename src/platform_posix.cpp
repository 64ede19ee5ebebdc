// The OS layer on POSIX systems: UTF-8 paths, plain file descriptors, and
// code page 932 through iconv.

#include "Platform.h"
#include "Utf8.h"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <iconv.h>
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

constexpr size_t kNoConversion = static_cast<size_t>(-1);

} // namespace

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

struct AnsiCodePage::Impl {
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);

    static bool Valid(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in as one whole unit; nullopt when the codec refuses any of it.
    static std::optional<std::string> Convert(iconv_t cd, std::string_view in)
    {
        if (!Valid(cd))
            return std::nullopt;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string inCopy(in);
        char out[16];
        char* inPtr = inCopy.data();
        char* outPtr = out;
        size_t inLeft = inCopy.size();
        size_t outLeft = sizeof out;
        if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == kNoConversion || inLeft != 0)
            return std::nullopt;
        if (::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == kNoConversion)
            return std::nullopt;
        return std::string(out, static_cast<size_t>(outPtr - out));
    }
};

AnsiCodePage::AnsiCodePage() : impl_(std::make_unique<Impl>())
{
    impl_->decoder = ::iconv_open("UTF-16LE", "CP932");
    impl_->encoder = ::iconv_open("CP932", "UTF-16LE");
}

AnsiCodePage::~AnsiCodePage()
{
    if (Impl::Valid(impl_->decoder))
        ::iconv_close(impl_->decoder);
    if (Impl::Valid(impl_->encoder))
        ::iconv_close(impl_->encoder);
}

uint32_t AnsiCodePage::Number() const
{
    return 932;
}

bool AnsiCodePage::IsLeadByte(unsigned char b) const
{
    return cp932::IsLead(b);
}

std::optional<char16_t> AnsiCodePage::Decode(std::string_view bytes) const
{
    const auto b0 = bytes.empty() ? 0u : static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        if (!cp932::IsSingle(static_cast<unsigned char>(b0)))
            return std::nullopt;
        if (b0 < 0x80)
            return static_cast<char16_t>(b0);
    } else if (bytes.size() != 2 || !cp932::IsLead(static_cast<unsigned char>(b0))
               || !cp932::IsTrail(static_cast<unsigned char>(bytes[1]))) {
        return std::nullopt;
    }
    const auto out = Impl::Convert(impl_->decoder, bytes);
    if (!out || out->size() != 2)
        return std::nullopt;
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>((*out)[0])
                                            | static_cast<unsigned char>((*out)[1]) << 8);
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return std::nullopt;
    return unit;
}

std::string AnsiCodePage::Encode(char16_t c) const
{
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    if (c >= 0xD800 && c <= 0xDFFF)
        return {};
    const char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    auto out = Impl::Convert(impl_->encoder, std::string_view(in, 2));
    // Only a mapping that decodes back to the character counts: the codec's
    // one-way fallbacks (such as the yen sign to a backslash) do not.
    if (!out || out->empty() || Decode(*out) != c)
        return {};
    return std::move(*out);
}

} // namespace jwwgaibu::platform
