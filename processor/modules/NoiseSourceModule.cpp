#include "processor/modules/NoiseSourceModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/PatchBlockWords.h"
#include "processor/modules/RecordedNoiseTables.h"

#include <algorithm>
#include <array>

namespace tarsine
{
static_assert(sizeof(NoiseSourceModule) <= sizeof(VoiceModuleWrapperC), "the noise source must fit its pool slot");
static_assert(NoiseSourceModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kBlockSize = 32;
constexpr int kTableSwitchParameter = 3;
constexpr int kFirstLevelParameter = 7;
constexpr int kFirstKindParameter = 12;
constexpr std::uint32_t kMultiplier = 296314169u;
constexpr std::uint32_t kIncrement = 970633518u;
constexpr float kWhiteScale = 2.3283064e-10f;
constexpr float kDitherScale = 2.3283064e-15f;
constexpr float kDitherOffset = 0.000005f;
// What the short loop gives while the engine's noise tables are switched off.
constexpr float kSwitchedOffValue = 0.00001f;

// The generator n + 1 steps ahead in one step: state x a + c. Every sample's
// state comes straight from the block's first, so that the block's samples do
// not wait for each other.
struct Jump
{
    std::uint32_t mMultiplier;
    std::uint32_t mIncrement;
};

constexpr std::array<Jump, kBlockSize> MakeJumps()
{
    std::array<Jump, kBlockSize> jumps{};
    Jump jump{kMultiplier, kIncrement};
    for (Jump& entry : jumps)
    {
        entry = jump;
        jump = {jump.mMultiplier * kMultiplier, jump.mIncrement * kMultiplier + kIncrement};
    }
    return jumps;
}

constexpr std::array<Jump, kBlockSize> kJumps = MakeJumps();

std::uint32_t StateAfter(std::uint32_t inState, int inSample)
{
    const Jump& jump = kJumps[static_cast<std::size_t>(inSample)];
    return inState * jump.mMultiplier + jump.mIncrement;
}

// The block's reads of a loop of inLength samples from ioPosition on, in runs
// that stop at the loop's end, so that no sample waits for a wrap test:
// inRun(first sample, first position, count).
template <typename Run>
void ForEachLoopRun(std::int32_t& ioPosition, int inLength, Run&& inRun)
{
    std::int32_t position = ioPosition >= 0 && ioPosition < inLength ? ioPosition : 0;
    for (int sample = 0; sample < kBlockSize;)
    {
        const int count = std::min(kBlockSize - sample, inLength - position);
        inRun(sample, position, count);
        sample += count;
        position += count;
        if (position >= inLength)
            position = 0;
    }
    ioPosition = position;
}
} // namespace

void NoiseSourceModule::ChooseTables(ModuleParameters& ioRecord, const EngineContext& inContext)
{
    if (ioRecord.Int(kTableSwitchValue) != kRateChosenTables)
        return;
    const float rate = inContext.mSampleRate;
    if (rate == 44100.0f || rate == 48000.0f)
        ioRecord.Int(kTableSetValue) = RecordedNoiseTables::kStandardRateSet;
    else if (rate == 88200.0f || rate >= 96000.0f)
        ioRecord.Int(kTableSetValue) = RecordedNoiseTables::kHighRateSet;
}

void NoiseSourceModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                             EngineContext* inContext)
{
    const PatchBlockWords words(inWords, inWordCount);
    ModuleParameters& record = *ioRecord;
    record.Int(kTableSwitchValue) = words.Raw(kTableSwitchParameter);
    for (int output = 0; output < kOutputCount; ++output)
    {
        record.Float(kFirstLevelValue + output) = words.Fraction(kFirstLevelParameter + output);
        record.Int(kFirstKindValue + output) = words.Raw(kFirstKindParameter + output);
    }
    ChooseTables(record, *inContext);
}

