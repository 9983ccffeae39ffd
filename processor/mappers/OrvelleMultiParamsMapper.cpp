#include "processor/mappers/OrvelleMultiParamsMapper.h"

#include "processor/kernel/KernelMessage.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/kernel/SoftwareKernel.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/modules/EffectCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr int kGlobal = 0;
constexpr int kEffectRouterPosition = 34;
// Levels of the two parts' input pairs and the master level of the router.
constexpr int kFirstPartLevelWord = 7;
constexpr int kSecondPartLevelWord = 11;
constexpr int kMasterLevelWord = 28;
constexpr std::int32_t kKeyboardModeIndex = 927;
constexpr int kLayeredKeyboard = 1;
constexpr float kReferencePitch = 440.0f;
// Master tune spans about a semitone around 440 Hz: 427 to 453 Hz.
constexpr float kTuneSpan = 26.0f;
constexpr float kWordToValue = 1.0f / 16384.0f;
constexpr std::int32_t kServed[] = {184, 185, 187, 188, 234, 235, 932, 933, 934, 935, 966, 968,
                                    981, 982, 983, 984, 985};

std::uint16_t Truncated(double inValue)
{
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(std::trunc(inValue)));
}

float OnOffValue(bool inOn)
{
    return inOn ? 0.75f : 0.25f;
}
} // namespace

OrvelleMultiParamsMapper::OrvelleMultiParamsMapper(tarsine::OrvelleKernelProgram& inProgram,
                                                   ParameterMapping& inParameters)
    : mProgram(inProgram), mParameters(inParameters)
{
}

bool OrvelleMultiParamsMapper::Serves(std::int32_t inIndex)
{
    return std::find(std::begin(kServed), std::end(kServed), inIndex) != std::end(kServed);
}

void OrvelleMultiParamsMapper::SetValue(std::int32_t inIndex, float inValue)
{
    const float value = Sanitise(inValue);
    auto& mode = mProgram.GetProgramMode();
    tarsine::EngineContext& context = mProgram.GetKernel().GetContext();
    switch (inIndex)
    {
        case kVolume:
        case kBalance: SetRouterWords(inIndex, value); break;
        case kMasterTune: context.mReferencePitch = (value - 0.5f) * kTuneSpan + kReferencePitch; break;
        case kDetune: context.mVariationAmount = tarsine::EffectCurves::LevelToGain(value); break;
        case kFirstPartHold:
        case kSecondPartHold: SetPartHold(inIndex, value); break;
        case kPriority:
            mode.mMonoSetting = StepOf(3, value);
            mProgram.ApplyPlayMode();
            break;
        case kUnisonVoices:
            mode.mUnisonSetting = StepOf(3, value) + 2;
            mProgram.ApplyPlayMode();
            break;
        case kPitchWheel: SetPitchWheel(value); break;
        case kHoldPedal: SetHoldPedal(value); break;
        case kPolyphony:
            mode.mVoiceCount = StepOf(31, value) + 2;
            mProgram.ApplyPlayMode();
            break;
        case kTestTone: mProgram.GetKernel().SetTestTone(value > 0.5f); break;
        default: break;
    }
}

float OrvelleMultiParamsMapper::GetValue(std::int32_t inIndex)
{
    const auto& mode = mProgram.GetProgramMode();
    switch (inIndex)
    {
        case kVolume:
        {
            int length = 0;
            const std::uint16_t* block = mProgram.GetModulePatchData(kGlobal, kEffectRouterPosition, length);
            return static_cast<float>(static_cast<std::int16_t>(block[kMasterLevelWord])) * kWordToValue;
        }
        case kBalance: return GetBalance();
        case kMasterTune:
            return (mProgram.GetKernel().GetContext().mReferencePitch - kReferencePitch) * 0.03846154f + 0.5f;
        case kDetune: return GetDetune();
        case kFirstPartHold: return OnOffValue(mode.mHold[0]);
        case kSecondPartHold: return OnOffValue(mode.mHold[1]);
        case kPriority: return static_cast<float>(mode.mMonoSetting) * 0.5f;
        case kUnisonVoices: return static_cast<float>(mode.mUnisonSetting - 2) * 0.5f;
        case kPitchWheel: return mode.mLastPitchBend;
        case kHoldPedal: return mode.mHold[0] && mode.mHold[1] ? 1.0f : 0.0f;
        case kPolyphony: return static_cast<float>(mode.mVoiceCount - 2) * 0.033333335f;
        case kTestTone: return OnOffValue(mProgram.GetKernel().IsTestToneOn());
        default: return kUnknownValue;
    }
}

std::string OrvelleMultiParamsMapper::GetName(std::int32_t inIndex)
{
    return Serves(inIndex) ? ParameterKeyTable::GetKey(inIndex) : ParameterMapper::GetName(inIndex);
}

