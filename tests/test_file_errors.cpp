// Why a load or a save failed: each reason provoked for real (a missing
// file, a folder, no permission as an unprivileged user, a full disk through
// a file-size limit, memory through an address-space cap, a failing read),
// next to the fixed results, which stay: OpenTempFile quiet, SaveTempFile
// false and the file deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "platform/Platform.h"
#include "support/FileReaderFaults.h"
#include "ProcessLimits.h"

namespace fs = std::filesystem;
using testutil::TempDir;
using testutil::kSanitized;
using testutil::WriteBytes;

namespace {

#ifndef _WIN32
// The reason fn gives, found in a child process (as nobody when the suite
// runs as root, with the limits fn sets); -1 when the child did not report.
int InChild(bool unprivileged, const std::function<TJwwFileError()>& fn)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (unprivileged && !testutil::DropToNobody())
            ::_exit(100);
        ::_exit(static_cast<int>(fn()));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif


} // namespace

TEST(file_errors, every_reason_has_a_text)
{
    const TJwwFileError all[] = {TJwwFileError::None,       TJwwFileError::NotFound,    TJwwFileError::NotAFile,
                                 TJwwFileError::NoAccess,   TJwwFileError::DiskFull,    TJwwFileError::OutOfMemory,
                                 TJwwFileError::ReadFailed, TJwwFileError::WriteFailed, TJwwFileError::BadName,
                                 TJwwFileError::Other};
    std::set<std::string> texts;
    for (const TJwwFileError e : all)
        texts.insert(FileErrorText(e));
    EXPECT_EQ(texts.size(), std::size(all));
    EXPECT_STREQ(FileErrorText(static_cast<TJwwFileError>(77)), FileErrorText(TJwwFileError::Other));
}

TEST(file_errors, load_missing_folder_or_bad_name)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    WriteBytes(dir.path() / "good.txt", "hp1 1 2\r\n");
    struct Row {
        fs::path path;
        TJwwFileError why;
    };
    const Row rows[] = {
        {dir.path() / "missing.txt", TJwwFileError::NotFound},
        {dir.path() / "no-such-folder" / "JWC_TEMP.TXT", TJwwFileError::NotFound},
        {dir.path() / "folder", TJwwFileError::NotAFile},
        {fs::path(), TJwwFileError::BadName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.string());
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.path() / "good.txt"));
        EXPECT_FALSE(d.OpenTempFile(row.path));
        EXPECT_EQ(d.LastFileError(), row.why);
        EXPECT_FALSE(d.MojiCode);
        // Quiet: what was read before stays, and a good load clears the reason.
        EXPECT_TRUE(d.IPoints[1].flg);
        EXPECT_TRUE(d.OpenTempFile(dir.path() / "good.txt"));
        EXPECT_EQ(d.LastFileError(), TJwwFileError::None);
    }
    TJGdata d;
    EXPECT_FALSE(d.OpenTempFile(std::u16string(u"a\0b", 3)));
    EXPECT_EQ(d.LastFileError(), TJwwFileError::BadName);
}

TEST(file_errors, save_missing_folder_a_folder_or_bad_name)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    struct Row {
        fs::path path;
        TJwwFileError why;
    };
    const Row rows[] = {
        {dir.path() / "no-such-folder" / "JWC_TEMP.TXT", TJwwFileError::NotFound},
        {dir.path() / "folder", TJwwFileError::NotAFile},
#ifdef _WIN32
        // A device name opens, but is no file on a disk.
        {fs::path(u"NUL"), TJwwFileError::NotAFile},
        {dir.path() / "NUL", TJwwFileError::NotAFile},
#endif
        {fs::path(), TJwwFileError::BadName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.string());
        TJGdata d;
        d.S_Line(0, 0, 1, 1);
        EXPECT_FALSE(d.SaveTempFile(row.path));
        EXPECT_EQ(d.LastFileError(), row.why);
        EXPECT_EQ(d.t_MemN, 1);
    }
    // The folder is refused before anything is created beside it.
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder"});
    TJGdata d;
    EXPECT_TRUE(d.SaveTempFile(dir.path() / "JWC_TEMP.TXT"));
    EXPECT_EQ(d.LastFileError(), TJwwFileError::None);
}

