// The C interface: the handle's life, its failures, reading and saving, the
// settings and tables the reader fills, the tool's folder and arguments,
// numbers as texts.
#include <algorithm>
#include <cstring>
#include <memory>

#include "capi/CApi.h"
#include "MyFunc.h"

#ifndef JWWGAIBU_VERSION
#error "the build defines JWWGAIBU_VERSION"
#endif

using namespace jwwgaibu::capi;

namespace {

// Upper bounds of numbers that count from 1, both ends included: the calls below refuse 0 and
// anything above these.
constexpr int32_t kTextKinds = 10;
constexpr int32_t kMaxPoint = 99;
constexpr size_t kRgbValues = 356;

// Checks the caller's number before it becomes the reader's enum. An unknown value returns false
// and leaves out alone.
bool ReadParts(int32_t parts, TJwwReadParts& out)
{
    switch (parts) {
    case JWW_READ_ALL: out = TJwwReadParts::All; return true;
    case JWW_READ_NO_ENTITIES: out = TJwwReadParts::NoEntities; return true;
    case JWW_READ_COMMANDS: out = TJwwReadParts::Commands; return true;
    default: return false;
    }
}

// The outcome of a read, save or write that failed with error, on d.
int FileFailed(jww_data* d, TJwwFileError error)
{
    // The error is kept as a value next to the message, so that jww_file_error can still return it
    // after the call.
    d->fileError = error;
    return Fail(d, JWW_FILE, FileErrorText(error));
}

int Read(jww_data* d, const char* path, TJwwReadParts parts)
{
    if (d->jg.OpenTempFile(PathOf(path), parts)) {
        // Clears what an earlier failed read or save left, so jww_file_error does not report it
        // after a success.
        d->fileError = TJwwFileError::None;
        return JWW_OK;
    }
    return FileFailed(d, d->jg.LastFileError());
}

// The list behind a table field, and whether index is in it.
template <typename List>
bool InList(const List& list, size_t index)
{
    return index < list.size();
}

// Finds the number that a field and index name, for jww_get_value and jww_set_value alike, so both
// accept the same indices. Null means refused, with the reason in code.
int32_t* ValueSlot(TJGdata& jg, int32_t field, size_t index, int& code)
{
    // Preset for the index checks below and not reset on success: callers must test the pointer,
    // not the code.
    code = JWW_RANGE;
    switch (field) {
    case JWW_LAYER_GROUP_STATE:
        return InList(jg.LGrpStat, index) ? &jg.LGrpStat[index] : nullptr;
    case JWW_LAYER_STATE:
        return InList(jg.LayStat, index) ? &jg.LayStat[index] : nullptr;
    case JWW_RGB_VALUE:
        // This table is used from 1, so index 0 is refused although the others start there; 356 is
        // the last one accepted.
        return index >= 1 && index <= kRgbValues ? &jg.RGB[index] : nullptr;
    default:
        code = JWW_KIND;
        return nullptr;
    }
}

// The counterpart of ValueSlot for texts, with the same contract: on success code still holds
// JWW_RANGE.
std::u16string* TextSlot(TJGdata& jg, int32_t field, size_t index, int& code)
{
    code = JWW_RANGE;
    switch (field) {
    case JWW_ZUMEN_FILE:
        // A single text, not a list, so 0 is the only index it has.
        return index == 0 ? &jg.ZumenFile : nullptr;
    case JWW_CUR_FONT:
        return index == 0 ? &jg.CurFont : nullptr;
    case JWW_LAYER_GROUP_NAME:
        return InList(jg.LGrpName, index) ? &jg.LGrpName[index] : nullptr;
    case JWW_LAYER_NAME:
        return InList(jg.LayName, index) ? &jg.LayName[index] : nullptr;
    default:
        code = JWW_KIND;
        return nullptr;
    }
}

} // namespace

