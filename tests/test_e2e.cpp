// End-to-end runs of the built program. Each case gets a fresh folder of its
// own holding a copy of the program, the exchange file the host wrote and the
// settings file an earlier run left; the program runs there, and the bytes of
// both files are compared with what the host must find. The expected bytes
// are the same natively and for m284.exe under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this variable; it hands the test's own environment on
// to the child.
extern char** environ;
#endif

#include "FileFixtures.h"
#include "ProgramFiles.h"

namespace fs = std::filesystem;
using testutil::Crlf;
using testutil::FolderNames;
using testutil::HostPath;
using testutil::kBom;
using testutil::kExchangeName;
using testutil::kProgramName;
using testutil::kSettingsName;
using testutil::ReadBytes;
using testutil::Settings;
using testutil::WriteBytes;

namespace {

std::string Fixture(std::string_view name)
{
    // The name goes through a UTF-8 string, so the path does not depend on the ANSI code page
    // under Windows.
    return ReadBytes(HostPath(M284_TEST_DATA_DIR) / "e2e" / fs::path(std::u8string(name.begin(), name.end())));
}

// ASCII text as UTF-16 with byte-order mark.
std::string Utf16(std::string_view ascii, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // The high byte of an ASCII character is zero and goes first in big-endian order, last in
        // little-endian: "1" becomes 00 31 or 31 00. Characters beyond ASCII would come out wrong.
        if (bigEndian)
            out.push_back('\0');
        out.push_back(c);
        if (!bigEndian)
            out.push_back('\0');
    }
    return out;
}

// Runs the program with the arguments and waits for it; the exit status.
int RunProgram(const fs::path& exe, const std::vector<std::string>& args)
{
#ifdef _WIN32
    // The program's path is the first word of the command line, as argv[0], and is quoted because
    // folders here may have blanks in their names. Quotes inside an argument are not escaped, so
    // the cases must not use them.
    std::wstring cmd = L"\"" + exe.wstring() + L"\"";
    for (const std::string& a : args)
        cmd += L" \"" + fs::path(std::u8string(a.begin(), a.end())).wstring() + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, hence the modifiable buffer from data().
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    // A program that waits for a user would stall the suite.
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    // Stays -2 when the wait runs out, which tells a hanging program from one that could not be
    // started, -1.
    DWORD code = static_cast<DWORD>(-2);
    if (waited == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    // Both handles belong to the caller and are closed on either outcome.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
#else
    std::string path = exe.string();
    // Owns the characters that argv points to, so it must be complete before the pointers are
    // taken and must live until the spawn.
    std::vector<std::string> strings{path};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    // The argument list ends with a null pointer; without it the spawn would read past the end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly, so anything but 0 means that no child exists to wait for.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A program ended by a signal has no exit status and gives -2, which no normal exit can
    // produce.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
#endif
}

// One run: the files before it and the bytes expected after it. A file that
// is absent before the run is nullopt.
struct Case {
    const char* name;
    // Without the program's name, which RunProgram puts in front.
    std::vector<std::string> args;
    std::optional<std::string> exchange;
    std::optional<std::string> settings;
    // Never optional: after each run both files have to exist, even if one or both were absent
    // before it.
    std::string expectedExchange;
    std::string expectedSettings;
};

// Each case in a folder of its own with a copy of the program.
class E2e : public testutil::ProgramTest {
protected:
    // A failed assertion returns from this function only; the run then goes on and fails at its
    // own checks.
    static void Place(const fs::path& file, const std::optional<std::string>& bytes)
    {
        if (bytes)
            ASSERT_TRUE(WriteBytes(file, *bytes)) << file.string();
        else
            fs::remove(file);
    }

    // Runs the program in dir and checks the files it leaves there.
    static void RunIn(const fs::path& dir, const Case& c)
    {
        // Both files are put in place before each run, so a case depends on nothing but its own
        // data, even when two cases share a folder.
        Place(dir / kExchangeName, c.exchange);
        Place(dir / kSettingsName, c.settings);
        // Asserts, since the files of a run that failed would only add misleading differences.
        ASSERT_EQ(RunProgram(dir / kProgramName, c.args), 0);
        EXPECT_EQ(ReadBytes(dir / kExchangeName), c.expectedExchange);
        EXPECT_EQ(ReadBytes(dir / kSettingsName), c.expectedSettings);
        // Replacing the files leaves nothing else behind.
        std::vector<std::string> expected{std::string(kExchangeName), std::string(kProgramName),
                                          std::string(kSettingsName)};
        // The lists are compared in order, so the expected names are sorted rather than relied on
        // to be in order as written.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderNames(dir), expected);
    }

    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Adds the case's name to every failure reported from within RunIn.
            SCOPED_TRACE(c.name);
            RunIn(FolderWithProgram(c.name), c);
        }
    }
};

