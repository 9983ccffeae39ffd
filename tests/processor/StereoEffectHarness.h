#pragma once

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <xmmintrin.h>

namespace StereoEffectTests
{
using namespace tarsine;

inline std::int16_t ToWord(float inValue)
{
    return static_cast<std::int16_t>(std::lround(inValue * 16384.0f));
}

// Runs one effect module the way a module slot does: two audio inputs fed
// from buffer outputs with one connection each, control inputs fed from value
// outputs, both audio outputs read. The module is built in pool-sized storage
// exactly as the kernel builds it.
template <typename Module, typename Storage>
class EffectHarness
{
public:
    static constexpr int kInputCount = 10;
    static constexpr int kBlock = BlockBufferPool::kBlockSize;

    explicit EffectHarness(double inSampleRate = 48000.0)
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(inSampleRate);
        for (int side = 0; side < 2; ++side)
        {
            mAudioSources[side].ResetAsBuffer(mBuffers.get());
            mAudioSources[side].AddReader();
            mConnections[side].mAmount = 16384;
            mInputs[side] = &mAudioSources[side];
            mCounts[side] = 1;
        }
    }

    static const ModuleTypeOperations& Operations()
    {
        static constexpr ModuleTypeOperations sOperations = Module::GetOperations();
        return sOperations;
    }

    void SetAmounts(float inLeft, float inRight)
    {
        mConnections[0].mAmount = ToWord(inLeft);
        mConnections[1].mAmount = ToWord(inRight);
    }

    // One value source on control input inInput (2..9), shape word 0.
    void SetControl(int inInput, float inValue, float inAmount = 1.0f)
    {
        mControlSource.ResetAsValue();
        mControlSource.SetValue(inValue);
        mConnections[2].mAmount = ToWord(inAmount);
        mConnections[2].mShape = 0;
        mInputs[2] = &mControlSource;
        std::fill(mCounts + 2, mCounts + kInputCount, 0);
        mCounts[inInput] = 1;
    }

    // A patch block whose parameter k holds inValues[k - inFirst].
    void Init(int inFirst, const std::vector<float>& inValues)
    {
        std::vector<std::int16_t> words(static_cast<std::size_t>(inFirst + 2) + inValues.size(), 0);
        for (std::size_t k = 0; k < inValues.size(); ++k)
            words[static_cast<std::size_t>(inFirst + 2) + k] = ToWord(inValues[k]);
        Operations().mInit(words.data(), static_cast<int>(words.size()), &mRecord, &mContext);
    }

    float Set(int inIndex, float inValue, int* outKind = nullptr) { return SetRaw(inIndex, ToWord(inValue), outKind); }

    float SetRaw(int inIndex, std::int16_t inRaw, int* outKind = nullptr)
    {
        float display = -12345.0f;
        int kind = -1;
        Operations().mSetParameter(inRaw, inIndex, &display, &kind, &mRecord, &mContext);
        if (outKind != nullptr)
            *outKind = kind;
        return display;
    }

    // Builds the module in the harness's one pool slot, over whatever the
    // last module left there; inStaleBytes first fills the slot with all bits
    // set (NaN doubles).
    Module& Build(bool inStaleBytes = false)
    {
        if (mStorage == nullptr)
            mStorage = std::make_unique<Storage>();
        if (inStaleBytes)
            std::memset(mStorage->mBytes, 0xFF, sizeof(mStorage->mBytes));
        auto* module = reinterpret_cast<Module*>(mStorage->mBytes);
        module->mContext = &mContext;
        module->mParameters = &mRecord;
        module->mTypeWord = 0;
        ModuleOutput* outputs = Operations().mOutputs(module);
        for (int output = 0; output < Operations().mOutputCount; ++output)
            outputs[output].ResetAsBuffer(mBuffers.get());
        Operations().mConstruct(module);
        module->mTypeWord = static_cast<std::uint32_t>(Module::kModuleType) << 3 | 1u << 11;
        outputs[0].AddReader();
        outputs[1].AddReader();
        mModule = module;
        return *module;
    }

    Module& GetModule() { return *mModule; }

    // Renders whole blocks; inputs shorter than inCount are padded with silence.
    void Render(const std::vector<float>& inLeft, const std::vector<float>& inRight, int inCount,
                std::vector<float>& outLeft, std::vector<float>& outRight)
    {
        outLeft.assign(static_cast<std::size_t>(inCount), 0.0f);
        outRight.assign(static_cast<std::size_t>(inCount), 0.0f);
        ModuleOutput* outputs = Operations().mOutputs(mModule);
        for (int start = 0; start < inCount; start += kBlock)
        {
            for (int side = 0; side < 2; ++side)
            {
                const std::vector<float>& input = side == 0 ? inLeft : inRight;
                float* samples = mAudioSources[side].GetSamples();
                for (int j = 0; j < kBlock; ++j)
                {
                    const auto index = static_cast<std::size_t>(start + j);
                    samples[j] = index < input.size() ? input[index] : 0.0f;
                }
            }
            Operations().mProcess(mModule, mConnections, mInputs, mCounts);
            const int count = std::min(kBlock, inCount - start);
            for (int side = 0; side < 2; ++side)
            {
                const float* samples = outputs[side].GetSamples();
                std::vector<float>& output = side == 0 ? outLeft : outRight;
                std::copy(samples, samples + count, output.begin() + start);
            }
        }
    }

