// The number conversions of the exchange file: ToFloat on every coordinate
// the reader meets, FloatStr on every coordinate a command writes, ToInt on
// the codes.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "BenchData.h"
#include "MyFunc.h"
#include "text/NumberText.h"

namespace {

// The tokens of the generated file's line records: realistic coordinates,
// a mix of grid values and 15-digit computed ones.
std::vector<std::u16string> CoordinateTokens()
{
    std::vector<std::u16string> tokens;
    for (const std::u16string& r : bench::Family(bench::Records(), bench::Kind::Lines)) {
        size_t start = 0;
        while (start < r.size()) {
            size_t end = r.find(u' ', start);
            if (end == std::u16string::npos)
                end = r.size();
            tokens.push_back(r.substr(start, end - start));
            start = end + 1;
        }
    }
    return tokens;
}

void BM_ToFloat(benchmark::State& state)
{
    const std::vector<std::u16string> tokens = CoordinateTokens();
    for (auto _ : state) {
        for (const std::u16string& t : tokens)
            benchmark::DoNotOptimize(ToFloat(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ToFloat);

void BM_FloatStr(benchmark::State& state)
{
    std::vector<double> values;
    for (const std::u16string& t : CoordinateTokens())
        values.push_back(ToFloat(t));
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(FloatStr(v));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FloatStr);

// The conversions alone, as the reader and the commands use them: over the
// token's view and into a buffer, without a text per number.
void BM_ParseFloat(benchmark::State& state)
{
    const std::vector<std::u16string> tokens = CoordinateTokens();
    for (auto _ : state) {
        for (const std::u16string& t : tokens)
            benchmark::DoNotOptimize(jwwgaibu::ParseFloat(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ParseFloat);

void BM_FormatFloat(benchmark::State& state)
{
    std::vector<double> values;
    for (const std::u16string& t : CoordinateTokens())
        values.push_back(ToFloat(t));
    std::array<char16_t, jwwgaibu::kFloatRoom> buf{};
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(jwwgaibu::FormatFloat(v, buf.data()));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFloat);

void BM_ToInt(benchmark::State& state)
{
    const std::vector<std::u16string> tokens = {u"1", u"2", u"10", u"101", u"$A", u"-3", u"16777215", u"0"};
    for (auto _ : state) {
        for (const std::u16string& t : tokens)
            benchmark::DoNotOptimize(ToInt(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ToInt);

} // namespace
