// jww-run: runs a tool the way the host does and says what came back.
//
//   jww-run [options] TOOL [ARGS...]
//
// The exchange file (--file, or one built from --points, --select,
// --current) goes as JWC_TEMP.TXT into a scratch folder beside a copy of
// the tool; the tool starts from another folder, with a time limit. When it
// ends, whatever it started is stopped too; then how it ended and what it
// left are named: not accepted, hq, no file, or a command file, which is
// checked line by line in bounded memory. See Usage for the options and the
// exit statuses.
#include <cctype>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "JwwCheck.h"
#include "JwwGaibu.h"
#include "HostOptions.h"
#include "JwwHostFile.h"
#include "Console.h"
#include "KitMessages.h"
#include "KitReport.h"
#include "Spawn.h"
#include "ToolCommand.h"

namespace fs = std::filesystem;

namespace {

// The exit statuses, one per outcome.
enum TStatus : int {
    kWellFormed = 0,  // a well-formed command file, or hq, in time
    kRunFailed = 1,   // jww-run could not do the run (options, files, the tool would not start)
    kNotAccepted = 2, // the file is as the host wrote it
    kNoFile = 3,      // no exchange file left
    kMalformed = 4,   // a command file with lines the host cannot read
    kTimedOut = 5,    // stopped when its time ran out
    kCrashed = 6,     // ended by a signal or an exception
    kToolFailed = 7,  // a status other than 0 that is no exception code
};

namespace m = kit::messages;
using kit::Text;

struct TOptions {
    fs::path file;
    std::string points;
    fs::path select;
    std::string current;
    bool utf8 = false;
    std::vector<fs::path> with;
    fs::path interpreter;
    bool stdoutCommands = false;
    double timeout = 60;
    std::string timeoutText = "60"; // as given
    fs::path keep;
    fs::path svg;
    bool print = false;
    fs::path tool;
    std::vector<fs::path> args;
};

void Say(const std::string& s)
{
    kit::Put(stdout, "jww-run: " + s + "\n");
    std::fflush(stdout);
}

int Fail(const std::string& s)
{
    kit::Put(stderr, "jww-run: " + s + "\n");
    return kRunFailed;
}

// The first bytes of a file, at most n.
std::string ReadHead(const fs::path& p, size_t n)
{
    std::ifstream in(p, std::ios::binary);
    std::string out(n, '\0');
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return out;
}

// The two files hold the same bytes, read a piece at a time.
bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::string p(65536, '\0'), q(65536, '\0');
    while (x && y) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || p.compare(0, static_cast<size_t>(x.gcount()), q, 0, static_cast<size_t>(y.gcount())) != 0)
            return false;
    }
    return !x.bad() && !y.bad();
}

// jww-preview beside jww-run (installed), beside it in the build tree, or in PATH.
fs::path FindPreview()
{
#ifdef _WIN32
    const char* name = "jww-preview.exe";
#else
    const char* name = "jww-preview";
#endif
    const fs::path here = ExeFolder();
    std::error_code ec;
    for (const fs::path& p : {here / name, here.parent_path() / "preview" / name})
        if (fs::is_regular_file(p, ec))
            return p;
    return kit::FindInPath(name);
}

std::string Describe(const TJGdata& d, const TOptions& o)
{
    const std::string points = Text(m::kPoints, {std::to_string(d.IPointN)});
    const std::string entities = Text(m::kEntities, {std::to_string(d.EntN)});
    return o.current.empty() ? Text(m::kDescribed, {points, entities})
                             : Text(m::kDescribedCurrent, {points, entities, o.current});
}

std::string Seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return Text(m::kSeconds, {text});
}

