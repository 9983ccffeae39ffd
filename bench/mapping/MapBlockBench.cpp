// The block conversion of the value curves against converting value by value:
// the curves with a vector form should convert a block several times faster.
#include "basictools/math/mapping/MappingTools.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kBlockSize = 32;

std::vector<float> Positions()
{
    std::vector<float> positions(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i)
        positions[i] = static_cast<float>(i) / (kBlockSize - 1);
    return positions;
}

void MapBlock(benchmark::State& ioState, const char* inTag)
{
    const auto* curve = Brevoni::MappingTools::GetPotardMapping(inTag);
    const std::vector<float> positions = Positions();
    std::vector<float> block(kBlockSize);
    for (auto _ : ioState)
    {
        block = positions;
        curve->MapBlock(block.data(), kBlockSize);
        benchmark::DoNotOptimize(block.data());
    }
    ioState.SetItemsProcessed(ioState.iterations() * kBlockSize);
}

void MapEach(benchmark::State& ioState, const char* inTag)
{
    const auto* curve = Brevoni::MappingTools::GetPotardMapping(inTag);
    const std::vector<float> positions = Positions();
    std::vector<float> block(kBlockSize);
    for (auto _ : ioState)
    {
        for (int i = 0; i < kBlockSize; ++i)
            block[i] = curve->Map(positions[i]);
        benchmark::DoNotOptimize(block.data());
    }
    ioState.SetItemsProcessed(ioState.iterations() * kBlockSize);
}
} // namespace

BENCHMARK_CAPTURE(MapBlock, Exp, "Exp(4)");
BENCHMARK_CAPTURE(MapEach, Exp, "Exp(4)");
BENCHMARK_CAPTURE(MapBlock, BipolarExp, "BipolarExp(3)");
BENCHMARK_CAPTURE(MapEach, BipolarExp, "BipolarExp(3)");
BENCHMARK_CAPTURE(MapBlock, X, "X(2.5)");
BENCHMARK_CAPTURE(MapEach, X, "X(2.5)");
BENCHMARK_CAPTURE(MapBlock, BipolarVariableCenterInvPow, "BipolarVariableCenterInvPow(2,0.3)");
BENCHMARK_CAPTURE(MapEach, BipolarVariableCenterInvPow, "BipolarVariableCenterInvPow(2,0.3)");
