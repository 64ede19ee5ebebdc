// Table rows for the command tests: what a caller does, and the exchange-file
// lines it must leave in the command buffer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TestUtil.h"

namespace testutil {

using Commands = std::function<void(TJGdata&)>;

struct CommandCase {
    std::string name;
    Commands commands;
    std::vector<std::string> lines;
};

// Runs the commands on a new object right after S_Init and returns the
// buffer as lines.
inline std::vector<std::string> Output(const Commands& commands)
{
    TJGdata d;
    d.S_Init();
    commands(d);
    return Lines(d);
}

inline void ExpectCases(const std::vector<CommandCase>& cases)
{
    for (const CommandCase& c : cases)
        EXPECT_EQ(Output(c.commands), c.lines) << c.name;
}

} // namespace testutil