// The printed lines of a file, each after a bar: its first and last few
// KiB, and how much was left out between. Wine's processes say so when the
// virtual display closes under them: noise, left out.
// Wine's own lines on standard error, not the tool's: its first start in a
// prefix ("wine: created the configuration directory ...") and its debug
// channels ("0024:err:module:...", "0024:fixme:...").
bool WineOwnLine(std::string_view line)
{
    if (line.starts_with("wine: ") || line.starts_with("wineserver: "))
        return true;
    if (line.size() < 6 || line[4] != ':' || !std::all_of(line.begin(), line.begin() + 4, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    const std::string_view rest = line.substr(5);
    return rest.starts_with("err:") || rest.starts_with("fixme:") || rest.starts_with("warn:")
        || rest.starts_with("trace:");
}

// What a file of the tool's output holds, its first and last few KiB, under
// title; with wineApart, Wine's own lines under a heading of their own.
void Show(const std::string& title, const fs::path& p, bool wineApart = false)
{
    constexpr uintmax_t kEnd = 4096;
    std::error_code ec;
    const uintmax_t size = fs::file_size(p, ec);
    if (ec || size == 0)
        return;
    std::ifstream in(p, std::ios::binary);
    const auto piece = [&](uintmax_t from, uintmax_t n) {
        std::string b(static_cast<size_t>(n), '\0');
        in.seekg(static_cast<std::streamoff>(from));
        in.read(b.data(), static_cast<std::streamsize>(n));
        b.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return b;
    };
    const bool cut = size > 2 * kEnd;
    std::vector<std::string> head = kit::Words(piece(0, cut ? kEnd : size), '\n');
    std::vector<std::string> tail = cut ? kit::Words(piece(size - kEnd, kEnd), '\n') : std::vector<std::string>();
    const auto clean = [](std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (std::string& line : lines) {
            if (line.ends_with('\r'))
                line.pop_back();
            if (!(line.starts_with("X connection to ") && line.find(" broken") != std::string::npos))
                kept.push_back(line);
        }
        lines = std::move(kept);
    };
    clean(head);
    clean(tail);
    std::vector<std::string> wine;
    if (wineApart) {
        for (std::vector<std::string>* part : {&head, &tail}) {
            std::vector<std::string> tool;
            for (std::string& line : *part)
                (WineOwnLine(line) ? wine : tool).push_back(std::move(line));
            *part = std::move(tool);
        }
    }
    const auto print = [](const std::string& line) { kit::Put(stdout, "| " + line + "\n"); };
    if (!head.empty() || !tail.empty()) {
        Say(title);
        for (const std::string& line : head)
            print(line);
        if (cut) {
            kit::Put(stdout, Text(m::kBytesLeftOut, {std::to_string(size - 2 * kEnd)}) + "\n");
            for (const std::string& line : tail)
                print(line);
        }
    }
    if (!wine.empty()) {
        Say(Text(m::kWinePrinted));
        for (const std::string& line : wine)
            print(line);
    }
}

// The exit status when a step ends the run; none when the run goes on.
using TEnd = std::optional<int>;

// Where the run happens: the scratch folder, the tool's folder in it (with
// JWC_TEMP.TXT) and the current folder the tool starts from. Cleaning up
// removes the scratch folder when it goes, unless it is kept.
class TScratch {
public:
    TScratch() = default;
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    ~TScratch() { Remove(); }

    void Take(const fs::path& folder, bool remove)
    {
        dir = folder;
        toolDir = folder / "tool";
        startDir = folder / "current";
        exchange = toolDir / "JWC_TEMP.TXT";
        host = folder / "host.txt";
        remove_ = remove;
    }

    void Remove()
    {
        std::error_code ec;
        if (remove_)
            fs::remove_all(dir, ec);
        remove_ = false;
    }

    fs::path dir;
    fs::path toolDir;
    fs::path startDir;
    fs::path exchange;
    fs::path host;

private:
    bool remove_ = false;
};

// The tool's run: where what it printed went, and how it ended.
struct TToolRun {
    fs::path out;
    fs::path err;
    fs::path exitCodeFile;
    kit::TSpawnResult result;
};

// The interpreter's command with its program made whole when it is a path
// relative to the current folder ("venv/bin/python -u"): the tool starts
// from another folder, where that path would name nothing. A bare name is
// left to PATH.
fs::path WholeInterpreter(const fs::path& interpreter)
{
    const auto& text = interpreter.native();
    const size_t end = std::min(text.find(fs::path::value_type(' ')), text.size());
    const fs::path program(text.substr(0, end));
    std::error_code ec;
    if (program.is_absolute() || !program.has_parent_path() || !fs::is_regular_file(program, ec))
        return interpreter;
    fs::path whole = fs::absolute(program, ec);
    if (ec)
        return interpreter;
    whole += text.substr(end);
    return whole;
}

// The options, checked against each other, and the tool, which must exist.
TEnd ReadOptions(const std::vector<fs::path>& args, TOptions& o)
{
    const fs::path dashes("--");
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const fs::path& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == dashes) {
            ++i;
            break;
        } else if (IsOption(a, "--help") || IsOption(a, "-h")) {
            kit::Put(stdout, Text(m::kRunUsage));
            return 0;
        } else if (IsOption(a, "--file") && hasValue) {
            o.file = args[++i];
        } else if (IsOption(a, "--points") && hasValue) {
            o.points = ArgumentText(args[++i]);
        } else if (IsOption(a, "--select") && hasValue) {
            o.select = args[++i];
        } else if (IsOption(a, "--current") && hasValue) {
            o.current = ArgumentText(args[++i]);
        } else if (IsOption(a, "--utf8")) {
            o.utf8 = true;
        } else if (IsOption(a, "--with") && hasValue) {
            o.with.push_back(args[++i]);
        } else if (IsOption(a, "--interpreter") && hasValue) {
            o.interpreter = args[++i];
        } else if (IsOption(a, "--stdout")) {
            o.stdoutCommands = true;
        } else if (IsOption(a, "--timeout") && hasValue) {
            o.timeoutText = ArgumentText(args[++i]);
            if (!kit::ParseReal(o.timeoutText, o.timeout) || !(o.timeout > 0) || !std::isfinite(o.timeout))
                return Fail(Text(m::kTimeoutValue));
        } else if (IsOption(a, "--keep") && hasValue) {
            o.keep = args[++i];
        } else if (IsOption(a, "--svg") && hasValue) {
            o.svg = args[++i];
        } else if (IsOption(a, "--print")) {
            o.print = true;
        } else if (a.native().starts_with(dashes.native())) {
            kit::Put(stderr, Text(m::kRunUsage));
            return Fail(Text(m::kUnknownOption, {ArgumentText(a)}));
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        kit::Put(stderr, Text(m::kRunUsage));
        return kRunFailed;
    }
    o.tool = args[i++];
    o.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (!o.file.empty() && (!o.points.empty() || !o.select.empty() || !o.current.empty() || o.utf8))
        return Fail(Text(m::kFileExcludes));
    if (o.stdoutCommands && o.interpreter.empty())
        return Fail(Text(m::kStdoutNeedsScript));

    std::error_code ec;
    if (!fs::is_regular_file(o.tool, ec))
        return Fail(Text(m::kNoSuchTool, {ArgumentText(o.tool)}));
    o.interpreter = WholeInterpreter(o.interpreter);
    return std::nullopt;
}

// The scratch folder: a new one in the temporary folder, or --keep's. The
// tool starts elsewhere, so every name it is given is made whole.
TEnd MakeScratch(TOptions& o, TScratch& s)
{
    std::error_code ec;
    fs::path scratch = o.keep;
    if (scratch.empty()) {
        // TMPDIR names it when set; a name of no folder is the user's mistake.
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec || !fs::is_directory(temp, ec)) {
            const char* named = std::getenv("TMPDIR");
            return Fail(named != nullptr ? Text(m::kTempNoFolderNamed, {named}) : Text(m::kTempNoFolder, {""}));
        }
        std::random_device random;
        do
            scratch = temp / ("jww-run-" + std::to_string(random()));
        while (fs::exists(scratch, ec));
    }
    scratch = fs::absolute(scratch, ec);
    if (!o.svg.empty())
        o.svg = fs::absolute(o.svg, ec);
    const fs::path toolDir = scratch / "tool";
    const fs::path startDir = scratch / "current";
    fs::create_directories(toolDir, ec);
    // Empty, so that what the tool writes there shows (a kept folder keeps
    // the tool's own folder, and what a tool left there, from run to run).
    fs::remove_all(startDir, ec);
    fs::create_directories(startDir, ec);
    if (ec)
        return Fail(Text(m::kCannotMakeScratch, {ArgumentText(scratch), ec.message()}));
    s.Take(scratch, o.keep.empty());
    // A JWC_TEMP.TXT a tool of an earlier run left in a kept folder, of whatever kind, goes.
    fs::remove_all(s.exchange, ec);
    return std::nullopt;
}

