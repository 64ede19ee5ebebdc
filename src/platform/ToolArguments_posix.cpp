// ToolArguments where the system is not Windows: argv as given, whatever its
// encoding.
#include "JwwTool.h"

std::vector<std::filesystem::path> ToolArguments(int argc, char** argv)
{
    std::vector<std::filesystem::path> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}
