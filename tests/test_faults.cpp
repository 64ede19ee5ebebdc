// The exchange file under faults of the file system: a folder the user may
// not write (checked for real when the suite runs as root, by dropping to an
// unprivileged user in a child process), a file the user may not read, a
// write cut short by a file-size limit at the exact boundary, a file locked
// or vanishing between reading and writing. In every case: no crash, no
// half-written file, and the quiet result of the write-back's rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "JwwGaibu.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testutil::FileLock;
using testutil::TempDir;

namespace {


std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// What the host wrote: its current attributes, two points and a line.
const std::string kHostInput = "lg0\r\nlyA\r\nlc2\r\nlt1\r\nhp1 10 20\r\nhp2 110 20\r\n0 0 100 50\r\n";

// The run of the line tool on what it read; the bytes it then writes.
void RunLineTool(TJGdata& d)
{
    d.S_Init();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
    d.S_Col(d.CurCol, 0);
    d.S_Ltp(d.CurLtp, 0);
    d.S_Line(d.IPoints[1].x, d.IPoints[1].y, d.IPoints[2].x, d.IPoints[2].y);
}
const std::string kToolOutput = "lg0\r\nlyA\r\nlc2\r\nlt1\r\n10 20 110 20\r\n";

#ifndef _WIN32
// The unprivileged user: permissions do not bind root.
constexpr uid_t kNobody = 65534;

// Runs fn in a child process, as nobody when the suite runs as root; fn's
// result is the child's exit status (0: every step held). 101: the folder
// cannot be reached as nobody, so the case cannot be tried here.
int RunUnprivileged(const fs::path& dir, const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(100);
        if (::access(dir.c_str(), X_OK) != 0)
            ::_exit(101);
        int status = 99;
        try {
            status = fn();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status);
}
#endif

} // namespace

TEST(faults, unwritable_folder_keeps_the_host_file_and_leaves_nothing)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop creating files in it on Windows";
#else
    // Whether the file itself is writable does not matter: the replacement
    // is made beside it, and the folder refuses both it and the deletion.
    for (const fs::perms filePerms : {fs::perms(0644), fs::perms(0666)}) {
        SCOPED_TRACE(static_cast<int>(filePerms));
        TempDir dir;
        WriteBytes(dir.Exchange(), kHostInput);
        fs::permissions(dir.Exchange(), filePerms);
        fs::permissions(dir.path(), fs::perms(0555));
        const int status = RunUnprivileged(dir.path(), [&] {
            TJGdata d;
            if (!d.OpenTempFile(dir.Exchange().u16string()) || !d.IPoints[2].flg)
                return 1;
            RunLineTool(d);
            if (d.SaveTempFile(dir.Exchange().u16string()))
                return 2;
            return d.t_MemN == 5 ? 0 : 3;
        });
        if (status == 101)
            GTEST_SKIP() << "the temporary folder is out of the unprivileged user's reach";
        EXPECT_EQ(status, 0) << "1: not read, 2: reported success, 3: buffer changed";
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(dir.Exchange()), kHostInput);
        EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
    }
#endif
}

TEST(faults, unreadable_exchange_file_reads_as_missing_and_is_replaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions";
#else
    TempDir dir;
    WriteBytes(dir.Exchange(), "\xEF\xBB\xBF" + kHostInput);
    fs::permissions(dir.Exchange(), fs::perms::none);
    fs::permissions(dir.path(), fs::perms::all);
    const int status = RunUnprivileged(dir.path(), [&] {
        TJGdata d;
        if (d.OpenTempFile(dir.Exchange().u16string()))
            return 1;
        // The object as created: colour 1, line type 1, no point, ANSI.
        if (d.MojiCode || d.CurCol != 1 || d.CurLtp != 1 || d.IPointN != 0)
            return 2;
        RunLineTool(d);
        return d.SaveTempFile(dir.Exchange().u16string()) ? 0 : 3;
    });
    if (status == 101)
        GTEST_SKIP() << "the temporary folder is out of the unprivileged user's reach";
    EXPECT_EQ(status, 0) << "1: reported read, 2: not the defaults, 3: not saved";
    // The line from (0, 0) to (0, 0) is dropped; the defaults remain.
    EXPECT_EQ(ReadBytes(dir.Exchange()), "lg0\r\nly0\r\nlc1\r\nlt1\r\n");
    EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
#endif
}

