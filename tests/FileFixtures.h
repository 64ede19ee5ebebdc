// Fixtures of the file-system tests: a file's bytes read and written whole, a
// scratch folder of the test's own and a lock that holds a file the strictest
// way the platform has.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace testutil {

// The bytes of the file at p; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes bytes as the whole file at p; false when that failed.
inline bool WriteBytes(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// A folder of the test's own, removed with everything in it (its write
// permission is given back first, for tests that take it away).
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "m284-test-")
    {
        std::random_device random;
        do
            path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Exchange() const { return path_ / "JWC_TEMP.TXT"; }

    // Names of everything in the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Holds a file open: on Windows denying every other access, elsewhere with an
// exclusive advisory lock, which binds only those who ask for it.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& p)
    {
#ifdef _WIN32
        fd_ = ::_wsopen(p.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYRW);
#else
        fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
#endif
    }
    ~FileLock()
    {
#ifdef _WIN32
        if (fd_ >= 0)
            ::_close(fd_);
#else
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace testutil
