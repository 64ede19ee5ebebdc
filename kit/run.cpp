// jww-run: runs a tool the way the host does and says what came back.
//
//   jww-run [options] TOOL [ARGS...]
//
// The exchange file (--file, or one built from --points, --select,
// --current) goes as JWC_TEMP.TXT into a scratch folder beside a copy of
// the tool; the tool starts from another folder, with a time limit, and the
// file it leaves is named: not accepted, hq, no file, or a command file,
// which is checked line by line. See Usage for the options and the exit
// statuses.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
};

const char* const kUsage =
    "usage: jww-run [options] TOOL [ARGS...]\n"
    "Runs TOOL as the host does: JWC_TEMP.TXT beside a copy of it in a scratch folder,\n"
    "started from another folder, and names what it left.\n"
    "  --file FILE          the exchange file to hand over (else one is built:)\n"
    "  --points \"x,y x,y\"   the indicated points 1, 2, ...\n"
    "  --select FILE        the selected entities (and the settings) of FILE\n"
    "  --current LIST       current attributes, e.g. lg2,ly3,lc5,lt1,lw3,cn3\n"
    "  --utf8               build the file in UTF-8 with byte-order mark (else code page 932)\n"
    "  --with FILE          copy FILE beside the tool too (repeatable)\n"
    "  --interpreter CMD    run TOOL as a script: CMD TOOL ARGS... EXCHANGE-FILE (e.g. \"awk -f\")\n"
    "  --stdout             what the script prints is the command file\n"
    "  --timeout SECONDS    stop the tool after this long (default 60)\n"
    "  --keep DIR           use DIR as the scratch folder and keep it\n"
    "  --svg DIR            write DIR/before.svg and DIR/after.svg with jww-preview\n"
    "  --print              print the command file\n"
    "A TOOL ending in .exe runs under Wine (Japanese locale; a virtual display for a GUI\n"
    "program) where the system is not Windows.\n"
    "Exit status: 0 well-formed command file or hq; 2 not accepted (file unchanged);\n"
    "3 no file; 4 malformed lines; 5 timed out; 6 crashed; 1 the run could not be done.\n";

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
    fs::path keep;
    fs::path svg;
    bool print = false;
    fs::path tool;
    std::vector<fs::path> args;
};