// The host's current attributes as the exchange file holds them, and as the
// program writes them back before its lines.
const std::string kHostAttributes = Crlf({"lg0", "lyA", "lc2", "lt1"});
const std::string kAttributeLines = Crlf({"lg0", "lyA", "lc2", "lt1"});

std::string Host(std::initializer_list<std::string_view> points)
{
    // An empty list gives a host file with attributes and no points.
    return kHostAttributes + Crlf(points);
}

// A settings file holds four lines; the last two are the x and y of the last point, here 7.5 and
// -3, where /R2 starts its line.
const std::string kLastAt7 = Settings("50", "50", "7.5", "-3");

TEST_F(E2e, e2e_modes)
{
    // Without an argument the line runs from point 1 to point 2, and a point not given counts as 0
    // 0. Equal points draw nothing, yet the last point is still stored. /R1 joins the points in
    // order until one is missing, so with hp3 absent hp4 is ignored; a chain without any segment
    // leaves the settings as they were. An argument in lower case or unknown changes neither
    // drawing nor settings. Of two lw lines the first one counts.
    RunCases({
        {"no_argument", {}, Host({"hp1 10 20", "hp2 110 20"}), std::nullopt,
         kAttributeLines + Crlf({"10 20 110 20"}), Settings("50", "50", "110", "20")},
        {"no_argument_no_points", {}, Host({}), kLastAt7, kAttributeLines, Settings("50", "50", "0", "0")},
        {"no_argument_point_1_only", {}, Host({"hp1 10 20"}), std::nullopt, kAttributeLines + Crlf({"10 20 0 0"}),
         Settings("50", "50", "0", "0")},
        {"no_argument_same_points", {}, Host({"hp1 5 5", "hp2 5 5"}), kLastAt7, kAttributeLines,
         Settings("50", "50", "5", "5")},
        {"r1_five_points", {"/R1"},
         Host({"hp1 0 0", "hp2 12.5 -3", "hp3 7 0.25", "hp4 -2.25 1E-5", "hp5 100 200"}), std::nullopt,
         kAttributeLines + Crlf({"0 0 12.5 -3", "12.5 -3 7 0.25", "7 0.25 -2.25 1E-5", "-2.25 1E-5 100 200"}),
         Settings("50", "50", "100", "200")},
        {"r1_stops_at_gap", {"/R1"}, Host({"hp1 1 1", "hp2 2 2", "hp4 4 4"}), kLastAt7,
         kAttributeLines + Crlf({"1 1 2 2"}), Settings("50", "50", "2", "2")},
        {"r1_point_1_only", {"/R1"}, Host({"hp1 1 1"}), kLastAt7, kAttributeLines, kLastAt7},
        {"r1_without_point_1", {"/R1"}, Host({"hp2 2 3", "hp3 4 5"}), std::nullopt,
         kAttributeLines + Crlf({"0 0 2 3", "2 3 4 5"}), Settings("50", "50", "4", "5")},
        {"r1_further_arguments_ignored", {"/R1", "/R2"}, Host({"hp1 1 1", "hp2 2 2"}), kLastAt7,
         kAttributeLines + Crlf({"1 1 2 2"}), Settings("50", "50", "2", "2")},
        {"r2_first_run", {"/R2"}, Host({"hp1 10 20"}), std::nullopt, kAttributeLines + Crlf({"0 0 10 20"}),
         Settings("50", "50", "10", "20")},
        {"r2_from_last_point", {"/R2"}, Host({"hp1 10 20"}), kLastAt7, kAttributeLines + Crlf({"7.5 -3 10 20"}),
         Settings("50", "50", "10", "20")},
        {"lower_case_argument", {"/r1"}, Host({"hp1 1 1", "hp2 2 2"}), kLastAt7, kAttributeLines, kLastAt7},
        {"unknown_argument", {"/R3"}, Host({"hp1 1 1", "hp2 2 2"}), kLastAt7, kAttributeLines, kLastAt7},
        {"line_width", {}, Crlf({"lg1", "ly2", "lc3", "lt4", "lw5", "lw9", "hp1 1 2", "hp2 3 4"}), std::nullopt,
         Crlf({"lg1", "ly2", "lc3", "lt4", "lw5", "1 2 3 4"}), Settings("50", "50", "3", "4")},
    });
}

