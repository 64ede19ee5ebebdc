// Fuzzes the host-side writer: arbitrary bytes read as the host's file give a
// drawing such as a read gives; written again as the host writes it and read
// back, it must be the same drawing, field for field and bit for bit.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "EntityFields.h"
#include "FuzzCheck.h"
#include "JwwGaibu.h"
#include "JwwHostFile.h"
#include "ReadFields.h"
#include "platform/TextFile.h"

using fuzzcheck::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const auto path = dir / ("m284-fuzz-host-" + std::to_string(::getpid()) + ".txt");
    {
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        Require(f != nullptr, "the input is written");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TJGdata put;
    put.OpenTempFile(path);
    // UTF-8 holds every text but a lone surrogate (of a UTF-16 input); a
    // name read from blank-separated tokens may hold "file=", which the
    // writer does not promise to keep.
    const std::vector<std::u16string> lines = HostFileLines(put);
    for (size_t i = 0; i < lines.size(); ++i)
        if (Utf8ToText(TextToUtf8(lines[i])) != lines[i]
            || (i > 0 && lines[i].find(u"file=") != std::u16string::npos)) {
            std::filesystem::remove(path, ec);
            return 0;
        }
    Require(WriteHostFile(put, path, TJwwHostEncoding::Utf8Bom), "the host's file is written");
    TJGdata back;
    Require(back.OpenTempFile(path), "the written file is read");
    std::filesystem::remove(path, ec);
    const std::string differs = testutil::FirstDifference(testutil::DrawingFields(put), testutil::DrawingFields(back));
    if (!differs.empty())
        std::fprintf(stderr, "differs: %s\n", differs.c_str());
    Require(differs.empty(), "the drawing reads back as written");
    return 0;
}
