#include "processor/mappers/PlayModeMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/mappers/ProcessorTables.h"
#include "processor/modules/MultiSetupModule.h"

#include <algorithm>
#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr int kGlobal = 0;
constexpr int kMultiSetupPosition = 33;
constexpr int kLowKeyWord = 8;
constexpr int kHighKeyWord = 9;
constexpr int kLowestKey = 0;
constexpr int kHighestKey = 127;
constexpr int kDefaultSplitKey = 60;
constexpr int kOneKeyboard = 0;
constexpr int kLayered = 1;
constexpr int kSplit = tarsine::OrvelleKernelProgram::kKeyboardSplit;
constexpr int kPolyPlayMode = 0;
constexpr int kSplitPlayMode = 3;

bool IsKey(int inKey)
{
    return inKey >= kLowestKey && inKey <= kHighestKey;
}
} // namespace

PlayModeMapper::PlayModeMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram)
    : mParameters(inParameters), mProgram(inProgram)
{
}

void PlayModeMapper::SetValue(std::int32_t inIndex, float inValue)
{
    switch (inIndex)
    {
        case kKeyboardMode: SetKeyboardMode(inValue); break;
        case kSplitKey: SetSplitKey(inValue); break;
        case kArpeggiator: SetArpeggiator(inValue); break;
        case kPlayMode: SetPlayMode(inValue); break;
        default: break;
    }
}

float PlayModeMapper::GetValue(std::int32_t inIndex)
{
    const auto& mode = mProgram.GetProgramMode();
    switch (inIndex)
    {
        case kKeyboardMode: return static_cast<float>(mode.mKeyboardMode) * 0.5f;
        // The key number itself: the processor normalises it.
        case kSplitKey: return static_cast<float>(mode.mSplitKey);
        case kPlayMode: return static_cast<float>(mode.mPlayMode) * 0.25f;
        case kArpeggiator: return static_cast<float>(mode.mArpeggiatorSelection) * 0.25f;
        default: return kUnknownValue;
    }
}

std::string PlayModeMapper::GetName(std::int32_t inIndex)
{
    switch (inIndex)
    {
        case kKeyboardMode: return "MultiMod";
        case kSplitKey: return "SplitKey";
        case kPlayMode: return "PolyMod";
        case kArpeggiator: return "ArpegMod";
        default: return ParameterMapper::GetName(inIndex);
    }
}

void PlayModeMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    if (inIndex != kSplitKey || outText.empty())
    {
        ParameterMapper::ValueToText(inIndex, inValue, outText);
        return;
    }
    const auto key = static_cast<int>(Sanitise(inValue, -32768.0f, 32767.0f));
    std::snprintf(outText.data(), outText.size(), "%s%d", ProcessorTables::GetNoteName(key), key / 12 - 1);
}

void PlayModeMapper::SetKeyboardMode(float inValue)
{
    auto& mode = mProgram.GetProgramMode();
    const int keyboardMode = StepOf(3, inValue);
    mode.mKeyboardMode = keyboardMode;
    if (keyboardMode != kSplit && !IsKey(mode.mSplitKey))
        mode.mSplitKey = kDefaultSplitKey;
    ApplyKeyRanges(keyboardMode);
    if (keyboardMode == kSplit && mode.mPlayMode == kPolyPlayMode)
        mode.mPlayMode = kSplitPlayMode;
    if (mode.mArpeggiatorSelection > 0 && keyboardMode != kSplit)
        mode.mPlayMode = kPolyPlayMode;
    mProgram.ApplyPlayMode();
    mProgram.NotifyKeyColours();
    // Below 0: nothing is stored, the plug-in reads both back.
    mParameters.NotifyValueChanged(kPlayMode, kUnknownValue);
    mParameters.NotifyValueChanged(kArpeggiator, kUnknownValue);
}

void PlayModeMapper::SetSplitKey(float inValue)
{
    auto& mode = mProgram.GetProgramMode();
    mode.mSplitKey = static_cast<std::int16_t>(Sanitise(inValue, -32768.0f, 32767.0f));
    if (mode.mKeyboardMode != kSplit)
        return;
    ApplyKeyRanges(kSplit);
    mProgram.NotifyKeyColours();
}

void PlayModeMapper::SetArpeggiator(float inValue)
{
    auto& mode = mProgram.GetProgramMode();
    mode.mArpeggiatorSelection = StepOf(5, inValue);
    if (mode.mArpeggiatorSelection > 0 && mode.mKeyboardMode != kSplit)
        mode.mPlayMode = kPolyPlayMode;
    mProgram.ApplyPlayMode();
    mParameters.NotifyValueChanged(kPlayMode, kUnknownValue);
}

void PlayModeMapper::SetPlayMode(float inValue)
{
    auto& mode = mProgram.GetProgramMode();
    mode.mPlayMode = StepOf(5, inValue);
    if (mode.mPlayMode > 0)
        mode.mArpeggiatorSelection = 0;
    mProgram.ApplyPlayMode();
    mParameters.NotifyValueChanged(kArpeggiator, kUnknownValue);
}

void PlayModeMapper::ApplyKeyRanges(int inKeyboardMode)
{
    const int split = mProgram.GetProgramMode().mSplitKey;
    mProgram.PostProgramDisable(1);
    mProgram.PostProgramDisable(2);
    if (inKeyboardMode == kSplit)
    {
        // The upper part from the split key up, the lower part below it. A
        // split at either end leaves one part an empty range rather than a
        // key number that wraps round in the block's key bytes.
        SetKeyRange(0, std::clamp(split, kLowestKey, kHighestKey + 1), kHighestKey);
        if (split > kLowestKey)
            SetKeyRange(1, kLowestKey, std::min(split - 1, kHighestKey));
        else
            SetKeyRange(1, kLowestKey + 1, kLowestKey);
    }
    else
    {
        SetKeyRange(0, kLowestKey, kHighestKey);
        if (inKeyboardMode == kLayered)
            SetKeyRange(1, kLowestKey, kHighestKey);
    }
    mProgram.PostModulePatchData(kGlobal, kMultiSetupPosition);
    mProgram.PostProgramEnable(1);
    if (inKeyboardMode != kOneKeyboard)
        mProgram.PostProgramEnable(2);
}

void PlayModeMapper::SetKeyRange(int inProgram, int inLowKey, int inHighKey)
{
    int length = 0;
    std::uint16_t* block = mProgram.GetModulePatchData(kGlobal, kMultiSetupPosition, length);
    const int record = tarsine::MultiSetupModule::kFirstRecordParameter + inProgram * tarsine::MultiSetupModule::kRecordWords;
    block[record + kLowKeyWord] = static_cast<std::uint16_t>(inLowKey);
    block[record + kHighKeyWord] = static_cast<std::uint16_t>(inHighKey);
}
} // namespace Brevoni::Processor
