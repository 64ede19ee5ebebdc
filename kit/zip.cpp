// jww-zip: the files under a folder written into a zip that depends on
// nothing but their names, bytes and the given time, so that the same
// sources give the same zip on every machine: entries sorted by name, each
// stored as it is and dated STAMP, mode 644 (755 for what is executable), no
// extra fields.
//
//   jww-zip ZIP FOLDER [STAMP]
//
// STAMP is in seconds since 1970, UTC; without it SOURCE_DATE_EPOCH, else
// the first time a zip can hold (1980-01-01).
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "JwwTool.h"
#include "Console.h"
#include "KitMessages.h"

namespace fs = std::filesystem;
namespace m = kit::messages;
using kit::Text;

namespace {

constexpr int64_t kFirstZipTime = 315532800; // 1980-01-01, where a zip's dates begin

struct TEntry {
    std::string name; // UTF-8, with "/" between folders
    fs::path path;
    bool executable = false;
};

uint32_t Crc32(std::string_view bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFU;
    for (const char ch : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFFU);
    out += static_cast<char>((v >> 8) & 0xFFU);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFFU);
    Put16(out, v >> 16);
}

// The stamp as the zip's MS-DOS date and time, in two-second steps.
std::pair<uint32_t, uint32_t> DosDateTime(int64_t stamp)
{
    using namespace std::chrono;
    const sys_seconds t{seconds{std::max(stamp, kFirstZipTime)}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    const auto y = static_cast<uint32_t>(std::min(static_cast<int>(ymd.year()) - 1980, 127));
    const uint32_t date = (y << 9) | (static_cast<unsigned>(ymd.month()) << 5) | static_cast<unsigned>(ymd.day());
    const auto time = static_cast<uint32_t>((hms.hours().count() << 11) | (hms.minutes().count() << 5)
                                            | (hms.seconds().count() / 2));
    return {date, time};
}

bool ParseStamp(std::string_view s, int64_t& stamp)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), stamp);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size() && stamp >= 0;
}

bool IsExecutable(const fs::path& p)
{
    std::error_code ec;
    const fs::perms perms = fs::status(p, ec).permissions();
    const std::string ext = p.extension().string();
    return (perms & fs::perms::owner_exec) != fs::perms::none || ext == ".exe" || ext == ".EXE";
}

int Fail(const std::string& what)
{
    kit::Put(stderr, Text(m::kZipFailed, {what}) + "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<fs::path> args = ToolArguments(argc, argv);
    if (args.size() < 2 || args.size() > 3) {
        kit::Put(stderr, Text(m::kZipUsage));
        return 2;
    }
    int64_t stamp = kFirstZipTime;
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const std::string given = args.size() == 3 ? ArgumentText(args[2]) : (epoch != nullptr ? epoch : "");
    if (!given.empty() && !ParseStamp(given, stamp)) {
        kit::Put(stderr, Text(m::kZipBadStamp, {given}) + "\n");
        return 2;
    }
    const fs::path& zip = args[0];
    const fs::path& folder = args[1];

    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Fail(Text(m::kZipNoFolder, {ArgumentText(folder)}));
    std::vector<TEntry> entries;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::u8string name = it->path().lexically_relative(folder).generic_u8string();
        entries.push_back({std::string(name.begin(), name.end()), it->path(), IsExecutable(it->path())});
    }
    if (ec)
        return Fail(Text(m::kZipCannotList, {ArgumentText(folder), ec.message()}));
    // Beyond these a zip needs its 64-bit records, which none of ours does.
    if (entries.size() > 0xFFFFU)
        return Fail(Text(m::kZipTooManyFiles));
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.name < b.name; });

    const auto [date, time] = DosDateTime(stamp);
    std::string out;
    std::string central;
    for (const TEntry& e : entries) {
        std::ifstream in(e.path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && !in)
            return Fail(Text(m::kCannotRead, {ArgumentText(e.path)}));
        if (bytes.size() >= 0xFFFFFFFFU || out.size() + bytes.size() >= 0xFFFFFFFFU)
            return Fail(Text(m::kZipTooLarge));
        const uint32_t crc = Crc32(bytes);
        const auto size = static_cast<uint32_t>(bytes.size());
        const auto offset = static_cast<uint32_t>(out.size());
        // A name beyond ASCII is marked as UTF-8, as it is.
        const bool utf8 = std::any_of(e.name.begin(), e.name.end(), [](char ch) { return (ch & 0x80) != 0; });
        const uint32_t flags = utf8 ? 0x0800U : 0U;
        const auto nameSize = static_cast<uint32_t>(e.name.size());

        Put32(out, 0x04034B50U);
        Put16(out, 10); // version needed: stored
        Put16(out, flags);
        Put16(out, 0); // stored
        Put16(out, time);
        Put16(out, date);
        Put32(out, crc);
        Put32(out, size);
        Put32(out, size);
        Put16(out, nameSize);
        Put16(out, 0);
        out += e.name;
        out += bytes;

        Put32(central, 0x02014B50U);
        Put16(central, (3U << 8) | 20U); // made on Unix, so the modes below count
        Put16(central, 10);
        Put16(central, flags);
        Put16(central, 0);
        Put16(central, time);
        Put16(central, date);
        Put32(central, crc);
        Put32(central, size);
        Put32(central, size);
        Put16(central, nameSize);
        Put16(central, 0); // extra
        Put16(central, 0); // comment
        Put16(central, 0); // disk
        Put16(central, 0); // internal attributes
        Put32(central, (0100000U | (e.executable ? 0755U : 0644U)) << 16);
        Put32(central, offset);
        central += e.name;
    }
    if (out.size() + central.size() >= 0xFFFFFFFFU)
        return Fail(Text(m::kZipTooLarge));
    const auto centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054B50U);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);

    // Written beside and then renamed, so that a zip is whole or not there.
    fs::path partial = zip;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        file.close();
        if (!file) {
            fs::remove(partial, ec);
            return Fail(Text(m::kCannotWrite, {ArgumentText(zip)}));
        }
    }
    fs::rename(partial, zip, ec);
    if (ec) {
        fs::remove(partial, ec);
        return Fail(Text(m::kCannotWrite, {ArgumentText(zip)}));
    }
    kit::Put(stdout, Text(m::kZipMade, {ArgumentText(zip)}));
    return 0;
}
