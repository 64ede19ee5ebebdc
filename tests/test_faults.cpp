// The exchange file under faults of the file system: a folder the user may
// not write (checked for real when the suite runs as root, by dropping to an
// unprivileged user in a child process), a file the user may not read, a
// write cut short by a file-size limit at the exact boundary, a file locked
// or vanishing between reading and writing, a read failing in mid-file,
// leftovers of a killed run, links, permissions and owners, folder names
// that are not UTF-8 or near the path limit. In every case: no crash, no
// half-written file, and the quiet result of the write-back's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#else
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "platform/FileReplace.h"
#include "JwwGaibu.h"
#include "platform/Platform.h"
#include "ProcessLimits.h"
#include "exchange/TempFileRead.h"
#include "support/FileReaderFaults.h"
#include "TestPeer.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testutil::FileLock;
#ifndef _WIN32
using testutil::kNobody;
#endif
using testutil::TempDir;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

#ifndef _WIN32
// Writes bytes to path through the library's file replacer (the POSIX cases).
bool ReplaceFile(const std::u16string& path, std::string_view bytes)
{
    jwwgaibu::FileReplacer replacer(path);
    return replacer.Write(bytes) && replacer.Commit();
}
#endif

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
// Runs fn in a child process, as nobody when the suite runs as root; fn's
// result is the child's exit status (0: every step held). 101: the folder
// cannot be reached as nobody, so the case cannot be tried here.
int RunUnprivileged(const fs::path& dir, const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!testutil::DropToNobody())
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

TEST(faults, folder_without_create_rights)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop creating files in it on Windows";
#else
    // The folder refuses the temporary file and the deletion. A file the
    // user may write is rewritten in place; one it may not stays the host's.
    // A rewrite in place cut short (a file-size limit) leaves the file
    // empty, never partial.
    struct Row {
        fs::perms filePerms;
        rlim_t sizeLimit;
        bool saved;
        std::string left;
    };
    const Row rows[] = {
        {fs::perms(0644), RLIM_INFINITY, false, kHostInput},
        {fs::perms(0666), RLIM_INFINITY, true, kToolOutput},
        {fs::perms(0666), 8, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.filePerms));
        SCOPED_TRACE(row.sizeLimit);
        TempDir dir;
        WriteBytes(dir.Exchange(), kHostInput);
        fs::permissions(dir.Exchange(), row.filePerms);
        fs::permissions(dir.path(), fs::perms(0555));
        const int status = RunUnprivileged(dir.path(), [&] {
            TJGdata d;
            if (!d.OpenTempFile(dir.Exchange().u16string()) || !d.IPoints[2].flg)
                return 1;
            RunLineTool(d);
            // The signal at its default, as any tool has it: the write-back
            // itself must keep it from ending the process.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{row.sizeLimit, row.sizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 4;
            if (d.SaveTempFile(dir.Exchange().u16string()) != row.saved)
                return 2;
            return d.t_MemN == 5 ? 0 : 3;
        });
        if (status == 101)
            GTEST_SKIP() << "the temporary folder is out of the unprivileged user's reach";
        EXPECT_EQ(status, 0) << "1: not read, 2: wrong result, 3: buffer changed";
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(dir.Exchange()), row.left);
        EXPECT_EQ(dir.Entries(), Strings{"JWC_TEMP.TXT"});
    }
#endif
}

TEST(faults, replaced_file_keeps_its_permissions_and_owner)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions and owners";
#else
    // Root may give the file back to its owner; an unprivileged writer at
    // least keeps the bits (today's umask would make it 644).
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    WriteBytes(dir.Exchange(), kHostInput);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.Exchange().c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(dir.Exchange(), fs::perms(0600));
    {
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
        RunLineTool(d);
        ASSERT_TRUE(d.SaveTempFile(dir.Exchange().u16string()));
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.Exchange().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
    }
    EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);

    // The unprivileged user writes a file of its own.
    const fs::path own = dir.path() / "own.txt";
    const int status = RunUnprivileged(dir.path(), [&] {
        ::umask(022);
        if (!ReplaceFile(own.u16string(), "old") || ::chmod(own.c_str(), 0640) != 0)
            return 1;
        return ReplaceFile(own.u16string(), "new") ? 0 : 2;
    });
    if (status == 101)
        GTEST_SKIP() << "the temporary folder is out of the unprivileged user's reach";
    ASSERT_EQ(status, 0);
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(own), "new");
#endif
}

