// The C interface: the check of a command file, in bounded memory, its result
// behind jww_check; and the host-side writer of an exchange file.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "capi/CApi.h"
#include "JwwCheck.h"
#include "JwwHostFile.h"
#include "JwwMessages.h"

using namespace jwwgaibu::capi;

// Runs the command check over a file or a block of bytes and keeps the outcome in a heap object,
// which the caller reads through the getters and releases with jww_check_free. The two _in
// functions test their arguments and hand Make a callable. Make gathers the faults through a sink,
// stores the summary, sorts, and only then gives the object up. The language is kept because the
// summary is worded later, on request. A check has no jww_data, so its failures are told by code
// alone; the host-file writer works on a drawing handle and leaves its message there.
struct jww_check {
    TJwwCheckSummary summary;
    std::vector<TJwwCheckFault> faults;
    TJwwLanguage language = TJwwLanguage::English;
};

namespace {

// The faults arrive as found, a construct left open among the last: sorted
// by line, as the whole check gives them.
void Finish(jww_check& c)
{
    std::stable_sort(c.faults.begin(), c.faults.end(),
                     [](const TJwwCheckFault& a, const TJwwCheckFault& b) { return a.line < b.line; });
}

// The language of a check, or none for a number that names none.
bool LanguageOf(int32_t language, TJwwLanguage& out)
{
    if (language != JWW_ENGLISH && language != JWW_JAPANESE)
        return false;
    out = language == JWW_JAPANESE ? TJwwLanguage::Japanese : TJwwLanguage::English;
    return true;
}

template <typename Check>
int Make(jww_check** out, TJwwLanguage language, Check&& check)
{
    if (out == nullptr)
        return JWW_MISUSE;
    *out = nullptr;
    return Guard(nullptr, [&]() -> int {
        // The object is owned here until release, so an exception from the check or the sort frees
        // it, and *out stays null.
        auto c = std::make_unique<jww_check>();
        c->language = language;
        c->summary = check([&](const TJwwCheckFault& f) { c->faults.push_back(f); });
        Finish(*c);
        *out = c.release();
        return JWW_OK;
    });
}

} // namespace

extern "C" {

int jww_check_file_in(const char* path, int32_t language, jww_check** out)
{
    TJwwLanguage lang = TJwwLanguage::English;
    if (path == nullptr)
        return JWW_MISUSE;
    // Refused before Make runs, so *out is not written for a null path or an unknown language.
    if (!LanguageOf(language, lang))
        return JWW_KIND;
    return Make(out, lang, [&](const TJwwCheckFaultSink& sink) {
        return CheckCommandStream(PathOf(path), sink, {}, lang);
    });
}

int jww_check_bytes_in(const char* bytes, size_t n, int32_t language, jww_check** out)
{
    TJwwLanguage lang = TJwwLanguage::English;
    // A null pointer with n of 0 is an empty input, not a misuse; Finish still runs for it and
    // gives the summary.
    if (bytes == nullptr && n > 0)
        return JWW_MISUSE;
    if (!LanguageOf(language, lang))
        return JWW_KIND;
    return Make(out, lang, [&](const TJwwCheckFaultSink& sink) {
        TJwwCommandCheck check(sink, {}, lang);
        if (n > 0)
            check.Feed(std::string_view(bytes, n));
        return check.Finish();
    });
}

int jww_check_file(const char* path, jww_check** out)
{
    return jww_check_file_in(path, JWW_ENGLISH, out);
}

int jww_check_bytes(const char* bytes, size_t n, jww_check** out)
{
    return jww_check_bytes_in(bytes, n, JWW_ENGLISH, out);
}

int32_t jww_user_language(void)
{
    return JwwUserLanguage() == TJwwLanguage::Japanese ? JWW_JAPANESE : JWW_ENGLISH;
}

void jww_check_free(jww_check* c)
{
    delete c;
}

int jww_check_get_info(const jww_check* c, jww_check_info* out)
{
    if (c == nullptr || out == nullptr)
        return JWW_MISUSE;
    const TJwwCheckSummary& s = c->summary;
    *out = jww_check_info{};
    out->read = s.read;
    out->encoding = static_cast<int32_t>(s.encoding);
    out->lines = s.lines;
    out->hq = s.hq;
    // A count changed on one side only stops the build, rather than letting the copy below miss
    // the size of out->kinds.
    static_assert(kJwwCommandKinds == JWW_CMD_KINDS, "a kind of command the C interface does not name");
    std::copy(s.kinds.begin(), s.kinds.end(), out->kinds);
    out->shapes = s.Shapes();
    out->faults = s.faults;
    out->well_formed = s.WellFormed();
    return JWW_OK;
}

int jww_check_fault(const jww_check* c, size_t i, size_t* line, char* buf, size_t size, size_t* needed)
{
    if (c == nullptr)
        return JWW_MISUSE;
    // An index past the end still goes through CopyOut, with the empty text; line is not written
    // then.
    if (i >= c->faults.size()) {
        CopyOut(nullptr, {}, buf, size, needed);
        return JWW_RANGE;
    }
    // Set before the text is copied, so the line is known even when CopyOut returns a failure.
    if (line != nullptr)
        *line = c->faults[i].line;
    return Guard(nullptr, [&]() -> int { return CopyOut(nullptr, c->faults[i].what, buf, size, needed); });
}

int jww_check_summary(const jww_check* c, char* buf, size_t size, size_t* needed)
{
    if (c == nullptr)
        return JWW_MISUSE;
    // The text is built anew on each call, which can throw, hence the guard.
    return Guard(nullptr,
                 [&]() -> int { return CopyOut(nullptr, CheckSummary(c->summary, c->language), buf, size, needed); });
}

int jww_write_host_file(jww_data* d, const char* path, int32_t encoding)
{
    if (d == nullptr || path == nullptr)
        return Fail(d, JWW_MISUSE);
    if (encoding != JWW_HOST_CP932 && encoding != JWW_HOST_UTF8_BOM)
        return Fail(d, JWW_KIND);
    return Guard(d, [&]() -> int {
        TJwwFileError error = TJwwFileError::None;
        const auto enc = encoding == JWW_HOST_UTF8_BOM ? TJwwHostEncoding::Utf8Bom : TJwwHostEncoding::CodePage932;
        // Reset before writing, so that an exception does not leave the error of an earlier call;
        // the two refusals above do not touch it.
        d->fileError = TJwwFileError::None;
        if (WriteHostFile(d->jg, PathOf(path), enc, &error))
            return JWW_OK;
        d->fileError = error;
        // Guard clears the message only on JWW_OK, so the text stored here survives the return
        // through it.
        return Fail(d, JWW_FILE, FileErrorText(error));
    });
}

} // extern "C"
