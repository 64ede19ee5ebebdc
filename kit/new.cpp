// jww-new: a starter project for an external tool, so that an author begins
// from a tool that builds, runs its test and makes its zip, and changes it.
//
//   jww-new NAME
//
// Makes the folder NAME (its last part names the tool: letters, digits, "-"
// and "_", from a letter) with the files of kit/starter and the fixture
// tests/JWC_TEMP.TXT, written as the host writes it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "JwwGaibu.h"
#include "JwwHostFile.h"
#include "JwwTool.h"
#include "Console.h"
#include "KitMessages.h"

namespace fs = std::filesystem;
namespace m = kit::messages;
using kit::Text;

namespace {

struct TStarterFile {
    const char* name;
    std::string_view text;
    std::string_view japanese; // the same with its comments in Japanese, or empty

    std::string_view For(TJwwLanguage language) const
    {
        return language == TJwwLanguage::Japanese && !japanese.empty() ? japanese : text;
    }
};

// The files of kit/starter, embedded at build time.
#include "StarterFiles.inc"

// A name CMake takes for a project and a target and that every system takes
// for a file.
bool IsToolName(std::u16string_view name)
{
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (name.empty() || name.size() > 64 || !letter(name[0]))
        return false;
    for (const char16_t c : name)
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_')
            return false;
    return true;
}

std::string Substituted(std::string_view text, const std::string& name)
{
    std::string out(text);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"@NAME@", name},
                                     std::pair<std::string, std::string>{"@VERSION@", M284_LIBRARY_VERSION}}) {
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    }
    return out;
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

// The fixture: three indicated points and current attributes other than the
// defaults, so that the test sees them sent back.
bool WriteFixture(const fs::path& path)
{
    TJGdata d;
    d.IPoints.assign(100, TJwwIndPoint{});
    d.IPoints[1] = {true, 0.0, 0.0, 0};
    d.IPoints[2] = {true, 100.0, 0.0, 0};
    d.IPoints[3] = {true, 100.0, 50.0, 0};
    d.IPointN = 3;
    d.CurLGrp = 1;
    d.CurLay = 2;
    d.CurCol = 5;
    d.CurLtp = 1;
    return WriteHostFile(d, path, TJwwHostEncoding::CodePage932);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<fs::path> args = ToolArguments(argc, argv);
    if (args.size() != 1 || IsOption(args[0], "--help") || IsOption(args[0], "-h")) {
        kit::Put(args.size() == 1 ? stdout : stderr, Text(m::kNewUsage));
        return args.size() == 1 ? 0 : 2;
    }
    const fs::path folder = args[0];
    const std::u16string tool = PathToText(folder.filename().empty() ? folder.parent_path().filename()
                                                                      : folder.filename());
    if (!IsToolName(tool)) {
        kit::Put(stderr, Text(m::kNewBadName, {ArgumentText(folder)}) + "\n");
        return 2;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec))) {
        kit::Put(stderr, Text(m::kNewThere, {ArgumentText(folder)}) + "\n");
        return 1;
    }
    const std::string name = TextToUtf8(tool);
    bool ok = fs::create_directories(folder / "tests", ec);
    for (const TStarterFile& f : kStarterFiles)
        ok = ok && WriteFile(folder / f.name, Substituted(f.For(kit::Language()), name));
    ok = ok && WriteFixture(folder / "tests" / "JWC_TEMP.TXT");
    if (!ok) {
        // No half project: the folder was not there before.
        fs::remove_all(folder, ec);
        kit::Put(stderr, Text(m::kNewCannotWrite, {ArgumentText(folder)}) + "\n");
        return 1;
    }
    kit::Put(stdout, Text(m::kNewMade, {ArgumentText(folder)}));
    return 0;
}