TEST(faults, write_cut_short_at_the_exact_size_limit)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit";
#else
    const size_t size = kToolOutput.size();
    struct Row {
        size_t limit;
        bool saved;
    };
    // One byte short leaves a partial write behind the scenes; it must
    // count as a failure and the host's file must go.
    for (const Row row : {Row{size, true}, Row{size - 1, false}, Row{1, false}}) {
        SCOPED_TRACE(row.limit);
        TempDir dir;
        WriteBytes(dir.Exchange(), kHostInput);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
        RunLineTool(d);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes beyond the limit fail with EFBIG instead of killing us.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{row.limit, row.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            ::_exit(d.SaveTempFile(dir.Exchange().u16string()) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), row.saved ? 1 : 0);
        if (row.saved) {
            EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);
            EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
        } else {
            EXPECT_TRUE(dir.Entries().empty());
        }
    }
#endif
}

TEST(faults, file_vanishing_between_reading_and_writing)
{
    // The file alone: the write-back creates it anew.
    {
        TempDir dir;
        WriteBytes(dir.Exchange(), kHostInput);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
        fs::remove(dir.Exchange());
        RunLineTool(d);
        EXPECT_TRUE(d.SaveTempFile(dir.Exchange().u16string()));
        EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);
        EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
    }
    // The whole folder: nothing is written and no folder made.
    {
        TempDir dir;
        const fs::path inner = dir.path() / "tool";
        fs::create_directory(inner);
        WriteBytes(inner / "JWC_TEMP.TXT", kHostInput);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile((inner / "JWC_TEMP.TXT").u16string()));
        fs::remove_all(inner);
        RunLineTool(d);
        EXPECT_FALSE(d.SaveTempFile((inner / "JWC_TEMP.TXT").u16string()));
        EXPECT_EQ(d.t_MemN, 5);
        EXPECT_TRUE(dir.Entries().empty());
    }
}

namespace {


} // namespace

TEST(faults, file_locked_between_reading_and_writing)
{
    TempDir dir;
    WriteBytes(dir.Exchange(), kHostInput);
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
    RunLineTool(d);
    bool saved = false;
    {
        FileLock lock(dir.Exchange());
        ASSERT_TRUE(lock.held());
        EXPECT_NO_THROW(saved = d.SaveTempFile(dir.Exchange().u16string()));
    }
#ifdef _WIN32
    // Neither replaced nor deleted while held: the host's file stays whole.
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(dir.Exchange()), kHostInput);
#else
    // An advisory lock does not stop the replacement.
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);
#endif
    EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
}

TEST(faults, file_locked_while_reading)
{
    TempDir dir;
    WriteBytes(dir.Exchange(), "\xEF\xBB\xBF" + kHostInput);
    TJGdata d;
    bool read = false;
    {
        FileLock lock(dir.Exchange());
        ASSERT_TRUE(lock.held());
        EXPECT_NO_THROW(read = d.OpenTempFile(dir.Exchange().u16string()));
    }
#ifdef _WIN32
    // Unreadable: the object keeps its defaults, as for a missing file.
    EXPECT_FALSE(read);
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.IPointN, 0);
    EXPECT_EQ(d.EntN, 0);
#else
    EXPECT_TRUE(read);
    EXPECT_TRUE(d.MojiCode);
    EXPECT_EQ(d.CurCol, 2);
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_EQ(d.EntN, 1);
#endif
    EXPECT_EQ(ReadBytes(dir.Exchange()), "\xEF\xBB\xBF" + kHostInput);
}
