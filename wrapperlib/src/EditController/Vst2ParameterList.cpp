#include "EditController/Vst2ParameterList.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Hosts reserve 8 bytes for a parameter's name, unit and value text.
constexpr size_t kParamTextSize = 8;

std::string Utf8(const TChar* inText)
{
    return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(inText)))
        .toStdString();
}

// At most inSize - 1 bytes and a terminator, never half a character.
void CopyText(char* outText, size_t inSize, const std::string& inText)
{
    size_t count = std::min(inText.size(), inSize - 1);
    if (count < inText.size())
        while (count > 0 && (static_cast<unsigned char>(inText[count]) & 0xC0) == 0x80)
            --count;
    std::memcpy(outText, inText.data(), count);
    outText[count] = 0;
}
} // namespace

Vst2ParameterList::Vst2ParameterList(IEditController& inController) : mController(&inController)
{
    const int32 count = inController.getParameterCount();
    for (int32 index = 0; index < count; ++index)
    {
        ParameterInfo info{};
        if (inController.getParameterInfo(index, info) == kResultOk && (info.flags & ParameterInfo::kIsHidden) == 0)
            mEntries.push_back({info.id, index});
    }
}

bool Vst2ParameterList::GetInfo(int inIndex, ParameterInfo& outInfo) const
{
    return Has(inIndex) &&
           mController->getParameterInfo(mEntries[static_cast<size_t>(inIndex)].mControllerIndex, outInfo) == kResultOk;
}

bool Vst2ParameterList::GetText(int inIndex, int inOpcode, char* outText) const
{
    ParameterInfo info{};
    if (!GetInfo(inIndex, info))
        return false;
    std::string text;
    if (inOpcode == effGetParamName)
        text = Utf8(info.title);
    else if (inOpcode == effGetParamLabel)
        text = Utf8(info.units);
    else
    {
        String128 value{};
        mController->getParamStringByValue(info.id, mController->getParamNormalized(info.id), value);
        text = Utf8(value);
    }
    CopyText(outText, kParamTextSize, text);
    return true;
}

bool Vst2ParameterList::GetProperties(int inIndex, Vst2ParameterProperties& outProperties) const
{
    ParameterInfo info{};
    if (!GetInfo(inIndex, info))
        return false;
    outProperties = {};
    CopyText(outProperties.mLabel, Vst2ParameterProperties::kLabelSize, Utf8(info.title));
    CopyText(outProperties.mShortLabel, Vst2ParameterProperties::kShortLabelSize, Utf8(info.shortTitle));
    if (info.stepCount > 0)
    {
        // The host's value stays normalized: the float step is one of the steps.
        const float step = 1.0f / static_cast<float>(info.stepCount);
        outProperties.mStepFloat = step;
        outProperties.mSmallStepFloat = step;
        outProperties.mLargeStepFloat = step;
        outProperties.mMinInteger = 0;
        outProperties.mMaxInteger = info.stepCount;
        outProperties.mStepInteger = 1;
        outProperties.mLargeStepInteger = 1;
        outProperties.mFlags = Vst2ParameterProperties::kUsesFloatStep | Vst2ParameterProperties::kUsesIntegerMinMax |
                               Vst2ParameterProperties::kUsesIntStep;
        if (info.stepCount == 1)
            outProperties.mFlags |= Vst2ParameterProperties::kIsSwitch;
    }
    return true;
}

bool Vst2ParameterList::CanBeAutomated(int inIndex) const
{
    ParameterInfo info{};
    return GetInfo(inIndex, info) && (info.flags & ParameterInfo::kCanAutomate) != 0;
}
} // namespace Brevoni::WrapperLib
