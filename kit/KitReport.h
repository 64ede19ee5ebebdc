// What jww-check and jww-run print of a check: one line per fault as it is
// found, the first hundred of them, then the summary, in the run's language.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "Console.h"
#include "JwwCheck.h"
#include "KitMessages.h"

namespace kit {

class TCheckPrinter {
public:
    explicit TCheckPrinter(std::string name) : name_(std::move(name)) {}

    // Prints the fault while fewer than kShownFaults were.
    void Fault(const TJwwCheckFault& f)
    {
        if (++faults_ > kShownFaults)
            return;
        Put(stdout, name_ + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + f.what + "\n");
    }

    // How many faults went unprinted, then the summary of a file that could be read.
    void Close(const TJwwCheckSummary& s) const
    {
        namespace m = messages;
        std::string out;
        if (faults_ > kShownFaults)
            out += Text(m::kMoreFaults, {name_, std::to_string(faults_ - kShownFaults)}) + "\n";
        if (s.read) {
            const std::string faults
                = s.faults == 0 ? Text(m::kWellFormed) : Text(m::kFaultCount, {std::to_string(s.faults)});
            out += Text(m::kCheckSummaryLine, {name_, faults, Text(m::kLineCount, {std::to_string(s.lines)}),
                                               CheckSummary(s, Language())})
                 + "\n";
        }
        Put(stdout, out);
    }

    static constexpr size_t kShownFaults = 100;

private:
    std::string name_;
    size_t faults_ = 0;
};

} // namespace kit