TEST_F(E2e, e2e_chain_of_99_points)
{
    std::string host = kHostAttributes;
    std::string lines = kAttributeLines;
    for (int i = 1; i <= 99; ++i) {
        // Point i lies at i and -i, so each point is unlike every other and a skipped or swapped
        // one shows in the output.
        host += "hp" + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(-i) + "\r\n";
        // A segment needs a point before it, so the first comes at i = 2, as "1 -1 2 -2"; 99
        // points give 98 lines.
        if (i > 1)
            lines += std::to_string(i - 1) + " " + std::to_string(1 - i) + " " + std::to_string(i) + " " +
                     std::to_string(-i) + "\r\n";
    }
    // The chain ends at point 99, and that is what the settings must hold.
    RunCases({{"chain", {"/R1"}, host, std::nullopt, lines, Settings("50", "50", "99", "-99")}});
}

TEST_F(E2e, e2e_r2_runs_continue_each_other)
{
    const fs::path dir = FolderWithProgram("twice");
    // With no settings file yet, the line starts at 0 0 and the run stores 10 20.
    RunIn(dir, {"first", {"/R2"}, Host({"hp1 10 20"}), std::nullopt, kAttributeLines + Crlf({"0 0 10 20"}),
                Settings("50", "50", "10", "20")});
    // The settings handed in are the very bytes the first run was checked to leave, so the second
    // line starts at 10 20, where the first one ended.
    RunIn(dir, {"second", {"/R2"}, Host({"hp1 30 -40"}), Settings("50", "50", "10", "20"),
                kAttributeLines + Crlf({"10 20 30 -40"}), Settings("50", "50", "30", "-40")});
}

// The exchange file is written back in UTF-8 when the host wrote UTF-8, and
// in the ANSI code page otherwise.
TEST_F(E2e, e2e_exchange_encodings)
{
    // The attributes in the host fixtures, expected in front of the lines whichever encoding they
    // were read from.
    const std::string back = Crlf({"lg2", "ly3", "lc5", "lt1", "lw3"});
    const std::string line = Crlf({"1000 2000 5450.5 2000"});
    // The third point is used by /R1 only; the run without an argument stops after the second.
    const std::string chain = line + Crlf({"5450.5 2000 5450.5 -3600.25"});
    const std::string settings = Settings("50", "50", "5450.5", "2000");
    // Only UTF-8 comes back with a byte-order mark; UTF-16 input comes back as single bytes
    // without one. With no exchange file the program still writes one, with the default
    // attributes. Both points are then 0 0, so the run without an argument draws nothing, while
    // /R2 draws from the stored 7.5 -3 to 0 0.
    RunCases({
        {"cp932", {}, Fixture("host_cp932.txt"), std::nullopt, back + line, settings},
        {"cp932_chain", {"/R1"}, Fixture("host_cp932.txt"), std::nullopt, back + chain,
         Settings("50", "50", "5450.5", "-3600.25")},
        {"utf8", {}, Fixture("host_utf8.txt"), std::nullopt, std::string(kBom) + back + line, settings},
        {"utf16le", {}, Fixture("host_utf16le.txt"), std::nullopt, back + line, settings},
        {"utf16be", {}, Fixture("host_utf16be.txt"), std::nullopt, back + line, settings},
        {"missing", {}, std::nullopt, std::nullopt, Crlf({"lg0", "ly0", "lc1", "lt1"}),
         Settings("50", "50", "0", "0")},
        {"missing_with_last_point", {"/R2"}, std::nullopt, kLastAt7,
         Crlf({"lg0", "ly0", "lc1", "lt1", "7.5 -3 0 0"}), Settings("50", "50", "0", "0")},
    });
}