void NoiseSourceModule::SetParameter(std::int16_t inValue, int inIndex, float*, int*, ModuleParameters* ioRecord,
                                     EngineContext*)
{
    if (inIndex >= kFirstLevelParameter && inIndex < kFirstLevelParameter + kOutputCount)
        ioRecord->Float(kFirstLevelValue + inIndex - kFirstLevelParameter) = PatchWordToFloat(inValue);
    else if (inIndex >= kFirstKindParameter && inIndex < kFirstKindParameter + kOutputCount)
        ioRecord->Int(kFirstKindValue + inIndex - kFirstKindParameter) = inValue;
}

void NoiseSourceModule::Construct(KernelModule* ioModule)
{
    auto* noise = static_cast<NoiseSourceModule*>(ioModule);
    noise->mPositionA = 0;
    noise->mPositionB = 0;
    noise->mPositionShort = 0;
    noise->mWhiteState = 0;
    noise->mDitherState = 0;
}

void NoiseSourceModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const*,
                                const InputCount*)
{
    auto* noise = static_cast<NoiseSourceModule*>(ioModule);
    ModuleParameters& record = *noise->mParameters;
    ChooseTables(record, *noise->mContext);
    const RecordedNoiseTables::Loops loops = RecordedNoiseTables::Get(record.Int(kTableSetValue));
    for (int output = 0; output < kOutputCount; ++output)
    {
        float* samples = noise->mOutputs[output].GetWritableSamples();
        const std::int32_t kind = record.Int(kFirstKindValue + output);
        if (samples == nullptr || kind == kOff)
            continue;
        const float level = record.Float(kFirstLevelValue + output);
        switch (kind)
        {
            case kLoopA:
                noise->RenderLoop(loops.mA, noise->mPositionA, RecordedNoiseTables::kLongLoopLength, level, samples);
                break;
            case kLoopB:
                noise->RenderLoop(loops.mB, noise->mPositionB, RecordedNoiseTables::kLongLoopLength, level, samples);
                break;
            case kWhite: noise->RenderWhite(level, samples); break;
            case kShortLoop: noise->RenderShortLoop(loops.mShort, level, samples); break;
            default: break;
        }
    }
}

void NoiseSourceModule::RenderLoop(const float* inLoop, std::int32_t& ioPosition, int inLength, float inLevel,
                                   float* outSamples)
{
    // Until a set has been chosen there is nothing recorded to play.
    if (inLoop == nullptr)
    {
        std::fill_n(outSamples, kBlockSize, 0.0f);
        return;
    }
    ForEachLoopRun(ioPosition, inLength, [&](int inFirst, std::int32_t inPosition, int inCount) {
        for (int sample = 0; sample < inCount; ++sample)
            outSamples[inFirst + sample] = inLevel * inLoop[inPosition + sample];
    });
}

void NoiseSourceModule::RenderWhite(float inLevel, float* outSamples)
{
    const std::uint32_t state = mWhiteState;
    for (int sample = 0; sample < kBlockSize; ++sample)
        outSamples[sample] = (static_cast<float>(StateAfter(state, sample)) * kWhiteScale + 0.5f) * inLevel;
    mWhiteState = StateAfter(state, kBlockSize - 1);
}

void NoiseSourceModule::RenderShortLoop(const float* inLoop, float inLevel, float* outSamples)
{
    if (mContext->mNoiseTableSwitch != 1)
    {
        std::fill_n(outSamples, kBlockSize, kSwitchedOffValue);
        return;
    }
    const std::uint32_t state = mDitherState;
    ForEachLoopRun(mPositionShort, RecordedNoiseTables::kShortLoopLength,
                   [&](int inFirst, std::int32_t inPosition, int inCount) {
                       for (int index = 0; index < inCount; ++index)
                       {
                           const int sample = inFirst + index;
                           const float recorded = inLoop != nullptr ? inLevel * inLoop[inPosition + index] : 0.0f;
                           outSamples[sample] = recorded + static_cast<float>(StateAfter(state, sample)) * kDitherScale +
                                                kDitherOffset;
                       }
                   });
    mDitherState = StateAfter(state, kBlockSize - 1);
}

ModuleOutput* NoiseSourceModule::Outputs(KernelModule* ioModule)
{
    return static_cast<NoiseSourceModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
