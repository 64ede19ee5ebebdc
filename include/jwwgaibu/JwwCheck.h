// The command file as the host reads it: every line of what a tool wrote back
// into JWC_TEMP.TXT held against the lines the library's commands write (the
// key, the count and kind of its numbers, what must follow it, the ranges of
// the attribute values), and the file against the encodings and line ends
// the host takes. A fault names its line; nothing here throws for bad input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The encoding the file was found in.
enum class TJwwCheckEncoding {
    CodePage932, // no byte-order mark: the host's ANSI code page
    Utf8Bom,     // UTF-8 after the byte-order mark EF BB BF
    Utf16,       // a UTF-16 byte-order mark: not what a tool writes back
};

// One fault: the line it is on (1 for the first; 0 for the file as a whole)
// and what is wrong, in English.
struct TJwwCheckFault {
    size_t line = 0;
    std::string what;
};

// The kinds of command line the summary counts.
enum class TJwwCommandKind {
    Line,       // a segment line outside any polyline
    Polyline,   // a "pl" ... "#" block (its segments are not counted as lines)
    Circle,
    Arc,
    Text,
    Dimension,
    Point,
    Mark,
    Solid,      // "sl" with two, three or four corners
    RoundSolid, // "sc", "se", "so", "sg"
    Attribute,  // "lg", "ly", "lc", "lt", "lw", "cn", "cc", "pn", a font, a mark "z1" ...
    Comment,    // "h#"
    Frame,      // "hn", "bz"
};
inline constexpr size_t kJwwCommandKinds = 13;

// What a check found.
struct TJwwCheckResult {
    // The file could be read at all (false: missing, a folder, no access).
    bool read = false;
    TJwwCheckEncoding encoding = TJwwCheckEncoding::CodePage932;
    // Lines of the file, text lines included.
    size_t lines = 0;
    // The file is the single line "hq": accepted, nothing to draw.
    bool hq = false;
    // Commands by TJwwCommandKind (a text's or a polyline's lines count once).
    std::array<size_t, kJwwCommandKinds> kinds{};
    // Every distinct attribute line, in the order first written ("lg2", "lc5").
    std::vector<std::string> attributes;
    // Every line as UTF-8, as the host decodes it.
    std::vector<std::string> text;
    // The faults, in line order.
    std::vector<TJwwCheckFault> faults;

    bool WellFormed() const { return read && faults.empty(); }
    // Shapes among the commands: everything but attributes, comments and frame lines.
    size_t Shapes() const;
};

// The name of a kind in the summary ("line", "polyline" ...; plural when n != 1).
const char* CommandKindName(TJwwCommandKind k, size_t n);

// Checks the bytes of a command file. Every line the library's commands
// write passes; so does the single line "hq".
TJwwCheckResult CheckCommandBytes(std::string_view bytes);

// Checks the file at path; read false, and one fault at line 0, when it
// cannot be read.
TJwwCheckResult CheckCommandFile(const std::filesystem::path& path);

// The summary in one line: "6 commands: 1 line, 1 circle; 5 attribute lines
// (lg2 ly3 lc5 lt1 lw3); 2 shapes" (the first 16 distinct attribute lines,
// then how many more), or "hq: accepted, nothing to draw".
std::string CheckSummary(const TJwwCheckResult& r);
