// Output: S_EntAll and S_EntAllp over the entities read from the generated
// file, and the write-back of their commands.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchData.h"
#include "TestPeer.h"

namespace {

// The first n entities of the generated file, read record by record.
void ReadEntities(TJGdata& d, int64_t n)
{
    for (const std::u16string& r : bench::Records()) {
        if (d.EntN >= n)
            break;
        TJGdataTestPeer::ParseTempFile(d, r);
    }
}

// One re-emission after S_Init into an empty buffer. Items are entities.
template <bool Polylines>
void BM_Reemit(benchmark::State& state)
{
    TJGdata d;
    ReadEntities(d, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        d.StopJwwGaibu();
        d.S_Init();
        state.ResumeTiming();
        if constexpr (Polylines)
            d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        else
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        benchmark::DoNotOptimize(d.t_MemN);
    }
    state.SetItemsProcessed(state.iterations() * d.EntN);
    state.SetComplexityN(d.EntN);
}
BENCHMARK_TEMPLATE(BM_Reemit, false)->Name("BM_S_EntAll")
    ->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Reemit, true)->Name("BM_S_EntAllp")
    ->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// SaveTempFile of the commands S_EntAll makes of the whole file: code page
// 932 without, UTF-8 with byte-order mark. Bytes are the file written.
void BM_SaveTempFile(benchmark::State& state, const char* encoding)
{
    TJGdata d;
    bench::ReadFile(d, encoding);
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const std::filesystem::path out =
        std::filesystem::path(M284_BENCH_DATA_DIR) / ("saved-" + std::string(encoding) + ".txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(d.SaveTempFile(out.u16string()));
    state.SetItemsProcessed(state.iterations() * d.t_MemN);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(out)));
    std::filesystem::remove(out);
}
BENCHMARK_CAPTURE(BM_SaveTempFile, cp932, "cp932")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveTempFile, utf8, "utf8")->Unit(benchmark::kMillisecond);

} // namespace
