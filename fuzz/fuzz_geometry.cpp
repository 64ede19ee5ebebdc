// Fuzzes the extents and the transforms: records read from arbitrary bytes,
// then a transform picked by the first bytes (numbers from the edges of the
// ranges, not finite ones included) over the whole selection and over one
// entity. The lists must keep their invariants, the report must name only
// entities of the kinds that can be only moved, every entity not named as
// beyond the range must be finite, every box must lie in the selection's
// box, and the result must re-emit.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Invariants.h"
#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "JwwGeometry.h"
#include "TestPeer.h"

using fuzzcheck::Require;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
// The table of the geometry's tests: the ends of the range, denormals and
// mixed, besides the ordinary.
constexpr std::array<double, 24> kNumbers = {
    0.0, 1.0, -1.0, 0.5, 2.0, -3.0, 90.0, 360.0, 45.0, 1e-300, 1e300, -1e300, kInf, -kInf,
    std::numeric_limits<double>::quiet_NaN(), 123.456, kMax, -kMax, 1e308, -1e308, 1e-308, kTiny, -kTiny, 30.0};

double Pick(std::string_view bytes, size_t at)
{
    return at < bytes.size() ? kNumbers[static_cast<unsigned char>(bytes[at]) % kNumbers.size()] : 1.0;
}

TJwwTransform PickTransform(std::string_view bytes)
{
    const double a = Pick(bytes, 1), b = Pick(bytes, 2), c = Pick(bytes, 3), d = Pick(bytes, 4);
    switch (bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 5) {
    case 0: return TJwwTransform::Move(a, b);
    case 1: return TJwwTransform::Rotate(a, b, c);
    case 2: return TJwwTransform::Scale(a, b, c);
    case 3: return TJwwTransform::Mirror(a, b, c, d);
    default: return TJwwTransform::ScaleXY(a, b, c, d);
    }
}

// Every number of the record e names is finite.
bool Finite(const TJGdata& d, const TJwwEntNo& e)
{
    bool finite = true;
    testutil::ForEachNumber(d, e, [&](double v) { finite = finite && std::isfinite(v); });
    return finite;
}

bool Inside(const TJwwBox& in, const TJwwBox& out)
{
    return in.Empty() || (out.x0 <= in.x0 && out.y0 <= in.y0 && in.x1 <= out.x1 && in.y1 <= out.y1);
}

void CheckAll(const TJGdata& d, const char* when)
{
    const std::string fault = testutil::EntityInvariantFault(d);
    if (!fault.empty())
        std::fprintf(stderr, "%s: %s\n", when, fault.c_str());
    Require(fault.empty(), "entity lists after a transform");
    const TJwwBox all = JwwSelectionExtent(d);
    for (const TJwwEntNo& e : d.Entities())
        Require(Inside(JwwEntityExtent(d, e), all), "every box lies in the selection's box");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view records = bytes.substr(std::min<size_t>(bytes.size(), 6));
    TJGdata d;
    for (size_t start = 0; start < records.size();) {
        const size_t end = std::min(records.find('\n', start), records.size());
        TJGdataTestPeer::ParseTempFile(d, fuzzcheck::Widen(records.substr(start, end - start)));
        start = end + 1;
    }
    CheckAll(d, "read");

    const TJwwTransform t = PickTransform(bytes);
    const size_t n = d.Entities().size();
    const TJwwTransformReport r = JwwTransformAll(d, t);
    Require(r.applied == t.Valid(), "a valid transform applies, another changes nothing");
    Require(d.Entities().size() == n, "a transform keeps every entity");
    Require(std::is_sorted(r.movedOnly.begin(), r.movedOnly.end()), "the report in order");
    const std::array<double, 4> m = t.Linear();
    const bool ownFinite = std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); })
                        && std::isfinite(t.Offset().x) && std::isfinite(t.Offset().y);
    Require(!t.Valid() || ownFinite, "a valid transform has numbers of its own that are finite");
    Require(std::is_sorted(r.notFinite.begin(), r.notFinite.end()), "the report in order");
    for (size_t p : r.notFinite)
        Require(p < n && !std::binary_search(r.movedOnly.begin(), r.movedOnly.end(), p),
                "an entity not taken is none of those only moved");
    // What was read is finite; what was taken stays so.
    for (size_t p = 0; p < n; ++p)
        Require(std::binary_search(r.notFinite.begin(), r.notFinite.end(), p) || Finite(d, d.Entities()[p]),
                "an image beyond the range is named, never taken");
    for (size_t p : r.movedOnly) {
        Require(p < n, "the report names entities");
        const int32_t k = d.Entities()[p].yn;
        Require(k == kJwwText || k == kJwwDim || k == kJwwMark || k == kJwwBlock, "only what cannot follow is only moved");
    }
    CheckAll(d, "whole");

    if (n > 0) {
        const size_t pos = size > 5 ? data[5] % n : 0;
        const TJwwFit fit = JwwTransformEntity(d, pos, t);
        Require((fit == TJwwFit::None) == !t.Valid(), "one entity of the selection is transformed");
        CheckAll(d, "one");
    }
    d.S_Init();
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    for (int32_t i = 0; i < d.t_MemN; ++i)
        Require(std::u16string(d.CommandLine(i)).find_first_of(u"\r\n") == std::u16string::npos,
                "no line end inside a command");
    return 0;
}
