// jww-check: reads a command file, what a tool wrote back into JWC_TEMP.TXT,
// as the host would, and names every line the host could not read.
//
//   jww-check FILE...
//
// Prints "FILE:LINE: what is wrong" for each fault, then one summary line
// per file. Exit status 0 when every file is well-formed, 1 when one holds a
// fault or cannot be read, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <string_view>

#include "JwwCheck.h"
#include "KitReport.h"

int main(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        std::fputs("usage: jww-check FILE...\n", argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const TJwwCheckResult r = CheckCommandFile(argv[i]);
        std::fputs(kit::CheckReport(argv[i], r).c_str(), stdout);
        if (!r.WellFormed())
            status = 1;
    }
    return status;
}