TEST(file_errors, save_refuses_what_is_not_a_regular_file)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and device nodes (POSIX); folders and device names in the save rows";
#else
    // A FIFO or a device node, named directly or through a link, is no
    // file to replace: refused, and the node, the link and the folder stay
    // as they were. The device is a node of our own that works like
    // /dev/null; where we may not make one, a link to /dev/null is tried
    // as nobody, who could not replace it even if the refusal were gone.
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0666), 0);
    const bool ownDevice = ::mknod((dir.path() / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    const fs::path device = ownDevice ? dir.path() / "device" : fs::path("/dev/null");
    fs::create_symlink("fifo", dir.path() / "link-to-fifo");
    fs::create_symlink(device, dir.path() / "link-to-device");
    struct stat deviceBefore {};
    ASSERT_EQ(::stat(device.c_str(), &deviceBefore), 0);
    const std::vector<std::string> before = [&] {
        auto names = dir.Entries();
        std::sort(names.begin(), names.end());
        return names;
    }();

    for (const char* name : {"fifo", "link-to-fifo", "link-to-device", "device"}) {
        if (!ownDevice && std::string_view(name) == "device")
            continue;
        SCOPED_TRACE(name);
        const fs::path target = dir.path() / name;
        const int why = InChild(!ownDevice, [&] {
            TJGdata d;
            d.S_Line(0, 0, 1, 1);
            if (d.SaveTempFile(target))
                return TJwwFileError::None;
            return d.t_MemN == 1 ? d.LastFileError() : TJwwFileError::Other;
        });
        EXPECT_EQ(why, static_cast<int>(TJwwFileError::NotAFile));
        auto names = dir.Entries();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, before);
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.path() / "fifo")));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-fifo"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-device"));
    struct stat deviceAfter {};
    ASSERT_EQ(::stat(device.c_str(), &deviceAfter), 0);
    EXPECT_TRUE(S_ISCHR(deviceAfter.st_mode));
    EXPECT_EQ(deviceAfter.st_ino, deviceBefore.st_ino);
    EXPECT_EQ(deviceAfter.st_rdev, deviceBefore.st_rdev);
#endif
}

TEST(file_errors, no_permission_as_an_unprivileged_user)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions";
#else
    TempDir dir;
    const fs::path file = dir.Exchange();
    WriteBytes(file, "hp1 1 2\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir.path(), fs::perms(0755));
    // Another user's file, in a folder it may not write: no read, no write.
    const int load = InChild(true, [&] {
        TJGdata d;
        return d.OpenTempFile(file) ? TJwwFileError::None : d.LastFileError();
    });
    const int save = InChild(true, [&] {
        TJGdata d;
        return d.SaveTempFile(file) ? TJwwFileError::None : d.LastFileError();
    });
    if (::geteuid() != 0 && load == static_cast<int>(TJwwFileError::None))
        GTEST_SKIP() << "runs as the file's owner";
    EXPECT_EQ(load, static_cast<int>(TJwwFileError::NoAccess));
    EXPECT_EQ(save, static_cast<int>(TJwwFileError::NoAccess));
#endif
}

TEST(file_errors, disk_full_through_a_file_size_limit)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit";
#else
    TempDir dir;
    WriteBytes(dir.Exchange(), "hp1 1 2\r\n");
    const int why = InChild(false, [&] {
        TJGdata d;
        for (int i = 0; i < 100; ++i)
            d.S_Line(0, 0, i + 1, 1);
        // The signal at its default, as a tool that never heard of it has
        // it: the save must fail, not end the process, and leave the
        // disposition as it found it.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return TJwwFileError::Other;
        const TJwwFileError result = d.SaveTempFile(dir.Exchange()) ? TJwwFileError::None : d.LastFileError();
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || now.sa_handler != SIG_DFL)
            return TJwwFileError::Other;
        return result;
    });
    EXPECT_EQ(why, static_cast<int>(TJwwFileError::DiskFull));
    // The fixed result stays: no file is left.
    EXPECT_TRUE(dir.Entries().empty());
#endif
}

TEST(file_errors, out_of_memory_while_reading)
{
#ifdef _WIN32
    GTEST_SKIP() << "no per-process memory cap";
#else
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    TempDir dir;
    std::string big = "hp1 10 20\r\n";
    for (int i = 0; i < 1000000; ++i)
        big += "0 0 100 50\r\n";
    WriteBytes(dir.Exchange(), big);
    const int why = InChild(false, [&] {
        TJGdata d;
        const rlimit limit{48u << 20, 48u << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return TJwwFileError::Other;
        if (d.OpenTempFile(dir.Exchange()))
            return TJwwFileError::None;
        // Nothing of the file stays behind.
        return d.EntLineN == 0 && !d.IPoints[1].flg ? d.LastFileError() : TJwwFileError::Other;
    });
    EXPECT_EQ(why, static_cast<int>(TJwwFileError::OutOfMemory));
#endif
}

TEST(file_errors, a_failing_read_says_so)
{
    TempDir dir;
    WriteBytes(dir.Exchange(), "hp1 1 2\r\n");
    jwwgaibu::platform::FileReader file(dir.Exchange().u16string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Error(), TJwwFileError::None);
    jwwgaibu::platform::FileReaderFaults::FailFromRead(file, 1);
    char buffer[16];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
    EXPECT_EQ(file.Error(), TJwwFileError::ReadFailed);
}