    void RenderSilence(int inCount, std::vector<float>& outLeft, std::vector<float>& outRight)
    {
        Render({}, {}, inCount, outLeft, outRight);
    }

    EngineContext mContext;
    ModuleParameters mRecord;

private:
    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    std::unique_ptr<Storage> mStorage;
    Module* mModule = nullptr;
    ModuleOutput mAudioSources[2];
    ModuleOutput mControlSource;
    ModuleConnection mConnections[3];
    ModuleOutput* mInputs[3] = {};
    InputCount mCounts[kInputCount] = {};
};

inline std::vector<float> Impulse(int inAt, float inHeight = 1.0f)
{
    std::vector<float> signal(static_cast<std::size_t>(inAt + 1), 0.0f);
    signal.back() = inHeight;
    return signal;
}

inline std::vector<float> Noise(int inCount, unsigned inSeed)
{
    std::mt19937 generator(inSeed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    std::vector<float> signal(static_cast<std::size_t>(inCount));
    for (float& sample : signal)
        sample = distribution(generator);
    return signal;
}

inline std::vector<float> Sine(int inCount, double inFrequency, double inSampleRate, float inAmplitude = 0.5f)
{
    std::vector<float> signal(static_cast<std::size_t>(inCount));
    for (int n = 0; n < inCount; ++n)
        signal[static_cast<std::size_t>(n)] =
            inAmplitude * static_cast<float>(std::sin(2.0 * M_PI * inFrequency * n / inSampleRate));
    return signal;
}

inline double Energy(const std::vector<float>& inSignal, int inFrom, int inTo)
{
    double sum = 0.0;
    for (int n = inFrom; n < inTo; ++n)
        sum += static_cast<double>(inSignal[static_cast<std::size_t>(n)]) * inSignal[static_cast<std::size_t>(n)];
    return sum;
}

// First sample whose magnitude exceeds inThreshold, or -1.
inline int FirstAbove(const std::vector<float>& inSignal, float inThreshold, int inFrom = 0)
{
    for (std::size_t n = static_cast<std::size_t>(inFrom); n < inSignal.size(); ++n)
        if (std::fabs(inSignal[n]) > inThreshold)
            return static_cast<int>(n);
    return -1;
}

// Samples that are NaN, infinite or denormal.
inline int CountUnclean(const std::vector<float>& inSignal)
{
    return static_cast<int>(std::count_if(inSignal.begin(), inSignal.end(), [](float inSample) {
        const int category = std::fpclassify(inSample);
        return category == FP_NAN || category == FP_INFINITE || category == FP_SUBNORMAL;
    }));
}

// Plays the same sound through two harnesses block by block and keeps what
// each put out; inBeforeBlock runs before every block, to hold one of them
// in a chosen state. A null sound is silence.
template <typename Harness, typename BeforeBlock>
class TwinPlayer
{
public:
    static constexpr int kBlock = 32;

    TwinPlayer(Harness& ioFirst, Harness& ioSecond, BeforeBlock inBeforeBlock)
        : mHarnesses{&ioFirst, &ioSecond}, mBeforeBlock(inBeforeBlock)
    {
    }

    void Play(const std::vector<float>* inSound, int inCount)
    {
        std::vector<float> left;
        std::vector<float> right;
        for (int start = 0; start < inCount; start += kBlock)
        {
            const auto block = [&](int inSide) {
                if (inSound == nullptr)
                    return std::vector<float>(kBlock, 0.0f);
                const auto first = inSound[inSide].begin() + start;
                return std::vector<float>(first, first + kBlock);
            };
            mBeforeBlock();
            for (int which = 0; which < 2; ++which)
            {
                mHarnesses[which]->Render(block(0), block(1), kBlock, left, right);
                mOutputs[which][0].insert(mOutputs[which][0].end(), left.begin(), left.end());
                mOutputs[which][1].insert(mOutputs[which][1].end(), right.begin(), right.end());
            }
        }
    }

    // Whether both put out the same bits on both sides.
    bool SameOutputs() const
    {
        for (int side = 0; side < 2; ++side)
        {
            const std::vector<float>& first = mOutputs[0][side];
            const std::vector<float>& second = mOutputs[1][side];
            if (first.size() != second.size() ||
                std::memcmp(first.data(), second.data(), first.size() * sizeof(float)) != 0)
                return false;
        }
        return true;
    }

    std::vector<float> mOutputs[2][2];

private:
    Harness* mHarnesses[2];
    BeforeBlock mBeforeBlock;
};

// Sets or clears the processor's flush-to-zero and denormals-are-zero modes
// for one scope, so that a test sees what an unflushed host would produce.
class FlushToZeroScope
{
public:
    explicit FlushToZeroScope(bool inEnabled) : mSaved(_mm_getcsr())
    {
        constexpr unsigned kModes = 0x8040; // FTZ | DAZ
        _mm_setcsr(inEnabled ? (mSaved | kModes) : (mSaved & ~kModes));
    }
    ~FlushToZeroScope() { _mm_setcsr(mSaved); }
    FlushToZeroScope(const FlushToZeroScope&) = delete;
    FlushToZeroScope& operator=(const FlushToZeroScope&) = delete;

private:
    unsigned mSaved;
};
} // namespace StereoEffectTests