namespace jwwgaibu::capi {

std::filesystem::path PathOf(const char* name)
{
#ifdef _WIN32
    // On Windows a path built from a char string would be read in the system's code page, so the
    // UTF-8 name is converted first.
    return std::filesystem::path(Utf8ToText(name));
#else
    // Elsewhere the bytes are the name and are taken unchanged. The name must not be null, which
    // callers check beforehand.
    return std::filesystem::path(std::string(name));
#endif
}

std::string NameOf(const std::filesystem::path& p)
{
#ifdef _WIN32
    return TextToUtf8(PathToText(p));
#else
    return p.native();
#endif
}

// The way texts reach a C caller. For "abc" needed becomes 4: a size of 4 or more copies the text
// with its closing zero, a size of 3 gives JWW_TOOSMALL and an empty string. A text is never cut
// short, which could split a character.
int CopyOut(const jww_data* d, std::string_view text, char* buf, size_t size, size_t* needed)
{
    // Set before any check, so a null buffer with size 0 can be used to ask for the room; that
    // call returns JWW_TOOSMALL.
    if (needed != nullptr)
        *needed = text.size() + 1;
    if (buf == nullptr && size > 0)
        return Fail(d, JWW_MISUSE);
    if (size < text.size() + 1) {
        // With size 0 there is not even room for the closing zero, and buf may be null.
        if (size > 0)
            buf[0] = '\0';
        return Fail(d, JWW_TOOSMALL);
    }
    // An empty view may hold a null pointer, which memcpy must not be given even for a length of
    // 0.
    if (!text.empty())
        std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    return JWW_OK;
}

jww_attr ToC(const TJwwEntAttr& a)
{
    return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

} // namespace jwwgaibu::capi

extern "C" {

// The texts are literals, so the caller need not free them and they stay valid. Any number is
// accepted.
const char* jww_result_text(int code)
{
    switch (code) {
    case JWW_OK: return "no error";
    case JWW_MISUSE: return "a null handle or pointer";
    case JWW_RANGE: return "a position or index out of range";
    case JWW_KIND: return "a kind not known, or an entity of another kind";
    case JWW_TOOSMALL: return "the buffer is too small";
    case JWW_FILE: return "the file could not be read or written";
    case JWW_NOMEM: return "out of memory";
    case JWW_NOTNUMBER: return "not a number";
    case JWW_INTERNAL: return "an internal error of the library";
    default: return "a result code not known";
    }
}

const char* jww_version(void)
{
    return JWWGAIBU_VERSION;
}

int32_t jww_interface_version(void)
{
    return JWW_C_INTERFACE_VERSION;
}

int jww_new(jww_data** out)
{
    if (out == nullptr)
        return JWW_MISUSE;
    *out = nullptr;
    // There is no handle yet to hold a message, so a failure here shows in the return value and in
    // *out staying null.
    return Guard(nullptr, [&]() -> int {
        *out = new jww_data;
        return JWW_OK;
    });
}

// Creates a handle and reads into it. After a failed read *out still holds the handle, so that its
// message and file error can be asked for; the caller must free it in that case too. With unknown
// parts or a null path no handle is made and *out is null.
int jww_open(const char* path, int32_t parts, jww_data** out)
{
    if (out == nullptr)
        return JWW_MISUSE;
    *out = nullptr;
    TJwwReadParts p{};
    if (!ReadParts(parts, p))
        return JWW_KIND;
    if (path == nullptr)
        return JWW_MISUSE;
    return Guard(nullptr, [&]() -> int {
        auto d = std::make_unique<jww_data>();
        // Two guards: the inner one works on the new handle, so a failure while reading belongs to
        // it; the outer one covers making the handle itself. Until release the unique_ptr owns it,
        // so nothing leaks if something throws in between.
        const int code = Guard(d.get(), [&]() -> int { return Read(d.get(), path, p); });
        *out = d.release();
        return code;
    });
}

int jww_read(jww_data* d, const char* path, int32_t parts)
{
    if (d == nullptr || path == nullptr)
        return Fail(d, JWW_MISUSE);
    TJwwReadParts p{};
    if (!ReadParts(parts, p))
        return Fail(d, JWW_KIND);
    return Guard(d, [&]() -> int { return Read(d, path, p); });
}

void jww_free(jww_data* d)
{
    // Deleting null does nothing, so the *out of a failed jww_new may be passed here.
    delete d;
}

const char* jww_errmsg(const jww_data* d)
{
    // The pointer leads into the handle's own string: it holds until the message changes or the
    // handle is freed, so copy it to keep it.
    return d == nullptr ? jww_result_text(JWW_MISUSE) : d->message.c_str();
}

int32_t jww_file_error(const jww_data* d)
{
    // Holds the outcome of the last read or save that got as far as the file; a call refused for
    // its arguments does not change it.
    return d == nullptr ? 0 : static_cast<int32_t>(d->fileError);
}

const char* jww_file_error_text(int32_t error)
{
    // Checked before the cast. Other is taken as the highest value, so an error added after it
    // would be answered as not known.
    if (error < 0 || error > static_cast<int32_t>(TJwwFileError::Other))
        return "a file error not known";
    return FileErrorText(static_cast<TJwwFileError>(error));
}

int jww_data_init(jww_data* d)
{
    if (d == nullptr)
        return JWW_MISUSE;
    return Guard(d, [&]() -> int {
        d->jg.DataInit();
        return JWW_OK;
    });
}

int jww_set_thread_count(jww_data* d, int32_t n)
{
    if (d == nullptr)
        return JWW_MISUSE;
    d->jg.SetThreadCount(n);
    return Ok(d);
}

int32_t jww_thread_count(const jww_data* d)
{
    return d == nullptr ? 0 : d->jg.ThreadCount();
}

int jww_exe_folder(char* buf, size_t size, size_t* needed)
{
    return Guard(nullptr, [&]() -> int {
        const std::filesystem::path folder = ExeFolder();
        if (folder.empty()) {
            // The caller still gets an empty string and a needed of 1. The copy's own result is
            // dropped, because the missing folder is the failure to report.
            CopyOut(nullptr, {}, buf, size, needed);
            return JWW_FILE;
        }
        return CopyOut(nullptr, NameOf(folder), buf, size, needed);
    });
}

int jww_exchange_path(char* buf, size_t size, size_t* needed)
{
    return Guard(nullptr, [&]() -> int {
        const std::filesystem::path folder = ExeFolder();
        if (folder.empty()) {
            CopyOut(nullptr, {}, buf, size, needed);
            return JWW_FILE;
        }
        return CopyOut(nullptr, NameOf(folder / "JWC_TEMP.TXT"), buf, size, needed);
    });
}

size_t jww_tool_argument_count(int argc, char** argv)
{
    try {
        return ToolArguments(argc, argv).size();
    } catch (...) {
        // An exception must not pass into C code and a count cannot carry an error, so a failure
        // reads as no arguments.
        return 0;
    }
}

int jww_tool_argument(int argc, char** argv, size_t i, char* buf, size_t size, size_t* needed)
{
    return Guard(nullptr, [&]() -> int {
        const std::vector<std::filesystem::path> args = ToolArguments(argc, argv);
        // The index i counts in the list ToolArguments returns, not in argv. The list is built
        // anew on each call, so pass the same argc and argv as for the count.
        if (i >= args.size()) {
            CopyOut(nullptr, {}, buf, size, needed);
            return JWW_RANGE;
        }
        return CopyOut(nullptr, NameOf(args[i]), buf, size, needed);
    });
}

int jww_get_header(const jww_data* d, jww_header* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    const TJGdata& g = d->jg;
    *out = jww_header{};
    out->MojiCode = g.MojiCode;
    out->Jikukaku = g.Jikukaku;
    // Copies as many scales as the drawing holds, so the array in jww_header must be at least that
    // long.
    std::copy(g.LGrpScale.begin(), g.LGrpScale.end(), out->LGrpScale);
    out->ZumenXsize = g.ZumenXsize;
    out->ZumenYsize = g.ZumenYsize;
    out->Zusun = g.Zusun;
    out->AreaX1 = g.AreaX1;
    out->AreaY1 = g.AreaY1;
    out->AreaX2 = g.AreaX2;
    out->AreaY2 = g.AreaY2;
    return Ok(d);
}

int jww_set_header(jww_data* d, const jww_header* in)
{
    if (d == nullptr || in == nullptr)
        return Fail(d, JWW_MISUSE);
    TJGdata& g = d->jg;
    // C has these flags as integers: any value but 0 sets them, and jww_get_header gives back 1.
    g.MojiCode = in->MojiCode != 0;
    g.Jikukaku = in->Jikukaku;
    // Here the C array sets the number copied, so the drawing's list must have room for all of it.
    // The two lengths have to stay equal for both directions to work.
    std::copy(std::begin(in->LGrpScale), std::end(in->LGrpScale), g.LGrpScale.begin());
    g.ZumenXsize = in->ZumenXsize;
    g.ZumenYsize = in->ZumenYsize;
    g.Zusun = in->Zusun != 0;
    g.AreaX1 = in->AreaX1;
    g.AreaY1 = in->AreaY1;
    g.AreaX2 = in->AreaX2;
    g.AreaY2 = in->AreaY2;
    return Ok(d);
}

int jww_get_current(const jww_data* d, jww_current* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    // The record below is filled by position, so its values must follow the field order of
    // jww_current; jww_set_current assigns by name and does not depend on it.
    const TJGdata& g = d->jg;
    *out = jww_current{g.CurLGrp, g.CurLay, g.CurCol, g.CurLtp, g.CurWid, g.CurMjs,
                       g.CurMjsW, g.CurMjsH, g.CurMjsD, g.CurMjsC, g.WidF};
    return Ok(d);
}

int jww_set_current(jww_data* d, const jww_current* in)
{
    if (d == nullptr || in == nullptr)
        return Fail(d, JWW_MISUSE);
    TJGdata& g = d->jg;
    g.CurLGrp = in->CurLGrp;
    g.CurLay = in->CurLay;
    g.CurCol = in->CurCol;
    g.CurLtp = in->CurLtp;
    g.CurWid = in->CurWid;
    g.CurMjs = in->CurMjs;
    g.CurMjsW = in->CurMjsW;
    g.CurMjsH = in->CurMjsH;
    g.CurMjsD = in->CurMjsD;
    g.CurMjsC = in->CurMjsC;
    g.WidF = in->WidF != 0;
    return Ok(d);
}

int jww_get_mojisyu(const jww_data* d, int32_t k, jww_mojisyu* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    // Tested while still signed, so a negative k cannot turn into a huge index in the cast below.
    // Valid are 1 to 10.
    if (k < 1 || k > kTextKinds)
        return Fail(d, JWW_RANGE);
    const TJwwMojisyu& m = d->jg.Mojisyu[static_cast<size_t>(k)];
    *out = jww_mojisyu{m.mw, m.mh, m.md, m.mc};
    return Ok(d);
}

int jww_set_mojisyu(jww_data* d, int32_t k, const jww_mojisyu* in)
{
    if (d == nullptr || in == nullptr)
        return Fail(d, JWW_MISUSE);
    if (k < 1 || k > kTextKinds)
        return Fail(d, JWW_RANGE);
    d->jg.Mojisyu[static_cast<size_t>(k)] = TJwwMojisyu{in->mw, in->mh, in->md, in->mc};
    return Ok(d);
}

size_t jww_indicated_point_count(const jww_data* d)
{
    // Counts what IndicatedPoints returns, while the two calls below take a point's own number in
    // IPoints; the count is therefore no bound for n.
    return d == nullptr ? 0 : d->jg.IndicatedPoints().size();
}

int jww_get_indicated_point(const jww_data* d, int32_t n, jww_ind_point* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    const auto& points = d->jg.IPoints;
    // The list's real length is tested as well as the fixed limit, since it may be shorter. A slot
    // whose flg is not set is still returned with JWW_OK.
    if (n < 1 || n > kMaxPoint || static_cast<size_t>(n) >= points.size())
        return Fail(d, JWW_RANGE);
    const TJwwIndPoint& p = points[static_cast<size_t>(n)];
    *out = jww_ind_point{p.flg, p.x, p.y, p.sta};
    return Ok(d);
}

int jww_set_indicated_point(jww_data* d, int32_t n, const jww_ind_point* in)
{
    if (d == nullptr || in == nullptr)
        return Fail(d, JWW_MISUSE);
    auto& points = d->jg.IPoints;
    if (n < 1 || n > kMaxPoint || static_cast<size_t>(n) >= points.size())
        return Fail(d, JWW_RANGE);
    points[static_cast<size_t>(n)] = TJwwIndPoint{in->flg != 0, in->x, in->y, in->sta};
    // IPointN only rises: from 3, setting point 7 makes it 7, and setting point 5 afterwards
    // leaves it at 7. Unsetting a point does not lower it.
    if (in->flg != 0)
        d->jg.IPointN = std::max(d->jg.IPointN, n);
    return Ok(d);
}

int jww_get_value(const jww_data* d, int32_t field, size_t index, int32_t* out)
{
    if (d == nullptr || out == nullptr)
        return Fail(d, JWW_MISUSE);
    int code = JWW_OK;
    // ValueSlot is shared with the setter and so takes a drawing it may change; the cast is sound
    // because the slot is only read here.
    const int32_t* slot = ValueSlot(const_cast<TJGdata&>(d->jg), field, index, code);
    if (slot == nullptr)
        return Fail(d, code);
    *out = *slot;
    return Ok(d);
}

int jww_set_value(jww_data* d, int32_t field, size_t index, int32_t value)
{
    if (d == nullptr)
        return JWW_MISUSE;
    int code = JWW_OK;
    int32_t* slot = ValueSlot(d->jg, field, index, code);
    if (slot == nullptr)
        return Fail(d, code);
    *slot = value;
    return Ok(d);
}

// Takes the text from one of three sources by field: a command line, an entity's text, or a slot
// of TextSlot. For the first two index is a position in the command or order list.
int jww_get_text(const jww_data* d, int32_t field, size_t index, char* buf, size_t size, size_t* needed)
{
    if (d == nullptr)
        return JWW_MISUSE;
    return Guard(d, [&]() -> int {
        const TJGdata& g = d->jg;
        std::u16string text;
        int code = JWW_OK;
        if (field == JWW_COMMAND) {
            // Tested before the cast to int32_t, so CommandLine gets an index within the list.
            if (index >= g.Commands().size())
                code = JWW_RANGE;
            else
                text = g.CommandLine(static_cast<int32_t>(index));
        } else if (field >= JWW_ENTITY_TEXT && field <= JWW_BLOCK_NAME) {
            // The returned bool is not needed, as code is set in every case and is tested below.
            EntityText(g, field, index, text, code);
        } else if (const std::u16string* slot = TextSlot(const_cast<TJGdata&>(g), field, index, code)) {
            text = *slot;
            // Needed because TextSlot leaves JWW_RANGE in code even when it finds the slot.
            code = JWW_OK;
        }
        if (code != JWW_OK) {
            // Leaves an empty string in the buffer, so a caller who overlooks the code does not
            // read old contents. The lookup's code is the one returned.
            CopyOut(d, {}, buf, size, needed);
            return Fail(d, code);
        }
        return CopyOut(d, TextToUtf8(text), buf, size, needed);
    });
}

int jww_set_text(jww_data* d, int32_t field, size_t index, const char* text)
{
    if (d == nullptr || text == nullptr)
        return Fail(d, JWW_MISUSE);
    return Guard(d, [&]() -> int {
        int code = JWW_OK;
        // Only the fields of TextSlot can be set: entity texts and command lines, which
        // jww_get_text can read, end here as JWW_KIND.
        std::u16string* slot = TextSlot(d->jg, field, index, code);
        if (slot == nullptr)
            return Fail(d, code);
        *slot = Utf8ToText(text);
        return JWW_OK;
    });
}

size_t jww_command_count(const jww_data* d)
{
    return d == nullptr ? 0 : d->jg.Commands().size();
}

int jww_save(jww_data* d, const char* path)
{
    if (d == nullptr || path == nullptr)
        return Fail(d, JWW_MISUSE);
    return Guard(d, [&]() -> int {
        // Keeps fileError as Read does: cleared on success, set with the message on failure.
        if (d->jg.SaveTempFile(PathOf(path))) {
            d->fileError = TJwwFileError::None;
            return JWW_OK;
        }
        return FileFailed(d, d->jg.LastFileError());
    });
}

int jww_float_str(double v, char* buf, size_t size, size_t* needed)
{
    return Guard(nullptr, [&]() -> int { return CopyOut(nullptr, TextToUtf8(FloatStr(v)), buf, size, needed); });
}

int jww_fixed_str(double v, int32_t decimals, char* buf, size_t size, size_t* needed)
{
    return Guard(nullptr, [&]() -> int { return CopyOut(nullptr, TextToUtf8(FixedStr(v, decimals)), buf, size, needed); });
}

int jww_to_float(const char* text, double* out)
{
    if (text == nullptr || out == nullptr)
        return JWW_MISUSE;
    *out = 0.0;
    return Guard(nullptr, [&]() -> int {
        // Parsed into a local first, so whatever a failed parse leaves in it does not reach the
        // caller, who finds 0.0 with JWW_NOTNUMBER.
        double v = 0.0;
        if (!TryToFloat(Utf8ToText(text), v))
            return JWW_NOTNUMBER;
        *out = v;
        return JWW_OK;
    });
}

int jww_to_int(const char* text, int32_t* out)
{
    if (text == nullptr || out == nullptr)
        return JWW_MISUSE;
    *out = 0;
    return Guard(nullptr, [&]() -> int {
        // As in jww_to_float: *out is 0 unless the whole call succeeds, so the code alone tells a
        // real 0 from a failure.
        int32_t v = 0;
        if (!TryToInt(Utf8ToText(text), v))
            return JWW_NOTNUMBER;
        *out = v;
        return JWW_OK;
    });
}

} // extern "C"
