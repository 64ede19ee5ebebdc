// What the command-line tools built on the library share: the folder the
// host puts the exchange file in, and the time of each step for --timings.
#pragma once

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

// The executable's folder: the link the kernel keeps where there is one,
// else the folder of argv[0].
inline std::filesystem::path ExeFolder(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path();
}

// Milliseconds since the last call, for --timings.
class StepClock {
public:
    double Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> step = now - last_;
        last_ = now;
        return step.count();
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Milliseconds with three decimals, the full stop whatever the locale.
inline std::string Ms(double ms)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), ms,
                                      std::chars_format::fixed, 3);
    return std::string(buffer.data(), result.ptr);
}