// The settings file is read in any encoding with any line ends, and always
// written back as four lines of UTF-8 with byte-order mark and CR LF.
TEST_F(E2e, e2e_settings_files)
{
    const std::string host = Host({"hp1 10 20"});
    // The output of /R2 for a given last point: one line from there to the host's fixed point 10
    // 20.
    const auto from = [](std::string_view x, std::string_view y) {
        return kAttributeLines + Crlf({std::string(x) + " " + std::string(y) + " 10 20"});
    };
    // A missing line and an unreadable one differ: without the first two lines the values are 50
    // and 50, but "abc" gives 0. A blank before a number is accepted and one after it is not, so "
    // 120" is 120 and "80 " is 0; "1,5" is 0 as well. Lines after the fourth are dropped when the
    // file is written back. The last case holds 15 digits and both exponent forms, which must come
    // back unchanged.
    RunCases({
        {"absent", {"/R2"}, host, std::nullopt, from("0", "0"), Settings("50", "50", "10", "20")},
        {"empty", {"/R2"}, host, "", from("0", "0"), Settings("50", "50", "10", "20")},
        {"short", {"/R2"}, host, Crlf({"120", "80"}), from("0", "0"), Settings("120", "80", "10", "20")},
        {"long", {"/R2"}, host, Crlf({"120", "80", "7.5", "-3", "999", "999"}), from("7.5", "-3"),
         Settings("120", "80", "10", "20")},
        {"invalid", {"/R2"}, host, Crlf({"abc", "80", "1,5", "x"}), from("0", "0"), Settings("0", "80", "10", "20")},
        {"blanks_around_numbers", {"/R2"}, host, Crlf({" 120", "80 ", " 2.5", "3"}), from("2.5", "3"),
         Settings("120", "0", "10", "20")},
        {"lf_without_final_line_end", {"/R2"}, host, std::string(kBom) + "120\n80\n12.5\n-20", from("12.5", "-20"),
         Settings("120", "80", "10", "20")},
        {"cr_only", {"/R2"}, host, "120\r80\r12.5\r-20\r", from("12.5", "-20"), Settings("120", "80", "10", "20")},
        {"utf16le", {"/R2"}, host, Utf16("120\r\n80\r\n12.5\r\n-20\r\n", false), from("12.5", "-20"),
         Settings("120", "80", "10", "20")},
        {"utf16be", {"/R2"}, host, Utf16("120\r\n80\r\n12.5\r\n-20\r\n", true), from("12.5", "-20"),
         Settings("120", "80", "10", "20")},
        {"fifteen_digits", {"/R2"}, Host({"hp1 0.333333333333333 1E20"}), Settings("50", "50", "1E-5", "-0.0001"),
         kAttributeLines + Crlf({"1E-5 -0.0001 0.333333333333333 1E20"}),
         Settings("50", "50", "0.333333333333333", "1E20")},
    });
}

// A settings file that cannot be written leaves no file behind; an exchange
// file that cannot be read leaves the run with the object's defaults.
TEST_F(E2e, e2e_files_that_are_folders)
{
    const fs::path settingsFolder = FolderWithProgram("settings_folder");
    // A folder under the file's name makes writing fail in the same way on every system, without
    // changing any access rights.
    fs::create_directory(settingsFolder / kSettingsName);
    ASSERT_TRUE(WriteBytes(settingsFolder / kExchangeName, Host({"hp1 10 20", "hp2 110 20"})));
    // Failing to store the settings is not an error of the run: the status is still 0 and the line
    // is still drawn.
    ASSERT_EQ(RunProgram(settingsFolder / kProgramName, {}), 0);
    EXPECT_EQ(ReadBytes(settingsFolder / kExchangeName), kAttributeLines + Crlf({"10 20 110 20"}));
    EXPECT_TRUE(fs::is_directory(settingsFolder / kSettingsName));
    // Program, exchange file and the settings folder; a fourth name would be a temporary file left
    // behind.
    EXPECT_EQ(FolderNames(settingsFolder).size(), 3u);

    const fs::path exchangeFolder = FolderWithProgram("exchange_folder");
    fs::create_directory(exchangeFolder / kExchangeName);
    // With nothing readable both points are 0 0, so there is no line to draw, and the last point
    // is stored as 0 0.
    ASSERT_EQ(RunProgram(exchangeFolder / kProgramName, {}), 0);
    EXPECT_TRUE(fs::is_directory(exchangeFolder / kExchangeName));
    EXPECT_EQ(ReadBytes(exchangeFolder / kSettingsName), Settings("50", "50", "0", "0"));
    EXPECT_EQ(FolderNames(exchangeFolder).size(), 3u);
}

