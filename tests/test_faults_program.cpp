// The built program under faults of its folder: a folder standing where the
// exchange file or the settings file belongs, a folder the user may not
// write, a settings file marked read-only, writes cut short by a file-size
// limit, the exchange file locked by another process during the run, memory
// running out while reading, a huge settings file, a folder name that is not
// UTF-8. Each
// case runs a copy of the program in a fresh folder and checks that it ends
// normally and what it leaves on disk: never a partial or temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "FileFixtures.h"
#include "platform/FileReplace.h"
#include "platform/Platform.h"
#include "ProcessLimits.h"
#include "ProgramFiles.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testutil::Crlf;
using testutil::FolderNames;
using testutil::kProgramName;
using testutil::ReadBytes;
using testutil::Settings;
using testutil::WriteBytes;

namespace {

const std::string kHostInput = Crlf({"lg0", "lyA", "lc2", "lt1", "hp1 10 20", "hp2 110 20"});
const std::string kToolOutput = Crlf({"lg0", "lyA", "lc2", "lt1", "10 20 110 20"});
const std::string kOldSettings = Settings("60", "70", "7.5", "-3");
const std::string kNewSettings = Settings("60", "70", "110", "20");

// How the program is started.
enum class TStart {
    Plain,
    Unprivileged,  // as nobody, when the suite runs as root (POSIX)
    SizeLimit,     // files may grow to 16 bytes, SIGXFSZ at its default (POSIX)
    MemoryCap,     // an address space of kMemoryCap bytes (POSIX)
};

#ifndef _WIN32
// Several times what the program needs for its small files.
constexpr rlim_t kMemoryCap = 48u << 20;
#endif


#ifndef _WIN32
#endif

// Runs the program in its folder and waits; its exit status, or a negative
// number when it could not be started or did not end normally.
int RunProgram(const fs::path& exe, TStart start)
{
#ifdef _WIN32
    (void)start;
    const std::wstring path = exe.wstring();
    const std::wstring quoted = L"\"" + path + L"\"";
    const wchar_t* argv[] = {quoted.c_str(), nullptr};
    return static_cast<int>(::_wspawnv(_P_WAIT, path.c_str(), argv));
#else
    std::string path = exe.string();
    char* argv[] = {path.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (start == TStart::Unprivileged && !testutil::DropToNobody())
            ::_exit(120);
        if (start == TStart::SizeLimit) {
            // The signal's default would end the program; the write-back
            // sets it aside, so that the write fails with EFBIG.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{16, 16};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(121);
        }
        if (start == TStart::MemoryCap) {
            const rlimit limit{kMemoryCap, kMemoryCap};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(123);
        }
        ::execv(path.c_str(), argv);
        ::_exit(122);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
#endif
}

using testutil::FileLock;
using testutil::kSanitized;

// What stands at a path after the run: a file's bytes, a folder, or nothing.
struct TLeft {
    enum { Nothing, File, Folder, Node } kind = Nothing;
    std::string bytes;

    static TLeft At(const fs::path& p)
    {
        if (fs::is_directory(p))
            return {Folder, {}};
        if (fs::is_regular_file(p))
            return {File, ReadBytes(p)};
        // A FIFO, a device, a link that leads nowhere.
        if (fs::exists(fs::symlink_status(p)))
            return {Node, {}};
        return {};
    }
    bool operator==(const TLeft&) const = default;
};

TLeft FileOf(std::string bytes) { return {TLeft::File, std::move(bytes)}; }
const TLeft kNothing{};
const TLeft kFolder{TLeft::Folder, {}};
const TLeft kNode{TLeft::Node, {}};

std::ostream& operator<<(std::ostream& os, const TLeft& l)
{
    if (l.kind == TLeft::Nothing)
        return os << "nothing";
    if (l.kind == TLeft::Folder)
        return os << "a folder";
    if (l.kind == TLeft::Node)
        return os << "a node that is no file or folder";
    return os << "the file " << testing::PrintToString(l.bytes);
}

// One fault case: the folder is prepared, the program runs, and what the
// exchange file and the settings file are afterwards is compared.
struct TCase {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    TStart start;
    TLeft exchange;
    TLeft settings;
    std::function<void()> finish = [] {}; // after the run, before the files are looked at
};

class faults_program : public testutil::ProgramTest {
protected:
    void Run(const TCase& c)
    {
        SCOPED_TRACE(c.name);
        const fs::path dir = FolderWithProgram(c.name);
        c.prepare(dir);
        EXPECT_EQ(RunProgram(dir / kProgramName, c.start), 0);
        c.finish();
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(TLeft::At(dir / "JWC_TEMP.TXT"), c.exchange);
        EXPECT_EQ(TLeft::At(dir / "m284.dat"), c.settings);
        // No temporary or partial file is left beside them.
        Strings expected{std::string(kProgramName)};
        if (c.exchange != kNothing)
            expected.push_back("JWC_TEMP.TXT");
        if (c.settings != kNothing)
            expected.push_back("m284.dat");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(dir), expected);
    }
};

void Place(const fs::path& dir, std::string_view exchange, std::string_view settings)
{
    WriteBytes(dir / "JWC_TEMP.TXT", exchange);
    WriteBytes(dir / "m284.dat", settings);
}

} // namespace