TEST(faults, links_are_written_through)
{
    TempDir dir;
    const fs::path real = dir.path() / "real";
    fs::create_directory(real);
    // A symbolic link (relative, as a user would make it) stays a link and
    // its target gets the content.
#ifndef _WIN32
    {
        WriteBytes(real / "exchange.txt", kHostInput);
        fs::create_symlink(fs::path("real") / "exchange.txt", dir.Exchange());
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
        RunLineTool(d);
        EXPECT_TRUE(d.SaveTempFile(dir.Exchange().u16string()));
        EXPECT_TRUE(fs::is_symlink(dir.Exchange()));
        EXPECT_EQ(ReadBytes(real / "exchange.txt"), kToolOutput);
        fs::remove(dir.Exchange());
    }
#endif
    // Every name of a hard-linked file sees the new content.
    {
        WriteBytes(real / "other-name.txt", kHostInput);
        fs::create_hard_link(real / "other-name.txt", dir.Exchange());
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
        RunLineTool(d);
        EXPECT_TRUE(d.SaveTempFile(dir.Exchange().u16string()));
        EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);
        EXPECT_EQ(ReadBytes(real / "other-name.txt"), kToolOutput);
#ifndef _WIN32
        EXPECT_EQ(fs::hard_link_count(dir.Exchange()), 2u);
#endif
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(real))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
#ifdef _WIN32
    EXPECT_EQ(names, Strings{"other-name.txt"});
#else
    EXPECT_EQ(names, (Strings{"exchange.txt", "other-name.txt"}));
#endif
}

TEST(faults, rewrite_in_place_killed_before_commit_leaves_no_old_record)
{
#ifdef _WIN32
    GTEST_SKIP() << "a process killed at a chosen point (POSIX)";
#else
    // A hard-linked file is rewritten in place. Killed after writing all
    // but the commit, the file must hold neither the host's records nor a
    // part of the new bytes: it was emptied first, and the new bytes wait
    // for the commit.
    TempDir dir;
    const fs::path other = dir.path() / "other-name.txt";
    WriteBytes(other, kHostInput);
    fs::create_hard_link(other, dir.Exchange());
    const std::string line = "10 20 110 20\r\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        jwwgaibu::FileReplacer replacer(dir.Exchange().u16string());
        for (int i = 0; i < 20000; ++i)
            if (!replacer.Write(line))
                ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(ReadBytes(dir.Exchange()), "");
    EXPECT_EQ(fs::hard_link_count(dir.Exchange()), 2u);
    std::vector<std::string> names = dir.Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"JWC_TEMP.TXT", "other-name.txt"}));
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
            // The signal at its default: the write-back sets it aside, so
            // writes beyond the limit fail with EFBIG instead of killing us.
            std::signal(SIGXFSZ, SIG_DFL);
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

namespace {

// What a load can change, as text: the header values, the points, every
// count and list length, and the working state of the reader.
std::string StateOf(TJGdata& d)
{
    std::string s;
    auto add = [&s](auto v) {
        s += std::to_string(v);
        s += ' ';
    };
    add(d.MojiCode);
    add(d.CurLGrp);
    add(d.CurLay);
    add(d.CurCol);
    add(d.CurLtp);
    add(d.CurWid);
    add(d.IPointN);
    for (size_t i = 0; i < d.IPoints.size(); ++i) {
        add(d.IPoints[i].flg);
        add(d.IPoints[i].x);
        add(d.IPoints[i].y);
    }
    for (int32_t n : {d.EntN, d.EntLineN, d.EntCircN, d.EntTextN, d.EntSld2N, d.t_MemN})
        add(n);
    for (size_t n : {d.EntNo.size(), d.EntLine.size(), d.EntCirc.size(), d.EntText.size(), d.EntSld2.size()})
        add(n);
    for (size_t i = 0; i < d.EntLine.size(); ++i) {
        add(d.EntLine[i].x1);
        add(d.EntLine[i].att.Col);
    }
    add(d.ZumenFile.size());
    add(d.LayName[0x1A].size());
    add(TJGdataTestPeer::Col(d));
    add(TJGdataTestPeer::Attr(d));
    add(TJGdataTestPeer::FlgCol(d));
    return s;
}

} // namespace