// The program finds its files beside itself, whatever the folder is called
// and wherever it is started from.
TEST_F(E2e, e2e_folder_with_japanese_name_and_full_stop)
{
    // The blanks test the quoting of the path, the Japanese its conversion, and the full stop any
    // code that would take ".2" for a file extension and cut the folder's name there.
    const fs::path dir = FolderWithProgram(fs::path(u8"作図 ツール v1.2"));
    RunIn(dir, {"japanese_folder", {"/R2"}, Host({"hp1 10 20"}), kLastAt7, kAttributeLines + Crlf({"7.5 -3 10 20"}),
                Settings("50", "50", "10", "20")});
}

#ifdef _WIN32
std::wstring QueryString(const std::vector<char>& info, const wchar_t* key)
{
    void* value = nullptr;
    UINT size = 0;
    // A missing key gives an empty string, so the comparison fails with a readable message instead
    // of reading through a null pointer.
    if (!VerQueryValueW(info.data(), key, &value, &size) || size == 0)
        return {};
    // The value lies inside info and ends with a NUL; the copy stays valid after info is gone.
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(e2e, e2e_exe_carries_version_icon_and_manifest)
{
    const std::wstring exe = HostPath(M284_PROGRAM).wstring();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
    // A size of 0 means that the program has no version resource at all.
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    // Set to an address inside info, so it needs no release but must not outlive that buffer.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // The project's version, as four parts with a last part of 0.
    const DWORD versionMS = M284_VERSION_MAJOR << 16 | M284_VERSION_MINOR;
    // Each number packs two 16-bit parts, the earlier one in the high half: version 1.2.3 would be
    // 0x00010002 and 0x00030000.
    const DWORD versionLS = M284_VERSION_PATCH << 16;
    const std::wstring versionText = std::to_wstring(M284_VERSION_MAJOR) + L"." + std::to_wstring(M284_VERSION_MINOR) +
                                     L"." + std::to_wstring(M284_VERSION_PATCH) + L".0";
    EXPECT_EQ(fixed->dwFileVersionMS, versionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLS);

    DWORD* translation = nullptr;
    UINT translationSize = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationSize));
    // Four bytes are exactly one pair of language and code page, so the program has a single set
    // of strings.
    ASSERT_EQ(translationSize, 4u);
    // The low half is the language, 0x0411 for Japanese, and the high half the code page, 0x04B0
    // for Unicode. The string keys below write the same pair with the language first, as 041104B0.
    EXPECT_EQ(*translation, 0x04B00411u);

    EXPECT_EQ(QueryString(info, L"\\StringFileInfo\\041104B0\\FileDescription"), L"線分の作図を行います");
    EXPECT_EQ(QueryString(info, L"\\StringFileInfo\\041104B0\\FileVersion"), versionText);
    EXPECT_EQ(QueryString(info, L"\\StringFileInfo\\041104B0\\ProductName"), L"m284");

    // Loaded as data only, so none of the program's code runs while its resources are read.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(100), MAKEINTRESOURCEW(14)), nullptr); // RT_GROUP_ICON
    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));     // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    // The resource has no closing NUL, so its length is given. The text is copied because the
    // bytes belong to the module and are gone once it is freed.
    const std::string text(bytes, SizeofResource(module, manifest));
    FreeLibrary(module);
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    EXPECT_NE(text.find(">false</dpiAware>"), std::string::npos);
}
#endif

} // namespace
