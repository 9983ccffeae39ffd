// One 32-sample block of each per-voice effect, and the cost of taking a
// chorus flanger's storage for a new voice and giving it back, which happens
// for every voice that starts or ends. A voice's two effect lines run two of
// these per block; at 48 kHz a block lasts 667 microseconds.
#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ChorusFlangerModule.h"
#include "processor/modules/DistortionModule.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ParametricEqualiserModule.h"
#include "processor/modules/PhaserModule.h"
#include "processor/modules/RingModulatorModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using namespace tarsine;

// A module of type Module wired with an audio input on input 0 (and input 1
// when it is the ring modulator's voice input), the rest of its inputs empty.
template <typename Module, typename Slot>
class Rig
{
public:
    explicit Rig(const std::vector<std::int16_t>& inPatch, int inAudioInputs)
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(48000.0);
        const ModuleTypeOperations operations = Module::GetOperations();
        std::vector<std::int16_t> words(inPatch.size() + 2, 0);
        std::copy(inPatch.begin(), inPatch.end(), words.begin() + 2);
        operations.mInit(words.data(), static_cast<int>(inPatch.size()), &mRecord, &mContext);
        for (int input = 0; input < inAudioInputs; ++input)
        {
            mSources[input].ResetAsBuffer(mBuffers.get());
            mSources[input].AddReader();
            float* samples = mSources[input].GetSamples();
            for (int n = 0; n < 32; ++n)
                samples[n] = 0.5f * std::sin(0.07f * static_cast<float>(n + 5 * input));
            mConnections[input].mAmount = 16384;
            mInputs[input] = &mSources[input];
            mCounts[input] = 1;
        }
        Construct();
    }

    void Construct()
    {
        const ModuleTypeOperations operations = Module::GetOperations();
        mModule->mContext = &mContext;
        mModule->mParameters = &mRecord;
        ModuleOutput* outputs = operations.mOutputs(mModule);
        for (int output = 0; output < operations.mOutputCount; ++output)
            outputs[output].ResetAsBuffer(mBuffers.get());
        operations.mConstruct(mModule);
        mModule->mTypeWord = static_cast<std::uint32_t>(Module::kModuleType) << 3;
        for (int output = 0; output < operations.mOutputCount; ++output)
            outputs[output].AddReader();
    }

    void Release()
    {
        const ModuleTypeOperations operations = Module::GetOperations();
        ModuleOutput* outputs = operations.mOutputs(mModule);
        for (int output = 0; output < operations.mOutputCount; ++output)
            outputs[output].ReleaseBuffer();
        if (operations.mRelease != nullptr)
            operations.mRelease(mModule);
    }

    void Process() { Module::GetOperations().mProcess(mModule, mConnections, mInputs, mCounts); }
    float* Output() { return Module::GetOperations().mOutputs(mModule)[0].GetSamples(); }

private:
    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModuleParameters mRecord;
    std::unique_ptr<Slot> mStorage = std::make_unique<Slot>();
    Module* mModule = reinterpret_cast<Module*>(mStorage->mBytes);
    ModuleOutput mSources[2];
    ModuleConnection mConnections[2];
    ModuleOutput* mInputs[2] = {};
    InputCount mCounts[16] = {};
};

constexpr std::int16_t kHalf = 8192;
constexpr std::int16_t kFull = 16384;

template <typename Module, typename Slot>
void RunBlocks(benchmark::State& ioState, const std::vector<std::int16_t>& inPatch, int inAudioInputs)
{
    Rig<Module, Slot> rig(inPatch, inAudioInputs);
    for (auto _ : ioState)
    {
        rig.Process();
        benchmark::DoNotOptimize(rig.Output());
    }
    ioState.SetItemsProcessed(ioState.iterations() * 32);
}

// Parameter words from index 0; the modules read theirs from index 7 on.
std::vector<std::int16_t> Words(std::initializer_list<std::pair<int, std::int16_t>> inValues)
{
    std::vector<std::int16_t> words(26, 0);
    for (const auto& [index, value] : inValues)
        words[static_cast<std::size_t>(index)] = value;
    return words;
}

void ChorusMono(benchmark::State& ioState)
{
    RunBlocks<ChorusFlangerModule, VoiceModuleWrapperE>(
        ioState, Words({{7, 3}, {8, kHalf}, {9, kHalf}, {10, kHalf}, {12, kHalf}, {13, kHalf}, {17, kHalf}}), 1);
}

void ChorusStereo(benchmark::State& ioState)
{
    RunBlocks<ChorusFlangerModule, VoiceModuleWrapperE>(
        ioState, Words({{8, kHalf}, {9, kHalf}, {10, kHalf}, {12, kHalf}, {13, kHalf}, {17, kHalf}}), 2);
}

void Distortion(benchmark::State& ioState)
{
    const auto model = static_cast<std::int16_t>(ioState.range(0));
    RunBlocks<DistortionModule, VoiceModuleWrapperA>(
        ioState, Words({{7, kHalf}, {8, kFull}, {9, model}, {12, 1}, {14, kFull}}), 1);
}

void Phaser(benchmark::State& ioState)
{
    RunBlocks<PhaserModule, VoiceModuleWrapperA>(
        ioState, Words({{7, 6}, {8, kHalf}, {9, kHalf}, {10, kHalf}, {11, kHalf}, {13, kHalf}, {14, 2}}), 1);
}

void Equaliser(benchmark::State& ioState)
{
    RunBlocks<ParametricEqualiserModule, VoiceModuleWrapperC>(
        ioState,
        Words({{8, 12000}, {10, 12000}, {13, 4000}, {16, 12000}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, kFull}}), 1);
}

void RingModulator(benchmark::State& ioState)
{
    RunBlocks<RingModulatorModule, VoiceModuleWrapperC>(ioState, Words({{7, kHalf}, {8, kHalf}, {15, kHalf}}), 2);
}

// A voice ending and the next one starting in the same storage after the
// lines were filled: neither may touch the 512 KB of delay memory.
void ChorusReleaseAndConstruct(benchmark::State& ioState)
{
    Rig<ChorusFlangerModule, VoiceModuleWrapperE> rig(Words({{8, kHalf}, {10, kHalf}, {17, kHalf}}), 1);
    for (int block = 0; block < 300; ++block)
        rig.Process();
    for (auto _ : ioState)
    {
        rig.Release();
        rig.Construct();
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(ChorusMono);
BENCHMARK(ChorusStereo);
BENCHMARK(Distortion)->DenseRange(0, 6);
BENCHMARK(Phaser);
BENCHMARK(Equaliser);
BENCHMARK(RingModulator);
BENCHMARK(ChorusReleaseAndConstruct);