// The exchange file as the host writes it, --file's or one built from the
// options, beside the tool and kept as host.txt.
TEnd HandOverExchangeFile(const TOptions& o, const TScratch& s)
{
    std::error_code ec;
    if (!o.file.empty()) {
        if (!fs::is_regular_file(o.file, ec) || !fs::copy_file(o.file, s.host, fs::copy_options::overwrite_existing, ec))
            return Fail(Text(m::kCannotRead, {ArgumentText(o.file)}));
        Say(Text(m::kExchangeFile, {ArgumentText(o.file)}));
    } else {
        TJGdata d;
        // The selection of another file comes with its settings, which the
        // texts and widths read from it go by; its points give way to ours.
        if (!o.select.empty() && !d.OpenTempFile(o.select))
            return Fail(Text(m::kCannotReadWhy, {ArgumentText(o.select), FileErrorText(d.LastFileError(), kit::Language())}));
        d.IPoints.assign(d.IPoints.size(), TJwwIndPoint{});
        d.IPointN = 0;
        if (!kit::SetPoints(d, o.points))
            return Fail(Text(m::kPointsValue));
        if (!kit::SetCurrent(d, o.current))
            return Fail(Text(m::kCurrentValue));
        if (!WriteHostFile(d, s.host, o.utf8 ? TJwwHostEncoding::Utf8Bom : TJwwHostEncoding::CodePage932))
            return Fail(Text(m::kCannotWriteExchange));
        Say(Text(m::kExchangeBuilt, {Describe(d, o), Text(o.utf8 ? m::kBuiltUtf8 : m::kBuiltCp932)}));
    }
    if (!fs::copy_file(s.host, s.exchange, fs::copy_options::overwrite_existing, ec))
        return Fail(Text(m::kCannotWrite, {ArgumentText(s.exchange)}));
    return std::nullopt;
}

