// The time of each step, for the --timings of the project's own programs.
#pragma once

#include <array>
#include <charconv>
#include <chrono>
#include <string>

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
