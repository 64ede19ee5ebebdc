// Fuzzes the C interface's text and file entry points: arbitrary bytes as an
// exchange file opened in each of its parts, as a command file checked, as
// the UTF-8 texts of the commands and setters; then every text and record
// read back through buffers too small and large enough. Any code is allowed;
// a crash, a leak or a buffer written out of bounds is the fault, and a text
// that fit must match the size the library said it needs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "FuzzCheck.h"
#include "jwwgaibu_c.h"

using fuzzcheck::Require;

namespace {

void ReadBack(jww_data* d)
{
    char small[4];
    std::vector<char> big;
    for (int32_t field = 0; field <= 9; ++field) {
        for (size_t index : {size_t{0}, size_t{1}, size_t{15}, size_t{255}, jww_entity_count(d) / 2}) {
            size_t needed = 0;
            const int code = jww_get_text(d, field, index, small, sizeof small, &needed);
            if (code == JWW_TOOSMALL) {
                big.assign(needed, '\x7f');
                Require(jww_get_text(d, field, index, big.data(), big.size(), nullptr) == JWW_OK, "the size needed fits");
                Require(std::strlen(big.data()) <= needed - 1, "the text ends within its size");
            }
        }
    }
    for (size_t pos = 0; pos < jww_entity_count(d); ++pos) {
        jww_dim dim;
        jww_box box;
        jww_xy corners[4];
        int32_t kind = 0;
        Require(jww_entity_kind(d, pos, &kind) == JWW_OK, "every position has a kind");
        jww_get_dim(d, pos, &dim);
        jww_entity_extent(d, pos, &box);
        jww_text_box(d, pos, corners);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const auto path = dir / ("m284-fuzz-capi-" + std::to_string(::getpid()) + ".txt");
    {
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        Require(f != nullptr, "the input is written");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::string name = path.string();
    const std::string text(reinterpret_cast<const char*>(data), size); // up to its first NUL as a C text

    jww_check* check = nullptr;
    Require(jww_check_bytes(text.data(), text.size(), &check) == JWW_OK, "the bytes are checked");
    jww_check_info info;
    Require(jww_check_get_info(check, &info) == JWW_OK, "the check's counts");
    for (size_t i = 0; i < info.faults; ++i)
        Require(jww_check_fault(check, i, nullptr, nullptr, 0, nullptr) != JWW_RANGE, "each fault counted is there");
    jww_check_free(check);

    for (int32_t parts : {JWW_READ_ALL, JWW_READ_NO_ENTITIES, JWW_READ_COMMANDS}) {
        jww_data* d = nullptr;
        jww_open(name.c_str(), parts, &d);
        Require(d != nullptr, "an object either way");
        ReadBack(d);
        jww_s_init(d);
        jww_s_comment(d, text.c_str());
        jww_s_text(d, 0, 0, 0, 1, 0, text.c_str());
        jww_s_font(d, text.c_str());
        jww_set_text(d, JWW_LAYER_NAME, 3, text.c_str());
        jww_s_ent_allp(d, -1, -1, -1, -1, -1, -1, -1, 0);
        ReadBack(d);
        Require(jww_save(d, name.c_str()) == JWW_OK, "the commands are written back");
        jww_free(d);
    }
    Require(jww_check_file(name.c_str(), &check) == JWW_OK, "the file is checked");
    jww_check_free(check);
    std::filesystem::remove(path, ec);
    return 0;
}