// A copy of the tool in its folder, with --with's files beside it.
TEnd CopyTool(const TOptions& o, const TScratch& s)
{
    std::error_code ec;
    fs::copy_file(o.tool, s.toolDir / o.tool.filename(), fs::copy_options::overwrite_existing, ec);
    for (const fs::path& w : o.with)
        if (!ec)
            fs::copy_file(w, s.toolDir / w.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail(Text(m::kCannotCopyTool, {ec.message()}));
    return std::nullopt;
}

// Starts the copy from the current folder, as a program, under Wine or by
// its interpreter, and waits for it, and for what it started, to end or for
// its time to run out.
TEnd StartTool(const TOptions& o, const TScratch& s, TToolRun& run)
{
    const fs::path tool = s.toolDir / o.tool.filename();
    kit::TSpawnRequest request;
    request.folder = s.startDir;
    request.out = s.dir / "stdout.txt";
    request.err = s.dir / "stderr.txt";
    request.timeoutSeconds = o.timeout;
    // The copy is to run, whatever the permissions of the original.
    std::error_code ec;
    fs::permissions(tool, fs::perms::owner_exec, fs::perm_options::add, ec);
    const kit::TToolCommand command = kit::ToolCommand(tool, o.args, o.interpreter, s.exchange);
    if (!command.error.empty())
        return Fail(command.error);
    request.argv = command.argv;
    request.env = command.env;
    if (!command.before.empty()) {
        kit::TSpawnRequest before = request;
        before.argv = command.before;
        before.out = s.dir / "before-run.txt";
        before.err = before.out;
        before.timeoutSeconds = 30;
        kit::SpawnAndWait(before);
        fs::remove(before.out, ec);
    }
    std::string shown;
    for (const fs::path& a : o.args)
        shown += " " + ArgumentText(a);
    if (!o.keep.empty())
        Say(Text(m::kScratchKept, {ArgumentText(s.dir)}));
    Say(Text(m::kRunning, {ArgumentText(o.tool.filename()), shown, command.how, ArgumentText(s.startDir)}));
    run.out = request.out;
    run.err = request.err;
    run.exitCodeFile = command.exitCodeFile;
    fs::remove(run.exitCodeFile, ec);
    run.result = kit::SpawnAndWait(request);
    if (!run.result.started)
        return Fail(Text(m::kCannotStart, {ArgumentText(o.tool), run.result.error}));
    // Under Wine through the launcher: the whole exit code, and what it
    // stopped inside Wine.
    if (!run.exitCodeFile.empty() && !run.result.timedOut && run.result.stoppedBy == 0) {
        unsigned long code = 0, left = 0;
        if (std::sscanf(ReadHead(run.exitCodeFile, 64).c_str(), "%lx %lu", &code, &left) == 2) {
            run.result.exitCode = static_cast<uint32_t>(code);
            run.result.leftRunning += left;
        }
    }
    return std::nullopt;
}

// The name of a Windows exception code, or empty when it is none.
std::string ExceptionName(uint32_t code)
{
    switch (code) {
    case 0xC0000005u: return Text(m::kAccessViolation);
    case 0xC00000FDu: return Text(m::kStackOverflow);
    case 0xC000001Du: return Text(m::kIllegalInstruction);
    case 0xC0000094u: return Text(m::kIntegerDivision);
    case 0xC0000095u: return Text(m::kIntegerOverflow);
    case 0xC0000096u: return Text(m::kPrivilegedInstruction);
    case 0xC000008Eu: return Text(m::kFloatDivision);
    case 0xC0000409u: return Text(m::kStackBufferOverrun);
    case 0xC0000374u: return Text(m::kHeapCorruption);
    case 0xC0000135u: return Text(m::kDllNotFound);
    case 0xC0000142u: return Text(m::kDllFailed);
    case 0x80000003u: return Text(m::kBreakpoint);
    case 0xE06D7363u: return Text(m::kCppException);
    default: break;
    }
    // Any other of the error severity is an exception code too.
    return code >= 0xC0000000u ? Text(m::kException) : "";
}

// How the tool ended, in words, when it did not end with status 0; the
// exit status it gives jww-run.
struct THowItEnded {
    int status = kWellFormed;
    std::string words;
};

THowItEnded HowItEnded(const TOptions& o, const kit::TSpawnResult& r)
{
    const std::string after = Seconds(r.seconds);
    if (r.timedOut)
        return {kTimedOut, Text(m::kTimedOut, {after, o.timeoutText})};
    if (r.signalled) {
#ifndef _WIN32
        const char* abbrev = sigabbrev_np(r.signal);
        const std::string name = abbrev != nullptr ? std::string(", SIG") + abbrev : std::string();
#else
        const std::string name;
#endif
        return {kCrashed, Text(m::kCrashedSignal, {after, std::to_string(r.signal), name})};
    }
    const std::string exception = ExceptionName(r.exitCode);
    if (!exception.empty()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08" PRIX32, r.exitCode);
        return {kCrashed, Text(m::kCrashedException, {after, code, exception})};
    }
    if (r.exitCode != 0)
        return {kToolFailed, Text(m::kToolFailed, {std::to_string(r.exitCode), after})};
    return {};
}

// What the tool printed, wrote astray and left running.
void SayWhatItDid(const TScratch& s, const TToolRun& run)
{
    Show(Text(m::kItPrinted), run.out);
    Show(Text(m::kOnStandardError), run.err, true);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(s.startDir, ec))
        Say(Text(m::kWroteAstray, {ArgumentText(e.path().filename())}));
    if (const size_t n = run.result.leftRunning; n > 0)
        Say(Text(m::kLeftRunning, {std::to_string(n)}));
}

