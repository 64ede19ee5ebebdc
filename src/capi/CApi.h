// What the C interface's files share: the handle behind jww_data, the guard
// that keeps every exception inside the library, texts and paths across the
// boundary, and the caller's buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "JwwGaibu.h"
#include "JwwTool.h"
#include "jwwgaibu_c.h"

struct jww_data {
    TJGdata jg;
    // The last failure, jww_errmsg: told also by the calls that only read.
    mutable std::string message;
    TJwwFileError fileError = TJwwFileError::None;  // of the last read or write, jww_file_error
};

namespace jwwgaibu::capi {

// The code and its text stored on d (when there is one), and the code returned.
inline int Fail(const jww_data* d, int code, std::string_view why = {})
{
    if (d != nullptr) {
        try {
            d->message = why.empty() ? std::string(jww_result_text(code)) : std::string(why);
        } catch (...) {
            d->message.clear();
        }
    }
    return code;
}

// A call that succeeded: d's last failure is cleared.
inline int Ok(const jww_data* d) noexcept
{
    if (d != nullptr)
        d->message.clear();
    return JWW_OK;
}

// Runs body, which returns a result code, with every exception turned into
// one: the boundary is C, and nothing may unwind through a caller's frames.
// A call that succeeds clears d's last failure.
template <typename Body>
int Guard(const jww_data* d, Body&& body) noexcept
{
    try {
        const int code = body();
        if (code == JWW_OK && d != nullptr)
            d->message.clear();
        return code;
    } catch (const std::bad_alloc&) {
        return Fail(d, JWW_NOMEM);
    } catch (...) {
        return Fail(d, JWW_INTERNAL);
    }
}

// The path a caller's name stands for: UTF-8 on Windows, the bytes as given
// elsewhere.
std::filesystem::path PathOf(const char* name);
// A path as the caller gets it back, in the same convention.
std::string NameOf(const std::filesystem::path& p);

// text into the caller's buffer (the rule at the top of jwwgaibu_c.h).
int CopyOut(const jww_data* d, std::string_view text, char* buf, size_t size, size_t* needed);

// The text field (JWW_ENTITY_TEXT ...) of the entity at pos into out;
// false, with the code in code, when it has none.
bool EntityText(const TJGdata& jg, int32_t field, size_t pos, std::u16string& out, int& code);

// The C record of a C++ one, and back (the fields match one for one).
jww_attr ToC(const TJwwEntAttr& a);

} // namespace jwwgaibu::capi