void Say(const std::string& s)
{
    std::fputs(("jww-run: " + s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int Fail(const std::string& s)
{
    std::fputs(("jww-run: " + s + "\n").c_str(), stderr);
    return kRunFailed;
}

bool ReadBytes(const fs::path& p, std::string& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteBytes(const fs::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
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
    std::string s = std::to_string(d.IPointN) + (d.IPointN == 1 ? " point" : " points");
    s += ", " + std::to_string(d.EntN) + (d.EntN == 1 ? " entity" : " entities");
    if (!o.current.empty())
        s += ", current " + o.current;
    return s;
}

// The printed lines of a file, each after a bar. Wine's processes say so
// when the virtual display closes under them: noise, left out.
void Show(const std::string& title, const fs::path& p)
{
    std::string bytes;
    if (!ReadBytes(p, bytes))
        return;
    std::vector<std::string> lines;
    for (std::string line : kit::Words(bytes, '\n')) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (!(line.starts_with("X connection to ") && line.find(" broken") != std::string::npos))
            lines.push_back(line);
    }
    if (lines.empty())
        return;
    Say(title + ":");
    for (const std::string& line : lines)
        std::printf("| %s\n", line.c_str());
}

// The command file's lines, numbered, as UTF-8.
void Print(const TJwwCheckResult& r)
{
    Say("the command file:");
    for (size_t k = 0; k < r.text.size(); ++k)
        std::printf("%4zu  %s\n", k + 1, r.text[k].c_str());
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
    ~TScratch()
    {
        std::error_code ec;
        if (remove_)
            fs::remove_all(dir, ec);
    }

    void Take(const fs::path& folder, bool remove)
    {
        dir = folder;
        toolDir = folder / "tool";
        startDir = folder / "current";
        exchange = toolDir / "JWC_TEMP.TXT";
        remove_ = remove;
    }

    fs::path dir;
    fs::path toolDir;
    fs::path startDir;
    fs::path exchange;

private:
    bool remove_ = false;
};

// The tool's run: where what it printed went, and how it ended.
struct TToolRun {
    fs::path out;
    fs::path err;
    kit::TSpawnResult result;
};

// The options, checked against each other, and the tool, which must exist.
TEnd ReadOptions(const std::vector<fs::path>& args, TOptions& o)
{
    const fs::path dashes("--");
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const fs::path& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (IsOption(a, "--help") || IsOption(a, "-h")) {
            std::fputs(kUsage, stdout);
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
            if (!kit::ParseReal(ArgumentText(args[++i]), o.timeout) || !(o.timeout > 0))
                return Fail("--timeout takes a number of seconds above 0");
        } else if (IsOption(a, "--keep") && hasValue) {
            o.keep = args[++i];
        } else if (IsOption(a, "--svg") && hasValue) {
            o.svg = args[++i];
        } else if (IsOption(a, "--print")) {
            o.print = true;
        } else if (a.native().starts_with(dashes.native())) {
            std::fputs(kUsage, stderr);
            return Fail("unknown option or missing value: " + ArgumentText(a));
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        std::fputs(kUsage, stderr);
        return kRunFailed;
    }
    o.tool = args[i++];
    o.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (!o.file.empty() && (!o.points.empty() || !o.select.empty() || !o.current.empty() || o.utf8))
        return Fail("--file hands over a file as it is: --points, --select, --current and --utf8 build one instead");
    if (o.stdoutCommands && o.interpreter.empty())
        return Fail("--stdout is for scripts run with --interpreter");

    std::error_code ec;
    if (!fs::is_regular_file(o.tool, ec))
        return Fail("no such tool: " + ArgumentText(o.tool));
    return std::nullopt;
}

// The scratch folder: a new one in the temporary folder, or --keep's. The
// tool starts elsewhere, so every name it is given is made whole.
TEnd MakeScratch(TOptions& o, TScratch& s)
{
    std::error_code ec;
    fs::path scratch = o.keep;
    if (scratch.empty()) {
        std::random_device random;
        do
            scratch = fs::temp_directory_path(ec) / ("jww-run-" + std::to_string(random()));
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
        return Fail("cannot make the scratch folder " + ArgumentText(scratch) + ": " + ec.message());
    s.Take(scratch, o.keep.empty());
    return std::nullopt;
}

// The exchange file as the host writes it, --file's or one built from the
// options, beside the tool and kept as host.txt; handed holds its bytes.
TEnd HandOverExchangeFile(const TOptions& o, const TScratch& s, std::string& handed)
{
    if (!o.file.empty()) {
        if (!ReadBytes(o.file, handed))
            return Fail("cannot read " + ArgumentText(o.file));
        Say("exchange file: " + ArgumentText(o.file));
    } else {
        TJGdata d;
        // The selection of another file comes with its settings, which the
        // texts and widths read from it go by; its points give way to ours.
        if (!o.select.empty() && !d.OpenTempFile(o.select))
            return Fail("cannot read " + ArgumentText(o.select) + ": " + FileErrorText(d.LastFileError()));
        d.IPoints.assign(d.IPoints.size(), TJwwIndPoint{});
        d.IPointN = 0;
        if (!kit::SetPoints(d, o.points))
            return Fail("--points takes \"x,y x,y ...\" (at most 99 points)");
        if (!kit::SetCurrent(d, o.current))
            return Fail("--current takes items like lg2,ly3,lc5,lt1,lw3,cn3");
        const fs::path built = s.dir / "built.txt";
        if (!WriteHostFile(d, built, o.utf8 ? TJwwHostEncoding::Utf8Bom : TJwwHostEncoding::CodePage932))
            return Fail("cannot write the exchange file");
        ReadBytes(built, handed);
        std::error_code ec;
        fs::remove(built, ec);
        Say("exchange file built: " + Describe(d, o) + (o.utf8 ? ", UTF-8" : ", code page 932"));
    }
    if (!WriteBytes(s.exchange, handed) || !WriteBytes(s.dir / "host.txt", handed))
        return Fail("cannot write " + ArgumentText(s.exchange));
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
        return Fail("cannot copy the tool and its files: " + ec.message());
    return std::nullopt;
}

// Starts the copy from the current folder, as a program, under Wine or by
// its interpreter, and waits for it to end or for its time to run out.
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
        Say("scratch folder, kept: " + ArgumentText(s.dir));
    Say("running " + ArgumentText(o.tool.filename()) + shown + " (" + command.how + ") from " + ArgumentText(s.startDir));
    run.out = request.out;
    run.err = request.err;
    run.result = kit::SpawnAndWait(request);
    if (!run.result.started)
        return Fail("cannot start " + ArgumentText(o.tool) + ": " + run.result.error);
    return std::nullopt;
}

// How the wait ended: what the tool printed and wrote astray, then its time
// running out, a crash, or its exit status.
TEnd SayHowItEnded(const TOptions& o, const TScratch& s, const TToolRun& run)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", run.result.seconds);
    Show("it printed", run.out);
    Show("on standard error", run.err);

    // What the tool wrote where the host would never look.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(s.startDir, ec))
        Say("it wrote " + ArgumentText(e.path().filename()) + " into the current folder, not beside itself");

    if (run.result.timedOut) {
        Say("outcome: timed out: stopped after " + std::string(seconds) + " (--timeout " + std::to_string(static_cast<int>(o.timeout)) + ")");
        return kTimedOut;
    }
    if (run.result.crashed) {
        char code[32];
#ifdef _WIN32
        std::snprintf(code, sizeof code, "exception code 0x%08X", static_cast<unsigned>(run.result.exitCode));
#else
        std::snprintf(code, sizeof code, "signal %d", run.result.exitCode);
#endif
        Say("outcome: crashed after " + std::string(seconds) + " (" + code + ")");
        return kCrashed;
    }
    Say("exit status " + std::to_string(run.result.exitCode) + " after " + seconds);
    return std::nullopt;
}

// With --stdout, what the script printed replaces the exchange file, as the
// host's redirection does whatever the script printed.
TEnd TakePrintedCommands(const TOptions& o, const TScratch& s, const TToolRun& run)
{
    if (!o.stdoutCommands)
        return std::nullopt;
    // The host's scripts print through a text-mode output: LF becomes CR LF.
    std::string printed, commands;
    ReadBytes(run.out, printed);
    for (size_t k = 0; k < printed.size(); ++k) {
        if (printed[k] == '\n' && (k == 0 || printed[k - 1] != '\r'))
            commands += '\r';
        commands += printed[k];
    }
    if (!WriteBytes(s.exchange, commands))
        return Fail("cannot write what the script printed into " + ArgumentText(s.exchange));
    return std::nullopt;
}

// What the tool left: no file, the host's file unchanged, or a command file
// read as the host reads it.
TEnd Judge(const TScratch& s, const std::string& handed, TJwwCheckResult& r)
{
    std::string left;
    std::error_code ec;
    if (!fs::exists(s.exchange, ec) || !ReadBytes(s.exchange, left)) {
        Say("outcome: no file: JWC_TEMP.TXT is gone (the write-back failed)");
        return kNoFile;
    }
    if (left == handed) {
        Say("outcome: not accepted: JWC_TEMP.TXT is as the host wrote it");
        return kNotAccepted;
    }
    r = CheckCommandBytes(left);
    return std::nullopt;
}

// --svg: the exchange file before the run, and the commands over it after.
void DrawPictures(const TOptions& o, const TScratch& s, const TJwwCheckResult& r)
{
    const fs::path preview = FindPreview();
    std::error_code ec;
    fs::create_directories(o.svg, ec);
    if (preview.empty()) {
        Say("no jww-preview beside jww-run or in PATH: no pictures");
        return;
    }
    kit::TSpawnRequest p;
    p.folder = s.dir;
    p.out = s.dir / "preview-out.txt";
    p.err = s.dir / "preview-err.txt";
    p.argv = {preview, "-o", o.svg / "before.svg", s.dir / "host.txt"};
    const bool before = kit::SpawnAndWait(p).exitCode == 0;
    p.argv = {preview, "--after", s.exchange, "-o", o.svg / "after.svg", s.dir / "host.txt"};
    const bool after = !r.hq && kit::SpawnAndWait(p).exitCode == 0;
    if (before)
        Say("picture before: " + ArgumentText(o.svg / "before.svg"));
    if (after)
        Say("picture after: " + ArgumentText(o.svg / "after.svg"));
}

// The check of the command file, what was asked besides, and the outcome.
int Report(const TOptions& o, const TScratch& s, const TJwwCheckResult& r)
{
    std::fputs(kit::CheckReport(ArgumentText(s.exchange.filename()), r).c_str(), stdout);
    if (o.print)
        Print(r);
    if (!o.svg.empty())
        DrawPictures(o, s, r);
    if (r.hq) {
        Say("outcome: hq: accepted, nothing to draw");
        return kWellFormed;
    }
    if (!r.WellFormed()) {
        Say("outcome: malformed: " + std::to_string(r.faults.size()) + " line(s) the host cannot read");
        return kMalformed;
    }
    Say("outcome: command file, well-formed");
    return kWellFormed;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions o;
    TScratch scratch; // cleaning up: removed when main returns, unless kept
    std::string handed;
    TToolRun run;
    TJwwCheckResult checked;
    // Names and the tool's arguments as the user typed them, whatever the
    // code page (ToolArguments).
    if (const TEnd end = ReadOptions(ToolArguments(argc, argv), o))
        return *end;
    if (const TEnd end = MakeScratch(o, scratch))
        return *end;
    if (const TEnd end = HandOverExchangeFile(o, scratch, handed))
        return *end;
    if (const TEnd end = CopyTool(o, scratch))
        return *end;
    if (const TEnd end = StartTool(o, scratch, run))
        return *end;
    if (const TEnd end = SayHowItEnded(o, scratch, run))
        return *end;
    if (const TEnd end = TakePrintedCommands(o, scratch, run))
        return *end;
    if (const TEnd end = Judge(scratch, handed, checked))
        return *end;
    return Report(o, scratch, checked);
}
