// Why a load or a save failed: each reason provoked for real (a missing
// file, a folder, no permission as an unprivileged user, a full disk through
// a file-size limit, memory through an address-space cap, a failing read),
// next to the fixed results, which stay: OpenTempFile quiet, SaveTempFile
// false and the file deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "ProcessLimits.h"

namespace fs = std::filesystem;
using testutil::TempDir;
using testutil::kSanitized;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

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
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    TJGdata d;
    EXPECT_TRUE(d.SaveTempFile(dir.path() / "JWC_TEMP.TXT"));
    EXPECT_EQ(d.LastFileError(), TJwwFileError::None);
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
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return TJwwFileError::Other;
        return d.SaveTempFile(dir.Exchange()) ? TJwwFileError::None : d.LastFileError();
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
    file.FailFromRead(1);
    char buffer[16];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
    EXPECT_EQ(file.Error(), TJwwFileError::ReadFailed);
}
