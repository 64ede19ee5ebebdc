// jww-check: reads a command file, what a tool wrote back into JWC_TEMP.TXT,
// as the host would, and names every line the host could not read.
//
//   jww-check FILE...
//
// Prints "FILE:LINE: what is wrong" for each fault (the first hundred, then
// how many more), then one summary line per file, in memory bounded
// whatever the file, in the user's language (KitMessages.h). Exit status 0 when every file is well-formed, 1 when
// one holds a fault or cannot be read, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Arguments.h"
#include "JwwCheck.h"
#include "JwwTool.h"
#include "KitMessages.h"
#include "KitReport.h"

int main(int argc, char** argv)
{
    // Names as the user typed them, whatever the code page (ToolArguments).
    const std::vector<std::filesystem::path> files = ToolArguments(argc, argv);
    if (files.empty() || IsOption(files[0], "--help") || IsOption(files[0], "-h")) {
        kit::Put(files.empty() ? stderr : stdout, kit::Text(kit::messages::kCheckUsage));
        return files.empty() ? 2 : 0;
    }
    int status = 0;
    for (const std::filesystem::path& file : files) {
        kit::TCheckPrinter printer(ArgumentText(file));
        const TJwwCheckSummary s = CheckCommandStream(
            file, [&](const TJwwCheckFault& f) { printer.Fault(f); }, {}, kit::Language());
        printer.Close(s);
        if (!s.WellFormed())
            status = 1;
    }
    return status;
}