// With --stdout, what the script printed replaces the exchange file, as the
// host's redirection does, when it ended with status 0 and printed something.
TEnd TakePrintedCommands(const TOptions& o, const TScratch& s, const TToolRun& run, const THowItEnded& how)
{
    std::error_code ec;
    if (!o.stdoutCommands || how.status != kWellFormed || fs::file_size(run.out, ec) == 0 || ec)
        return std::nullopt;
    // The host's scripts print through a text-mode output: LF becomes CR LF.
    std::ifstream in(run.out, std::ios::binary);
    std::ofstream out(s.exchange, std::ios::binary | std::ios::trunc);
    std::string piece(65536, '\0'), converted;
    char last = '\0';
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        converted.clear();
        for (std::streamsize k = 0; k < in.gcount(); ++k) {
            const char c = piece[static_cast<size_t>(k)];
            if (c == '\n' && last != '\r')
                converted += '\r';
            converted += c;
            last = c;
        }
        out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    }
    if (!out)
        return Fail(Text(m::kCannotWritePrinted, {ArgumentText(s.exchange)}));
    return std::nullopt;
}

// What is at the exchange file's name, looked at without opening it.
struct TLeft {
    bool regular = false;   // a regular file, or a link to one, to be read
    bool changed = false;   // not as the host wrote it
    std::string words;      // "JWC_TEMP.TXT is gone", "a directory is in its place" ...
};

