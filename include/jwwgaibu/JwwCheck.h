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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "JwwMessages.h"

// The encoding the file was found in.
enum class TJwwCheckEncoding {
    CodePage932, // no byte-order mark: the host's ANSI code page
    Utf8Bom,     // UTF-8 after the byte-order mark EF BB BF
    Utf16,       // a UTF-16 byte-order mark: not what a tool writes back
    Utf32,       // a UTF-32 byte-order mark: neither
};

// One fault: the line it is on (1 for the first; 0 for the file as a whole)
// and what is wrong, in the language the check was asked for (English
// unless a TJwwLanguage says otherwise).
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
// write with arguments in range passes; so does the single line "hq". Lines
// end where the library's reader ends them: at CR LF, LF or a lone CR; any
// end but CR LF is a fault of its line.
// The faults are worded in language.
TJwwCheckResult CheckCommandBytes(std::string_view bytes, TJwwLanguage language = TJwwLanguage::English);

// Checks the file at path; read false, and one fault at line 0, when it
// cannot be read.
TJwwCheckResult CheckCommandFile(const std::filesystem::path& path,
                                 TJwwLanguage language = TJwwLanguage::English);

// The summary in one line: "6 commands: 1 line, 1 circle; 5 attribute lines
// (lg2 ly3 lc5 lt1 lw3); 2 shapes" (the first 16 distinct attribute lines,
// then how many more), or "hq: accepted, nothing to draw". Control
// characters show escaped ("\x00"). In Japanese, the same in its words.
std::string CheckSummary(const TJwwCheckResult& r, TJwwLanguage language = TJwwLanguage::English);

// ---- The check in bounded memory ------------------------------------------------

// What the streaming check keeps of a file: the counts of TJwwCheckResult,
// the first few distinct attribute lines and how many more, and the number
// of faults (each went to the caller as it was found).
struct TJwwCheckSummary {
    bool read = false;
    TJwwCheckEncoding encoding = TJwwCheckEncoding::CodePage932;
    size_t lines = 0;
    bool hq = false;
    std::array<size_t, kJwwCommandKinds> kinds{};
    // The first distinct attribute lines (at most kJwwSummaryAttributes).
    std::vector<std::string> attributes;
    // How many distinct attribute lines there are in all; counted exactly up
    // to kJwwDistinctAttributesCounted, beyond which there are at least so many.
    size_t distinctAttributes = 0;
    size_t faults = 0;

    bool WellFormed() const { return read && faults == 0; }
    size_t Shapes() const;
};
inline constexpr size_t kJwwSummaryAttributes = 16;
inline constexpr size_t kJwwDistinctAttributesCounted = 65536;

// Each fault as it is found: in line order, but for one that names the line
// a construct began on (a polyline with no end), which comes when the
// construct is seen to be open.
using TJwwCheckFaultSink = std::function<void(const TJwwCheckFault&)>;
// Each line as the host decodes it, as UTF-8 (a line longer than the check
// holds, its head).
using TJwwCheckLineSink = std::function<void(size_t line, std::string_view utf8)>;

// The check of a command file fed a piece at a time, in memory bounded
// whatever the file: a line is held to its first kJwwCheckLineHeld bytes
// (a longer command line is a fault; a text or a comment may be that long).
class TJwwCommandCheck {
public:
    explicit TJwwCommandCheck(TJwwCheckFaultSink onFault, TJwwCheckLineSink onLine = {},
                              TJwwLanguage language = TJwwLanguage::English);
    ~TJwwCommandCheck();
    TJwwCommandCheck(const TJwwCommandCheck&) = delete;
    TJwwCommandCheck& operator=(const TJwwCommandCheck&) = delete;

    // The next bytes of the file.
    void Feed(std::string_view bytes);
    // After the last piece: what is left open is a fault.
    TJwwCheckSummary Finish();

    // The walk itself, which the whole check shares.
    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};
inline constexpr size_t kJwwCheckLineHeld = size_t{1} << 20;

// Checks the file at path with TJwwCommandCheck, read a piece at a time:
// read false, and one fault at line 0, when it cannot be read.
TJwwCheckSummary CheckCommandStream(const std::filesystem::path& path, const TJwwCheckFaultSink& onFault,
                                    const TJwwCheckLineSink& onLine = {},
                                    TJwwLanguage language = TJwwLanguage::English);

// The summary of a streaming check, in the words of CheckSummary.
std::string CheckSummary(const TJwwCheckSummary& s, TJwwLanguage language = TJwwLanguage::English);

// Text of a file as a message shows it: control characters and NUL escaped
// ("\x0D"), cut to about 80 characters with how many bytes were left out.
std::string JwwShownText(std::string_view utf8);
