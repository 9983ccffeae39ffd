// What switching a stereo effect unit on costs the audio thread, and what one
// block of each unit costs, against the block budget (32 samples: 667 us at
// 48 kHz, 333 us at 96 kHz). The clears measure what building the delay and
// the reverb would cost if their memory were wiped when they are selected.
#include "StereoEffectHarness.h"

#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ReverbModule.h"
#include "processor/modules/StereoDelayModule.h"
#include "processor/modules/StereoPhaserModule.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include <sys/mman.h>

namespace
{
using namespace StereoEffectTests;

template <typename Module, typename Storage>
void Build(benchmark::State& ioState)
{
    EffectHarness<Module, Storage> harness;
    harness.Init(Module::kFirstParameter, std::vector<float>(Module::kLastParameter - Module::kFirstParameter + 1, 0.5f));
    for (auto _ : ioState)
        benchmark::DoNotOptimize(&harness.Build());
}

void ClearMemory(benchmark::State& ioState, std::size_t inBytes)
{
    auto storage = std::make_unique<VoiceModuleWrapperF>();
    for (auto _ : ioState)
    {
        std::memset(storage->mBytes, 0, inBytes);
        benchmark::ClobberMemory();
    }
    ioState.SetBytesProcessed(static_cast<std::int64_t>(ioState.iterations()) * static_cast<std::int64_t>(inBytes));
}

// The first selection after the kernel is built: the pool slot's pages have
// never been touched, so a clear also pays for mapping them.
void ClearFreshMemory(benchmark::State& ioState, std::size_t inBytes)
{
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        // Fresh pages straight from the system, as the pool's slots are.
        void* storage = mmap(nullptr, inBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ioState.ResumeTiming();
        std::memset(storage, 0, inBytes);
        benchmark::ClobberMemory();
        ioState.PauseTiming();
        munmap(storage, inBytes);
        ioState.ResumeTiming();
    }
}

template <typename Module, typename Storage>
void RenderBlock(benchmark::State& ioState)
{
    EffectHarness<Module, Storage> harness;
    harness.Init(Module::kFirstParameter, std::vector<float>(Module::kLastParameter - Module::kFirstParameter + 1, 0.5f));
    harness.Build();
    const std::vector<float> noise = Noise(32, 1);
    std::vector<float> left;
    std::vector<float> right;
    for (auto _ : ioState)
    {
        harness.Render(noise, noise, 32, left, right);
        benchmark::DoNotOptimize(left.data());
    }
}
} // namespace

BENCHMARK(Build<StereoDelayModule, VoiceModuleWrapperF>)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build<ReverbModule, VoiceModuleWrapperF>)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build<StereoPhaserModule, VoiceModuleWrapperA>)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClearMemory, delay_lines, 2 * StereoDelayModule::kLineLength * sizeof(double))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClearMemory, reverb_lines,
                  (ReverbModule::kLineCount * ReverbModule::kLineLength + 2 * ReverbModule::kPreDelayLength) *
                      sizeof(double))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClearFreshMemory, delay_lines, 2 * StereoDelayModule::kLineLength * sizeof(double))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClearFreshMemory, reverb_lines,
                  (ReverbModule::kLineCount * ReverbModule::kLineLength + 2 * ReverbModule::kPreDelayLength) *
                      sizeof(double))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderBlock<StereoDelayModule, VoiceModuleWrapperF>)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderBlock<ReverbModule, VoiceModuleWrapperF>)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderBlock<StereoPhaserModule, VoiceModuleWrapperA>)->Unit(benchmark::kMicrosecond);
