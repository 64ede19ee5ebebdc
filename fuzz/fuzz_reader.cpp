// Fuzzes the reader of the exchange file on arbitrary bytes, through the
// file as the program reads it; the read without entities must fill every
// other field as the whole read does. Afterwards the entity lists must hold
// their invariants (EntN is the sum of the counts, every EntNo entry names an
// element), every stored entity is re-emitted with S_EntAll and S_EntAllp,
// and the buffer is saved and read back line for line. The read, the
// re-emission and the write-back on threads, in chunks forced small, must
// give what one thread gives, with and behind each byte-order mark.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "EntityFields.h"
#include "FuzzCheck.h"
#include "Invariants.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "ReadFields.h"
#include "support/TextLines.h"
#include "TestPeer.h"

using fuzzcheck::Require;

namespace {

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool EscapeHeld() { return true; }


// Override values for the re-emission: the keep values, the edges of the
// ranges and the extremes of the type.
constexpr std::array<int32_t, 16> kOverrides = {
    -1, 0, 1, 2, 9, 10, 15, 16, -2, 255, 256, 0xFFFFFF,
    std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 100, 1000};

// The eight override parameters, picked by the input's last bytes.
std::array<int32_t, 8> PickOverrides(std::string_view bytes)
{
    std::array<int32_t, 8> a{};
    for (size_t k = 0; k < a.size(); ++k) {
        const size_t at = bytes.size() > k ? bytes.size() - 1 - k : 0;
        const auto b = bytes.empty() ? 0u : static_cast<unsigned char>(bytes[at]);
        a[k] = kOverrides[b % kOverrides.size()];
    }
    return a;
}

void CheckBuffer(const TJGdata& d)
{
    Require(d.t_MemN >= 0 && static_cast<size_t>(d.t_MemN) <= d.t_Mem.size(), "t_MemN fits t_Mem");
    for (int32_t i = 0; i < d.t_MemN; ++i) {
        const std::u16string line = d.CommandLine(i);
        // A line end inside a command would split it in two for the host.
        Require(line.find_first_of(u"\r\n") == std::u16string::npos, "no line end inside a command");
    }
}

// Writes bytes to path; the fuzz target's own temporary file.
void WriteFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "temporary file");
    Require(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "temporary file written");
    std::fclose(f);
}

// Every field a read leaves, the working state included.
std::string Everything(TJGdata& d)
{
    std::string s;
    for (const auto& [name, value] : testutil::NonEntityFields(d))
        s += name + "=" + value + "\n";
    return s + testutil::EntityFields(d);
}

// Reads fn on one thread and on three, in pieces of a few bytes and
// re-emissions of a few entities a chunk (sizes from the input): every field
// alike, then every re-emission's buffer and the saved file byte for byte.
void CompareThreaded(const std::u16string& fn, const std::string& path, std::string_view input)
{
    const auto pick = [&](size_t k, int32_t most) {
        return 1 + (input.size() > k ? static_cast<unsigned char>(input[k]) % most : 0);
    };
    TJGdata one, many;
    one.SetThreadCount(1);
    many.SetThreadCount(3);
    TJGdataTestPeer::SplitSmall(many, pick(1, 24));
    TJGdataTestPeer::Split(many).reemitChunk = pick(2, 5);
    TJGdataTestPeer::Split(many).saveChunk = pick(3, 5);
    Require(one.OpenTempFile(fn) && many.OpenTempFile(fn), "a readable file is read on threads");
    Require(Everything(one) == Everything(many), "the read on threads fills every field as one thread");
    const std::array<int32_t, 8> a = PickOverrides(input);
    const bool escape = !input.empty() && (input[0] & 0x0F) == 0x0F;
    for (TJGdata* d : {&one, &many}) {
        d->S_Init();
        d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        if (escape)
            SetEscKeySource(EscapeHeld);
        d->S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        SetEscKeySource(nullptr);
    }
    Require(one.t_MemN == many.t_MemN && one.t_Mem.Text() == many.t_Mem.Text() &&
                std::equal(one.t_Mem.Ends().begin(), one.t_Mem.Ends().end(), many.t_Mem.Ends().begin(),
                           many.t_Mem.Ends().end()),
            "the re-emission on threads writes the bytes of one thread");
    std::string saved[2];
    for (int k = 0; k < 2; ++k) {
        Require((k == 0 ? one : many).SaveTempFile(fn), "the buffer is saved");
        std::FILE* f = std::fopen(path.c_str(), "rb");
        Require(f != nullptr, "the saved file opens");
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            saved[k].append(buf, n);
        std::fclose(f);
    }
    Require(saved[0] == saved[1], "the write-back on threads writes the bytes of one thread");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const std::string path = (dir / ("m284-fuzz-reader-" + std::to_string(::getpid()) + ".txt")).string();
    const std::u16string fn = Widen(path);
    // The threaded routes against the single one, the bytes read as they
    // are (code page 932 without a mark) and behind each byte-order mark.
    for (const std::string_view mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        WriteFile(path, std::string(mark) + std::string(bytes));
        CompareThreaded(fn, path, bytes);
    }
    WriteFile(path, bytes);

    TJGdata d;
    Require(d.OpenTempFile(fn), "a readable file is read");
    {
        // The read without entities fills every other field alike.
        TJGdata part;
        Require(part.OpenTempFile(fn, TJwwReadParts::NoEntities), "a readable file is read without entities");
        const std::string difference = testutil::FirstDifference(testutil::NonEntityFields(part), testutil::NonEntityFields(d));
        if (!difference.empty())
            std::fprintf(stderr, "%s\n", difference.c_str());
        Require(difference.empty() && testutil::EntitiesIn(part).empty(), "the read without entities agrees");
    }
    const std::string fault = testutil::EntityInvariantFault(d);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        Require(false, "entity lists after reading");
    }
    Require(d.IPoints.size() == 100, "100 indicated points");
    Require(d.LGrpStat.size() == 16 && d.LGrpName.size() == 16, "16 layer groups");
    Require(d.LayStat.size() == 256 && d.LayName.size() == 256, "256 layers");

    // Every entity out, once as stored and once with overrides; one input in
    // sixteen holds the Escape key down.
    const std::array<int32_t, 8> a = PickOverrides(bytes);
    const bool escape = size > 0 && (data[0] & 0x0F) == 0x0F;
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    if (escape)
        SetEscKeySource(EscapeHeld);
    d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    SetEscKeySource(nullptr);
    Require(testutil::EntityInvariantFault(d).empty(), "re-emission leaves the lists alone");
    CheckBuffer(d);

    Require(d.SaveTempFile(fn), "the buffer is saved");
    std::vector<std::u16string> lines;
    jwwgaibu::TextEncoding enc = jwwgaibu::TextEncoding::Ansi;
    Require(jwwgaibu::LoadTextLines(fn, lines, enc), "the saved file reads back");
    std::remove(path.c_str());
    Require((enc == jwwgaibu::TextEncoding::Utf8) == d.MojiCode, "saved in the encoding it was read in");
    if (d.t_MemN == 0) {
        Require(lines == std::vector<std::u16string>{u"hq"}, "an empty buffer saves as hq");
    } else {
        Require(lines.size() == static_cast<size_t>(d.t_MemN), "one line per command");
        if (d.MojiCode) {
            // UTF-8 holds every character the reader keeps.
            for (size_t i = 0; i < lines.size(); ++i)
                Require(lines[i] == d.t_Mem[i], "UTF-8 write-back keeps every command");
        }
    }
    return 0;
}