TEST_F(faults_program, folders_where_the_files_belong)
{
    const TCase cases[] = {
        // Nothing is read and nothing written back; the folder stays.
        {"exchange_is_a_folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "JWC_TEMP.TXT");
             WriteBytes(dir / "JWC_TEMP.TXT" / "keep.txt", "keep");
             WriteBytes(dir / "m284.dat", kOldSettings);
         },
         TStart::Plain, kFolder, FileOf(Settings("60", "70", "0", "0"))},
        // The settings are the defaults; the run itself is unharmed.
        {"settings_is_a_folder",
         [](const fs::path& dir) {
             WriteBytes(dir / "JWC_TEMP.TXT", kHostInput);
             fs::create_directory(dir / "m284.dat");
         },
         TStart::Plain, FileOf(kToolOutput), kFolder},
    };
    for (const TCase& c : cases)
        Run(c);
    EXPECT_EQ(ReadBytes(root_ / "exchange_is_a_folder" / "JWC_TEMP.TXT" / "keep.txt"), "keep");
}

TEST_F(faults_program, fifos_where_the_files_belong)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs (POSIX)";
#else
    // Neither is read nor replaced by a regular file: the FIFO stays, and
    // the run goes on as it does beside a folder.
    const TCase cases[] = {
        {"exchange_is_a_fifo",
         [](const fs::path& dir) {
             ASSERT_EQ(::mkfifo((dir / "JWC_TEMP.TXT").c_str(), 0666), 0);
             WriteBytes(dir / "m284.dat", kOldSettings);
         },
         TStart::Plain, kNode, FileOf(Settings("60", "70", "0", "0"))},
        {"settings_is_a_fifo",
         [](const fs::path& dir) {
             WriteBytes(dir / "JWC_TEMP.TXT", kHostInput);
             ASSERT_EQ(::mkfifo((dir / "m284.dat").c_str(), 0666), 0);
         },
         TStart::Plain, FileOf(kToolOutput), kNode},
    };
    for (const TCase& c : cases)
        Run(c);
    EXPECT_TRUE(fs::is_fifo(root_ / "exchange_is_a_fifo" / "JWC_TEMP.TXT"));
    EXPECT_TRUE(fs::is_fifo(root_ / "settings_is_a_fifo" / "m284.dat"));
#endif
}

TEST_F(faults_program, unwritable_folder_leaves_both_files_as_they_were)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop creating files in it on Windows";
#else
    Run({"unwritable_folder",
         [](const fs::path& dir) {
             Place(dir, kHostInput, kOldSettings);
             fs::permissions(dir, fs::perms(0555));
         },
         TStart::Unprivileged, FileOf(kHostInput), FileOf(kOldSettings)});
    // Files the user may write are rewritten in place: the host reads the
    // commands and the next run starts from the new last point.
    Run({"unwritable_folder_writable_files",
         [](const fs::path& dir) {
             Place(dir, kHostInput, kOldSettings);
             fs::permissions(dir / "JWC_TEMP.TXT", fs::perms(0666));
             fs::permissions(dir / "m284.dat", fs::perms(0666));
             fs::permissions(dir, fs::perms(0555));
         },
         TStart::Unprivileged, FileOf(kToolOutput), FileOf(kNewSettings)});
#endif
}