std::string KindName(fs::file_type t)
{
    switch (t) {
    case fs::file_type::directory: return Text(m::kADirectory);
    case fs::file_type::fifo: return Text(m::kAFifo);
    case fs::file_type::socket: return Text(m::kASocket);
    case fs::file_type::block: return Text(m::kABlockDevice);
    case fs::file_type::character: return Text(m::kACharacterDevice);
    case fs::file_type::symlink: return Text(m::kALink);
    default: return Text(m::kNoRegularFile);
    }
}

TLeft LookAt(const TScratch& s)
{
    TLeft left;
    const std::string name = ArgumentText(s.exchange.filename());
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(s.exchange, ec);
    if (link.type() == fs::file_type::not_found) {
        left.words = Text(m::kGone, {name});
        return left;
    }
    if (link.type() == fs::file_type::symlink) {
        // The host reads through a link, as any program opening the name.
        const std::string target = ArgumentText(fs::read_symlink(s.exchange, ec));
        const fs::file_status to = fs::status(s.exchange, ec);
        if (to.type() != fs::file_type::regular) {
            left.words = to.type() == fs::file_type::not_found ? Text(m::kLinkToMissing, {name, target})
                                                               : Text(m::kLinkToKind, {name, target, KindName(to.type())});
            return left;
        }
        Say(Text(m::kLinkTo, {name, target}));
    } else if (link.type() != fs::file_type::regular) {
        left.words = Text(m::kInItsPlace, {KindName(link.type())});
        return left;
    }
    left.regular = true;
    left.changed = !SameBytes(s.exchange, s.host);
    left.words = Text(left.changed ? m::kToolWrote : m::kAsHostWrote, {name});
    return left;
}

// The check of a changed file, printed; with --print, its lines too.
TJwwCheckSummary CheckLeft(const TOptions& o, const TScratch& s)
{
    kit::TCheckPrinter printer(ArgumentText(s.exchange.filename()));
    const TJwwCheckSummary r
        = CheckCommandStream(s.exchange, [&](const TJwwCheckFault& f) { printer.Fault(f); }, {}, kit::Language());
    printer.Close(r);
    if (o.print) {
        Say(Text(m::kTheCommandFile));
        CheckCommandStream(s.exchange, [](const TJwwCheckFault&) {}, [](size_t no, std::string_view line) {
            char number[32];
            std::snprintf(number, sizeof number, "%4zu  ", no);
            kit::Put(stdout, number + JwwShownText(line) + "\n");
        });
    }
    return r;
}

