// What jww-check and jww-run print of a check: one line per fault as it is
// found, the first hundred of them, then the summary.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "JwwCheck.h"

namespace kit {

class TCheckPrinter {
public:
    explicit TCheckPrinter(std::string name) : name_(std::move(name)) {}

    // Prints the fault while fewer than kShownFaults were.
    void Fault(const TJwwCheckFault& f)
    {
        if (++faults_ > kShownFaults)
            return;
        const std::string line = name_ + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + f.what + "\n";
        std::fputs(line.c_str(), stdout);
    }

    // How many faults went unprinted, then the summary of a file that could be read.
    void Close(const TJwwCheckSummary& s) const
    {
        std::string out;
        if (faults_ > kShownFaults)
            out += name_ + ": " + std::to_string(faults_ - kShownFaults) + " more faults not shown\n";
        if (s.read) {
            const size_t n = s.faults;
            out += name_ + ": " + (n == 0 ? std::string("well-formed") : std::to_string(n) + (n == 1 ? " fault" : " faults"))
                 + ", " + std::to_string(s.lines) + (s.lines == 1 ? " line" : " lines") + "; " + CheckSummary(s) + "\n";
        }
        std::fputs(out.c_str(), stdout);
    }

    static constexpr size_t kShownFaults = 100;

private:
    std::string name_;
    size_t faults_ = 0;
};

} // namespace kit