TEST_F(faults_program, read_only_settings_file)
{
    // POSIX replaces a file by its folder's permission, not its own, and so
    // does Wine; Windows neither replaces nor deletes a read-only file, so
    // the old settings stay whole. Which one holds here, a probe tells.
    const fs::path probe = root_ / "probe";
    WriteBytes(probe, "old");
    fs::permissions(probe, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    jwwgaibu::FileReplacer replacer(probe.u16string());
    const bool replaces = replacer.Write("new") && replacer.Commit();
    const TLeft settings = FileOf(replaces ? kNewSettings : kOldSettings);
    Run({"read_only_settings",
         [](const fs::path& dir) {
             Place(dir, kHostInput, kOldSettings);
             fs::permissions(dir / "m284.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             fs::permissions(dir, fs::perms::all);
         },
         TStart::Unprivileged, FileOf(kToolOutput), settings});
}

TEST_F(faults_program, writes_cut_short_delete_both_files)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file-size limit";
#else
    // Both outputs are longer than 16 bytes: neither may stay half written,
    // and neither may keep its old content.
    Run({"size_limit", [](const fs::path& dir) { Place(dir, kHostInput, kOldSettings); }, TStart::SizeLimit,
         kNothing, kNothing});
#endif
}

TEST_F(faults_program, exchange_file_locked_during_the_run)
{
    std::optional<FileLock> lock;
    const auto unlock = [&] { lock.reset(); };
    Run({"locked",
         [&](const fs::path& d) {
             Place(d, kHostInput, kOldSettings);
             lock.emplace(d / "JWC_TEMP.TXT");
             ASSERT_TRUE(lock->held());
         },
#ifdef _WIN32
         // Unreadable, so no point: the line from (0, 0) to (0, 0) is dropped
         // and the last point becomes (0, 0); the write-back fails, and the
         // locked file cannot be deleted either: the host's file stays.
         TStart::Plain, FileOf(kHostInput), FileOf(Settings("60", "70", "0", "0")), unlock});
#else
         // An advisory lock binds nobody who does not ask for it.
         TStart::Plain, FileOf(kToolOutput), FileOf(kNewSettings), unlock});
#endif
}

TEST_F(faults_program, out_of_memory_while_reading_reads_nothing)
{
#ifdef _WIN32
    GTEST_SKIP() << "no per-process memory cap";
#else
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    // Point 2 after a layer name longer than the cap: the line alone exceeds
    // it in mid-file (the program reads no entities, so they cannot). No line
    // is drawn from half-read points: the run goes on as for a file that
    // could not be read.
    Run({"out_of_memory",
         [](const fs::path& dir) {
             std::string big = Crlf({"lg0", "lyA", "lc2", "lt1", "hp1 10 20"});
             big += "lyn";
             big.append(kMemoryCap, 'x');
             big += "\r\nhp2 110 20\r\n";
             Place(dir, big, kOldSettings);
         },
         TStart::MemoryCap, FileOf(Crlf({"lg0", "ly0", "lc1", "lt1"})), FileOf(Settings("60", "70", "0", "0"))});
#endif
}

TEST_F(faults_program, long_settings_file_is_read_as_far_as_its_values)
{
#ifdef _WIN32
    GTEST_SKIP() << "no per-process memory cap";
#else
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    // Eight megabytes of lines after the four values: read whole, they
    // would not fit under the cap.
    Run({"long_settings",
         [](const fs::path& dir) {
             std::string settings = kOldSettings;
             for (int i = 0; i < 2800000; ++i)
                 settings += "0\r\n";
             Place(dir, kHostInput, settings);
         },
         TStart::MemoryCap, FileOf(kToolOutput), FileOf(kNewSettings)});
#endif
}

TEST_F(faults_program, folder_name_that_is_not_utf8)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16";
#else
    // Beside it, the folder the name would become with the bad byte
    // replaced: it must stay untouched.
    const fs::path dir = FolderWithProgram("tool\xFF");
    const fs::path sibling = root_ / "tool\xEF\xBF\xBD";
    fs::create_directories(sibling);
    for (const fs::path& d : {dir, sibling})
        Place(d, kHostInput, kOldSettings);
    EXPECT_EQ(RunProgram(dir / kProgramName, TStart::Plain), 0);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), kToolOutput);
    EXPECT_EQ(ReadBytes(dir / "m284.dat"), kNewSettings);
    EXPECT_EQ(ReadBytes(sibling / "JWC_TEMP.TXT"), kHostInput);
    EXPECT_EQ(ReadBytes(sibling / "m284.dat"), kOldSettings);
#endif
}
