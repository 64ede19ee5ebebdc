// The files of the built program's runs, as the tests that start it see
// them: the names in its folder, paths of the build machine, lines and the
// settings file as bytes, and a fresh folder for each test with copies of the
// program in it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testutil {

#ifdef _WIN32
inline constexpr std::string_view kProgramName = "m284.exe";
#else
inline constexpr std::string_view kProgramName = "m284";
#endif
inline constexpr std::string_view kExchangeName = "JWC_TEMP.TXT";
inline constexpr std::string_view kSettingsName = "m284.dat";
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A path of the build machine. Under Wine the host's file system is drive Z:.
inline std::filesystem::path HostPath(std::string_view p)
{
    std::u8string s(p.begin(), p.end());
#ifdef _WIN32
    if (!s.empty() && s.front() == u8'/')
        s = u8"Z:" + s;
#endif
    return std::filesystem::path(s);
}

// Lines joined as the host and the program write them: CR LF after each.
inline std::string Crlf(std::initializer_list<std::string_view> lines)
{
    std::string out;
    for (std::string_view l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// A settings file as the program writes it.
inline std::string Settings(std::string_view left, std::string_view top, std::string_view x, std::string_view y)
{
    return std::string(kBom) + Crlf({left, top, x, y});
}

// The names in a folder, sorted, as UTF-8.
inline std::vector<std::string> FolderNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir)) {
        const std::u8string n = e.path().filename().u8string();
        names.emplace_back(n.begin(), n.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef M284_PROGRAM
// A fresh folder for each test, under the system's temporary folder, removed
// afterwards with whatever permissions the test took away given back first;
// its case folders each hold a copy of the program.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
        const auto pid = static_cast<unsigned long>(::_getpid());
#else
        const auto pid = static_cast<unsigned long>(::getpid());
#endif
        root_ = std::filesystem::temp_directory_path()
            / ("m284-" + std::string(info->test_suite_name()) + "-" + std::to_string(pid) + "-" + info->name());
        Clean();
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { Clean(); }

    // The case folder root / name with a copy of the program in it.
    std::filesystem::path FolderWithProgram(const std::filesystem::path& name) const
    {
        const std::filesystem::path dir = root_ / name;
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(HostPath(M284_PROGRAM), dir / kProgramName);
        return dir;
    }

    std::filesystem::path root_;

private:
    void Clean() const
    {
        std::error_code ec;
        if (!std::filesystem::exists(root_, ec))
            return;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
};
#endif

} // namespace testutil
