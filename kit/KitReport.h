// What jww-check and jww-run print of a check: one line per fault, then the
// summary.
#pragma once

#include <string>

#include "JwwCheck.h"

namespace kit {

inline std::string CheckReport(const std::string& name, const TJwwCheckResult& r)
{
    std::string out;
    for (const TJwwCheckFault& f : r.faults)
        out += name + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + f.what + "\n";
    if (!r.read)
        return out;
    const size_t n = r.faults.size();
    out += name + ": " + (n == 0 ? std::string("well-formed") : std::to_string(n) + (n == 1 ? " fault" : " faults"))
        + ", " + std::to_string(r.lines) + (r.lines == 1 ? " line" : " lines") + "; " + CheckSummary(r) + "\n";
    return out;
}

} // namespace kit