TEST(faults, read_failing_in_mid_file_loads_nothing)
{
    // A file of many pieces: the header and point 1 first, lines of another
    // colour in the middle, point 2 at the very end.
    TempDir dir;
    std::string big = "\xEF\xBB\xBF" "file=drawing.zumen\r\nlg3\r\nly5\r\nlc4\r\nlt2\r\nhp1 10 20\r\n";
    for (int i = 0; i < 20000; ++i)
        big += "lc" + std::to_string(i % 9 + 1) + "\r\n5 6 7 8\r\n";
    big += "hp2 110 20\r\n";
    WriteBytes(dir.Exchange(), big);
    // What was there before: a small file, loaded into the object.
    const fs::path small = dir.path() / "small.txt";
    WriteBytes(small, "lc7\r\nlt3\r\nhp3 1 2\r\n1 1 2 2\r\n");

    int64_t reads = 0;
    {
        TJGdata d;
        jwwgaibu::platform::FileReader file(dir.Exchange().u16string());
        ASSERT_TRUE(jwwgaibu::ReadTempFile(d, file));
        ASSERT_TRUE(d.MojiCode);
        ASSERT_EQ(d.EntLineN, 20000);
        reads = jwwgaibu::platform::FileReaderFaults::Reads(file);
    }
    ASSERT_GE(reads, 4) << "the file must take several pieces";
    for (const int64_t failing : {int64_t{1}, reads / 2, reads - 1, reads}) {
        SCOPED_TRACE(failing);
        for (const bool fresh : {true, false}) {
            SCOPED_TRACE(fresh);
            TJGdata d;
            if (!fresh) {
                ASSERT_TRUE(d.OpenTempFile(small.u16string()));
            }
            const std::string before = StateOf(d);
            jwwgaibu::platform::FileReader file(dir.Exchange().u16string());
            jwwgaibu::platform::FileReaderFaults::FailFromRead(file, failing);
            EXPECT_FALSE(jwwgaibu::ReadTempFile(d, file));
            EXPECT_FALSE(d.MojiCode);
            EXPECT_EQ(StateOf(d), before);
            // The object still works: the next load adds to it.
            EXPECT_TRUE(d.OpenTempFile(small.u16string()));
            EXPECT_EQ(d.EntLineN, fresh ? 1 : 2);
        }
    }
}

TEST(faults, leftovers_of_a_killed_run_are_removed)
{
    // The temporary file of a run killed during the write-back is named
    // after its process; only such files of a process that is gone go.
#ifdef _WIN32
    const std::string dead = "99999996"; // beyond any process id in use
    const std::string alive = std::to_string(::_getpid());
#else
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
#endif
    TempDir dir;
    WriteBytes(dir.Exchange(), kHostInput);
    const Strings kept = {
        "JWC_TEMP.TXT." + alive + "-0.tmp",  // its owner runs
        "JWC_TEMP.TXT.backup.tmp",           // not our pattern
        "JWC_TEMP.TXT." + dead + "-x.tmp",
        "JWC_TEMP.TXT." + dead + "-0.txt",
        "m284.dat." + dead + "-0.tmp",       // beside another target
    };
    const Strings removed = {"JWC_TEMP.TXT." + dead + "-0.tmp", "JWC_TEMP.TXT." + dead + "-17.tmp"};
    for (const auto& name : kept)
        WriteBytes(dir.path() / name, "keep");
    for (const auto& name : removed)
        WriteBytes(dir.path() / name, std::string(1000, 'x'));
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(dir.Exchange().u16string()));
    RunLineTool(d);
    ASSERT_TRUE(d.SaveTempFile(dir.Exchange().u16string()));
    EXPECT_EQ(ReadBytes(dir.Exchange()), kToolOutput);
    Strings expected = kept;
    expected.push_back("JWC_TEMP.TXT");
    std::sort(expected.begin(), expected.end());
    Strings names = dir.Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST(faults, folder_names_keep_their_bytes)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16 already";
#else
    // Bytes no UTF-8 sequence holds (a stray byte, a cut sequence, an
    // encoded surrogate, past U+10FFFF, overlong), next to good UTF-8.
    const std::string names[] = {"bad\xFF", "cut\xC3", "sur\xED\xA0\x80", "big\xF4\x90\x80\x80",
                                 "long\xC0\xAF", "\xE6\x97\xA5\xF0\x9F\x98\x80\x80"};
    TempDir dir;
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        const fs::path folder = dir.path() / name;
        fs::create_directory(folder);
        const std::u16string path = jwwgaibu::platform::PathFromNative(folder.native()) + u"/JWC_TEMP.TXT";
        ASSERT_TRUE(ReplaceFile(path, kHostInput));
        EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.TXT"), kHostInput);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(path));
        EXPECT_EQ(d.IPointN, 2);
    }
    // Nothing went anywhere else.
    EXPECT_EQ(dir.Entries().size(), std::size(names));
#endif
}

TEST(faults, folder_near_the_path_limit)
{
    // A folder of 240 characters: its files' names fit in MAX_PATH (260),
    // the temporary file's longer name does not. The path is given with both
    // separators and a ".." step, which the system resolves for plain paths
    // and must still resolve.
    TempDir dir;
    fs::path deep = dir.path();
    while (deep.native().size() < 190)
        deep /= std::string(40, 'd');
    deep /= std::string(240 - deep.native().size() - 1, 'e');
    ASSERT_EQ(deep.native().size(), 240u);
    fs::create_directories(deep / "x");
    WriteBytes(deep / "JWC_TEMP.TXT", kHostInput);
    const std::u16string path = deep.u16string() + u"/x/../JWC_TEMP.TXT";
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(path));
    ASSERT_EQ(d.IPointN, 2);
    RunLineTool(d);
    ASSERT_TRUE(d.SaveTempFile(path));
    EXPECT_EQ(ReadBytes(deep / "JWC_TEMP.TXT"), kToolOutput);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(deep))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"JWC_TEMP.TXT", "x"}));
}
