// Reading: tokenising and interpreting the records of each family, decoding
// the file's bytes, and OpenTempFile on the whole generated file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchData.h"
#include "TestPeer.h"
#include "platform/TextFile.h"

namespace {

using bench::Kind;

// The records of one family, one after the other into one object, as the
// reader meets them in the file. Items are records.
void BM_ReadFamily(benchmark::State& state, Kind kind)
{
    const std::vector<std::u16string> records = bench::Family(bench::Records(), kind);
    int64_t units = 0;
    for (const std::u16string& r : records)
        units += static_cast<int64_t>(r.size());
    TJGdata d;
    for (auto _ : state) {
        state.PauseTiming();
        d.DataInit();
        state.ResumeTiming();
        for (const std::u16string& r : records)
            TJGdataTestPeer::ParseTempFile(d, r);
        benchmark::DoNotOptimize(d.EntN);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
    state.SetBytesProcessed(state.iterations() * units * 2);
}
BENCHMARK_CAPTURE(BM_ReadFamily, header, Kind::Header);
BENCHMARK_CAPTURE(BM_ReadFamily, attributes, Kind::Attributes);
BENCHMARK_CAPTURE(BM_ReadFamily, lines, Kind::Lines);
BENCHMARK_CAPTURE(BM_ReadFamily, texts, Kind::Texts);
BENCHMARK_CAPTURE(BM_ReadFamily, solids, Kind::Solids);
BENCHMARK_CAPTURE(BM_ReadFamily, circles_arcs, Kind::CirclesArcs);
BENCHMARK_CAPTURE(BM_ReadFamily, points_marks, Kind::PointsMarks);
BENCHMARK_CAPTURE(BM_ReadFamily, blocks, Kind::Blocks);

// The file's bytes to UTF-16 text: code page 932, or UTF-8 after its mark.
void BM_DecodeText(benchmark::State& state, const char* encoding)
{
    const std::string bytes = bench::DataBytes(encoding);
    for (auto _ : state) {
        jwwgaibu::TextEncoding enc{};
        benchmark::DoNotOptimize(jwwgaibu::DecodeText(bytes, enc));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecodeText, cp932, "cp932");
BENCHMARK_CAPTURE(BM_DecodeText, utf8, "utf8");

// The whole read of a run: a new object, OpenTempFile, the object freed.
// Items are entities.
void BM_OpenTempFile(benchmark::State& state, const char* encoding)
{
    const std::string bytes = bench::DataBytes(encoding);
    int64_t entities = 0;
    for (auto _ : state) {
        TJGdata d;
        d.OpenTempFile(bench::DataFile(encoding));
        entities = d.EntN;
    }
    state.SetItemsProcessed(state.iterations() * entities);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_OpenTempFile, cp932, "cp932")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenTempFile, utf8, "utf8")->Unit(benchmark::kMillisecond);

} // namespace