std::string OrvelleMultiParamsMapper::GetDisplayName(std::int32_t inIndex)
{
    return Serves(inIndex) ? ParameterKeyTable::GetDisplayName(inIndex) : ParameterMapper::GetDisplayName(inIndex);
}

void OrvelleMultiParamsMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    const double value = static_cast<double>(inValue);
    if (inIndex == kMasterTune)
        std::snprintf(outText.data(), outText.size(), "%.2f Hz", (value - 0.5) * kTuneSpan + kReferencePitch);
    else if (inIndex == kPitchWheel)
        std::snprintf(outText.data(), outText.size(), "%+d%%", static_cast<int>(std::trunc((value - 0.5) * 200.0)));
    else
        ParameterMapper::ValueToText(inIndex, inValue, outText);
}

void OrvelleMultiParamsMapper::SetRouterWords(std::int32_t inIndex, float inValue)
{
    int length = 0;
    std::uint16_t* block = mProgram.GetModulePatchData(kGlobal, kEffectRouterPosition, length);
    if (inIndex == kVolume)
    {
        block[kMasterLevelWord] = Truncated(16384.0 * inValue);
    }
    else if (inValue < 0.5f)
    {
        block[kFirstPartLevelWord] = Truncated(32768.0 * inValue);
        block[kSecondPartLevelWord] = 16384;
    }
    else
    {
        block[kFirstPartLevelWord] = 16384;
        block[kSecondPartLevelWord] = Truncated(32768.0 * (1.0 - static_cast<double>(inValue)));
    }
    mProgram.PostModulePatchData(kGlobal, kEffectRouterPosition);
}

void OrvelleMultiParamsMapper::SetPartHold(std::int32_t inIndex, float inValue)
{
    const bool on = inValue > 0.5f;
    const int part = inIndex == kFirstPartHold ? 0 : 1;
    mProgram.SetHold(part, on);
    // Layered parts hold together; the other part's switch follows so that
    // hosts and panels show it.
    if (PartsHoldTogether())
    {
        mProgram.SetHold(1 - part, on);
        mParameters.NotifyValueChanged(part == 0 ? kSecondPartHold : kFirstPartHold, inValue);
    }
}

void OrvelleMultiParamsMapper::SetHoldPedal(float inValue)
{
    const bool on = inValue > 0.5f;
    mProgram.SetHold(0, on);
    mProgram.SetHold(1, on);
    mParameters.NotifyValueChanged(kSecondPartHold, inValue);
    mParameters.NotifyValueChanged(kFirstPartHold, inValue);
}

void OrvelleMultiParamsMapper::SetPitchWheel(float inValue)
{
    mProgram.GetProgramMode().mLastPitchBend = inValue;
    // The kernel takes the word as 2x - 1 around its centre 16384.
    const std::uint16_t word = Truncated(32768.0 * static_cast<double>(inValue));
    tarsine::KernelMessage message = tarsine::KernelMessage::Begin(tarsine::KernelMessageKind::kProgramCommand, 2);
    for (const int programNumber : {1, 2})
    {
        message.Append(tarsine::CommandWord(programNumber, tarsine::kSetProgramPitch));
        message.Append(word);
    }
    mProgram.GetKernel().PostMessage(message);
}

float OrvelleMultiParamsMapper::GetBalance() const
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(kGlobal, kEffectRouterPosition, length);
    const float second = static_cast<float>(static_cast<std::int16_t>(block[kSecondPartLevelWord])) * kWordToValue;
    if (second != 1.0f)
        return (2.0f - second) * 0.5f;
    return static_cast<float>(static_cast<std::int16_t>(block[kFirstPartLevelWord])) * (0.5f * kWordToValue);
}

float OrvelleMultiParamsMapper::GetDetune() const
{
    const float amount = mProgram.GetKernel().GetContext().mVariationAmount;
    // An engine that was never given a detune has none at all. Read back as
    // 0 dB it would be saved as full variation and come back from a state
    // sounding different; the lowest value is the nearest the law reaches.
    if (!(amount > 0.0f))
        return 0.0f;
    const double decibels = 20.0 * std::log10(static_cast<double>(amount));
    // The level law of LevelToDecibels, backwards.
    // The lowest amount comes back a rounding below -100 dB; below 0 a
    // read-back would say "unknown".
    if (decibels < -80.0)
        return static_cast<float>(std::max(0.0, (decibels + 100.0) * 0.0025));
    if (decibels < -12.0)
        return static_cast<float>((decibels + 87.55556) * 0.006617647);
    return static_cast<float>((decibels + 36.0) * 0.020833334);
}

bool OrvelleMultiParamsMapper::PartsHoldTogether() const
{
    return StepOf(3, mParameters.GetStoredValue(kKeyboardModeIndex)) == kLayeredKeyboard;
}
} // namespace Brevoni::Processor
