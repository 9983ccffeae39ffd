#pragma once

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace tarsine::test
{
inline std::int16_t FractionWord(float inFraction)
{
    const long word = std::lround(static_cast<double>(inFraction) * 16384.0);
    return static_cast<std::int16_t>(std::clamp(word, -32768L, 32767L));
}

// Shape word of a control connection: curve 0 passes the amount, scale index
// 0 multiplies by 1 and 6 by 108.
inline std::uint16_t ShapeWord(int inCurve, int inScale)
{
    return static_cast<std::uint16_t>((inScale << 4) | inCurve);
}

// One module of type Module in storage of class Slot, wired the way the kernel
// wires it: audio sources are buffer outputs, control sources value outputs,
// and the connection list is ordered input by input. The type is driven
// through its operations, so that it need not be in the kernel's type table.
template <typename Module, typename Slot>
class EffectModuleHarness
{
public:
    static constexpr int kBlockSize = BlockBufferPool::kBlockSize;

    explicit EffectModuleHarness(double inSampleRate = 48000.0)
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(inSampleRate);
    }

    const ModuleTypeOperations& Operations() const { return mOperations; }
    ModuleParameters& Record() { return mRecord; }
    EngineContext& Context() { return mContext; }
    Slot& Storage() { return *mStorage; }
    Module& Get() { return *reinterpret_cast<Module*>(mStorage->mBytes); }

    // Decodes a whole patch block holding the given parameter fractions (every
    // other parameter word 0).
    void Init(const std::map<int, std::int16_t>& inWords)
    {
        const int count = inWords.empty() ? 0 : inWords.rbegin()->first + 1;
        std::vector<std::int16_t> words(static_cast<std::size_t>(count + 2), 0);
        for (const auto& [parameter, word] : inWords)
            words[static_cast<std::size_t>(parameter + 2)] = word;
        mOperations.mInit(words.data(), count, &mRecord, &mContext);
    }

    // Sets one parameter from a raw word; answers the display value and kind
    // (kind -1 when nothing was reported).
    std::pair<float, int> SetRaw(int inIndex, std::int16_t inWord)
    {
        float display = -12345.0f;
        int kind = -1;
        mOperations.mSetParameter(inWord, inIndex, &display, &kind, &mRecord, &mContext);
        return {display, kind};
    }
    std::pair<float, int> Set(int inIndex, float inFraction) { return SetRaw(inIndex, FractionWord(inFraction)); }

    // Builds the module in its storage as the kernel does and gives every
    // output a reader.
    Module& Construct()
    {
        auto& module = Get();
        module.mContext = &mContext;
        module.mParameters = &mRecord;
        module.mTypeWord = 0;
        ModuleOutput* outputs = mOperations.mOutputs(&module);
        for (int output = 0; output < mOperations.mOutputCount; ++output)
        {
            if (mOperations.mOutputForm == ModuleTypeOperations::OutputForm::kValue)
                outputs[output].ResetAsValue();
            else
                outputs[output].ResetAsBuffer(mBuffers.get());
        }
        mOperations.mConstruct(&module);
        module.mTypeWord = static_cast<std::uint32_t>(Module::kModuleType) << 3;
        for (int output = 0; output < mOperations.mOutputCount; ++output)
            outputs[output].AddReader();
        return module;
    }

    void Release()
    {
        ModuleOutput* outputs = mOperations.mOutputs(&Get());
        for (int output = 0; output < mOperations.mOutputCount; ++output)
            outputs[output].ReleaseBuffer();
        if (mOperations.mRelease != nullptr)
            mOperations.mRelease(&Get());
    }

    // A block buffer feeding inInput; the caller fills its 32 samples.
    float* AddAudio(int inInput, float inAmount = 1.0f)
    {
        ModuleOutput& source = mSources.emplace_back();
        source.ResetAsBuffer(mBuffers.get());
        source.AddReader();
        Add(inInput, source, FractionWord(inAmount), 0);
        return source.GetSamples();
    }

    // A gate state (0 idle, 1 note on, 2 held, 3 note off) feeding inInput.
    ModuleOutput& AddGate(int inInput, std::int32_t inState)
    {
        ModuleOutput& source = AddControl(inInput, 0.0f);
        source.SetState(inState);
        return source;
    }

    // A control value feeding inInput.
    ModuleOutput& AddControl(int inInput, float inValue, float inAmount = 1.0f, std::uint16_t inShape = 0)
    {
        ModuleOutput& source = mSources.emplace_back();
        source.ResetAsValue();
        source.SetValue(inValue);
        Add(inInput, source, FractionWord(inAmount), inShape);
        return source;
    }

    float* Output(int inOutput) { return mOperations.mOutputs(&Get())[inOutput].GetSamples(); }

    void Process()
    {
        if (mWires.empty())
        {
            mOperations.mProcess(&Get(), nullptr, nullptr, nullptr);
            return;
        }
        std::stable_sort(mWires.begin(), mWires.end(),
                         [](const Wire& inA, const Wire& inB) { return inA.mInput < inB.mInput; });
        mConnections.clear();
        mInputs.clear();
        std::fill(std::begin(mCounts), std::end(mCounts), InputCount{0});
        for (const Wire& wire : mWires)
        {
            mConnections.push_back(wire.mConnection);
            mInputs.push_back(wire.mSource);
            ++mCounts[wire.mInput];
        }
        mOperations.mProcess(&Get(), mConnections.data(), mInputs.data(), mCounts);
    }

private:
    struct Wire
    {
        int mInput;
        ModuleConnection mConnection;
        ModuleOutput* mSource;
    };

    void Add(int inInput, ModuleOutput& inSource, std::int16_t inAmount, std::uint16_t inShape)
    {
        ModuleConnection connection;
        connection.mAmount = inAmount;
        connection.mShape = inShape;
        connection.mWord = static_cast<std::uint32_t>(inInput) << 24;
        mWires.push_back({inInput, connection, &inSource});
    }

    ModuleTypeOperations mOperations = Module::GetOperations();
    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModuleParameters mRecord;
    std::unique_ptr<Slot> mStorage = std::make_unique<Slot>();
    std::deque<ModuleOutput> mSources;
    std::vector<Wire> mWires;
    std::vector<ModuleConnection> mConnections;
    std::vector<ModuleOutput*> mInputs;
    InputCount mCounts[16] = {};
};

// True when every sample is finite and either 0 or a normal number.
inline bool IsClean(const float* inSamples, int inCount)
{
    return std::all_of(inSamples, inSamples + inCount, [](float inSample) {
        return std::isfinite(inSample) && std::fpclassify(inSample) != FP_SUBNORMAL;
    });
}
} // namespace tarsine::test