// --svg: the exchange file before the run, and the commands over it after.
void DrawPictures(const TOptions& o, const TScratch& s, bool commands)
{
    const fs::path preview = FindPreview();
    std::error_code ec;
    fs::create_directories(o.svg, ec);
    if (preview.empty()) {
        Say(Text(m::kNoPreview));
        return;
    }
    kit::TSpawnRequest p;
    p.folder = s.dir;
    p.out = s.dir / "preview-out.txt";
    p.err = s.dir / "preview-err.txt";
    p.argv = {preview, "-o", o.svg / "before.svg", s.host};
    const bool before = kit::SpawnAndWait(p).exitCode == 0;
    p.argv = {preview, "--after", s.exchange, "-o", o.svg / "after.svg", s.host};
    const bool after = commands && kit::SpawnAndWait(p).exitCode == 0;
    if (before)
        Say(Text(m::kPictureBefore, {ArgumentText(o.svg / "before.svg")}));
    if (after)
        Say(Text(m::kPictureAfter, {ArgumentText(o.svg / "after.svg")}));
}

// The outcome: how the tool ended first (its time, a crash), then what it
// left (no regular file), then a failure it said, then the file.
int Outcome(const TOptions& o, const TScratch& s, const THowItEnded& how, const TLeft& left)
{
    TJwwCheckSummary r;
    if (left.changed)
        r = CheckLeft(o, s);
    if (!o.svg.empty())
        DrawPictures(o, s, left.changed && !r.hq);
    const std::string name = ArgumentText(s.exchange.filename());
    const std::string state = !left.changed ? left.words
                            : Text(r.hq ? m::kIsHq : r.WellFormed() ? m::kIsWellFormed : m::kHostCannotRead, {name});
    if (how.status == kTimedOut || how.status == kCrashed) {
        Say(Text(m::kOutcomeEnded, {how.words, state}));
        return how.status;
    }
    if (!left.regular) {
        Say(how.status == kToolFailed ? Text(m::kOutcomeNoFileFailed, {left.words, how.words})
                                      : Text(m::kOutcomeNoFile, {left.words}));
        return kNoFile;
    }
    if (how.status == kToolFailed) {
        Say(Text(m::kOutcomeEnded, {how.words, state}));
        return kToolFailed;
    }
    if (!left.changed) {
        Say(Text(m::kOutcomeNotAccepted, {left.words}));
        return kNotAccepted;
    }
    if (r.hq) {
        Say(Text(m::kOutcomeHq));
        return kWellFormed;
    }
    if (!r.WellFormed()) {
        Say(Text(m::kOutcomeMalformed, {std::to_string(r.faults)}));
        return kMalformed;
    }
    Say(Text(m::kOutcomeWellFormed));
    return kWellFormed;
}

// The run, step by step; the scratch folder goes when it ends, however.
int Run(int argc, char** argv, TScratch& scratch)
{
    TOptions o;
    TToolRun run;
    // Names and the tool's arguments as the user typed them, whatever the
    // code page (ToolArguments).
    if (const TEnd end = ReadOptions(ToolArguments(argc, argv), o))
        return *end;
    if (const TEnd end = MakeScratch(o, scratch))
        return *end;
    if (const TEnd end = HandOverExchangeFile(o, scratch))
        return *end;
    if (const TEnd end = CopyTool(o, scratch))
        return *end;
    if (const TEnd end = StartTool(o, scratch, run))
        return *end;
    SayWhatItDid(scratch, run);
    if (run.result.stoppedBy != 0) {
        Say(Text(m::kStoppedBySignal, {std::to_string(run.result.stoppedBy)}));
        return -run.result.stoppedBy;
    }
    const THowItEnded how = HowItEnded(o, run.result);
    if (how.status == kWellFormed)
        Say(Text(m::kExitZero, {Seconds(run.result.seconds)}));
    if (const TEnd end = TakePrintedCommands(o, scratch, run, how))
        return *end;
    return Outcome(o, scratch, how, LookAt(scratch));
}

} // namespace

int main(int argc, char** argv)
{
    // What the tool starts stays jww-run's to stop; a signal to jww-run
    // stops the run and cleans up.
    kit::HoldDescendants();
    TScratch scratch;
    const int status = Run(argc, argv, scratch);
    scratch.Remove();
    if (status < 0 || kit::StopSignal() != 0) {
        const int sig = status < 0 ? -status : kit::StopSignal();
        std::fflush(stdout);
        // Ended as the signal would have ended it, now that nothing is left.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return 128 + sig;
    }
    return status;
}
