// Fuzzes jww-preview's picture on arbitrary files: the bytes before the first
// 0x1E are the exchange file, those after it a command file drawn on top as
// with --after (no 0x1E: no command file). The SVG must be well-formed, every
// number in it finite and short, the page and the drawing of positive size,
// and the SVG within a constant factor of the files' size.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "CommandTexts.h"
#include "FuzzCheck.h"
#include "JwwGaibu.h"
#include "Picture.h"
#include "SvgCheck.h"
#include "SvgOut.h"

using fuzzcheck::Require;

namespace {

// The SVG of any entity, with the longest numbers, stays below this many
// bytes per byte of the files that hold it...
constexpr size_t kBytesPerInputByte = 48;
// ... beside the page's own markup: the style sheet with every line width,
// the titles and the indicated points.
constexpr size_t kPageBytes = 24 * 1024;

std::filesystem::path Put(std::string_view bytes, const char* role)
{
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    Require(!ec, "temporary folder");
    const auto path = dir / ("m284-fuzz-preview-" + std::to_string(::getpid()) + "-" + role + ".txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "temporary file");
    Require(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "temporary file written");
    std::fclose(f);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\x1E');
    const bool withCommands = split != std::string_view::npos;
    const std::string_view exchange = bytes.substr(0, split);

    TJGdata before;
    const auto first = Put(exchange, "exchange");
    Require(before.OpenTempFile(first), "an exchange file of any bytes is read");
    std::filesystem::remove(first);
    TJGdata after;
    if (withCommands) {
        const auto second = Put(bytes.substr(split + 1), "commands");
        Require(after.OpenTempFile(second, TJwwReadParts::Commands), "a command file of any bytes is read");
        std::filesystem::remove(second);
        jwwpreview::SizeCommandTexts(after, before);
    }

    // One writer for every run: its block is large, and WritePicture sets
    // all the state it keeps.
    static std::ostringstream svg;
    static jwwpreview::TSvgOut out(svg);
    svg.str({});
    const jwwpreview::TSource a{before, u"exchange.txt"};
    const jwwpreview::TSource b{after, u"commands.txt"};
    jwwpreview::WritePicture(out, a, withCommands ? &b : nullptr);
    Require(out.Flush(), "the picture is written");
    const std::string text = svg.str();

    std::vector<svgcheck::TElement> elements;
    const std::string fault = svgcheck::CheckSvg(text, elements);
    if (!fault.empty())
        std::fprintf(stderr, "%s\n", fault.c_str());
    Require(fault.empty(), "the SVG is well-formed and its numbers finite and short");

    Require(!elements.empty() && elements[0].name == "svg", "an svg root");
    Require(elements[0].Number("width") > 0.0 && elements[0].Number("height") > 0.0, "a page of positive size");
    bool drawing = false;
    for (const svgcheck::TElement& e : elements) {
        if (e.name != "svg" || e.Value("class") != "drawing")
            continue;
        drawing = true;
        Require(e.Number("height") > 0.0, "a drawing of positive height");
        std::istringstream box(e.Value("viewBox"));
        double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
        box >> x >> y >> w >> h;
        Require(w > 0.0 && h > 0.0, "a viewBox of positive size");
    }
    Require(drawing, "a drawing");

    if (text.size() > kBytesPerInputByte * size + kPageBytes)
        std::fprintf(stderr, "%zu bytes of SVG from %zu bytes\n", text.size(), size);
    Require(text.size() <= kBytesPerInputByte * size + kPageBytes, "the SVG within its bound of the files' size");
    return 0;
}
