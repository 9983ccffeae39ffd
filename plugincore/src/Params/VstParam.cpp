#include "Params/VstParam.h"

#include "Params/ChangeSource.h"

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ustring.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Brevoni::WrapperLib
{
namespace
{
using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;
using HostValue = Steinberg::Vst::ParamValue;

constexpr size_t kMaxUnits = 127; // a String128 without its terminator

// Writes inText as UTF-16 into outString (kMaxUnits + 1 units), cut to kMaxUnits
// units without splitting a surrogate pair, and always terminated.
void CopyUtf8ToString128(const std::string& inText, String128 outString)
{
    const juce::String text = juce::String::fromUTF8(inText.data(), static_cast<int>(inText.size()));
    const auto* units = reinterpret_cast<const TChar*>(text.toUTF16().getAddress());
    size_t count = 0;
    while (count < kMaxUnits && units[count] != 0)
        ++count;
    if (count == kMaxUnits && units[count] != 0 && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF)
        --count;
    std::copy(units, units + count, outString);
    std::fill(outString + count, outString + kMaxUnits + 1, TChar(0));
}

void CopyAsciiToString128(const char* inText, String128 outString)
{
    size_t count = 0;
    for (; count < kMaxUnits && inText[count] != 0; ++count)
        outString[count] = static_cast<TChar>(static_cast<unsigned char>(inText[count]));
    std::fill(outString + count, outString + kMaxUnits + 1, TChar(0));
}

Steinberg::Vst::ParameterInfo MakeInfo(uint32_t inId, const std::string& inDisplayName, const std::string& inUnit,
                                       float inDefaultNormalized, int32_t inVstFlags, size_t inNbItems,
                                       int32_t inVstUnitId)
{
    Steinberg::Vst::ParameterInfo info{};
    info.id = inId;
    CopyUtf8ToString128(inDisplayName, info.title);
    CopyUtf8ToString128(inDisplayName, info.shortTitle);
    CopyUtf8ToString128(inUnit, info.units);
    info.stepCount = inNbItems < 2 ? 0 : static_cast<int32_t>(inNbItems - 1);
    // Hosts reset to it: a default outside 0 ... 1 (the MIDI controller helpers' -1,
    // "no value yet") stays the parameter's own.
    info.defaultNormalizedValue = std::clamp(static_cast<HostValue>(inDefaultNormalized), 0.0, 1.0);
    info.unitId = inVstUnitId;
    info.flags = inVstFlags;
    return info;
}

int DecimalsFor(double inPlain)
{
    const float magnitude = std::fabs(static_cast<float>(inPlain));
    if (magnitude >= 100.0f)
        return 0;
    if (magnitude >= 10.0f)
        return 1;
    if (magnitude >= 1.0f)
        return 2;
    return 3;
}
} // namespace

VstParam::VstParam(uint32_t inId, bool inIsDiscrete, const std::string& inDisplayName, const std::string& inUnit,
                   float inDefaultNormalized, int32_t inVstFlags, const std::vector<std::string>& inItemNames,
                   int32_t inVstUnitId, const MappingTools::Mapping& inMapping)
    : Steinberg::Vst::Parameter(
          MakeInfo(inId, inDisplayName, inUnit, inDefaultNormalized, inVstFlags, inItemNames.size(), inVstUnitId)),
      BaseParameter(inId, inDisplayName, inIsDiscrete, inItemNames, inUnit, ParamValue(inDefaultNormalized),
                    inDefaultNormalized),
      mMapping(inMapping)
{
    valueNormalized = std::clamp(static_cast<HostValue>(inDefaultNormalized), 0.0, 1.0);
}

HostValue VstParam::toPlain(HostValue inNormalized) const
{
    if (!mIsDiscrete)
        return mMapping.NormalizedToPlain(static_cast<float>(inNormalized));
    const auto count = static_cast<int32_t>(mItemNames.size());
    if (count <= 0)
        return 0.0;
    // Compared before converting, so that values far outside 0 ... 1 (or NaN) cannot
    // overflow the integer.
    const float scaled = static_cast<float>(count) * static_cast<float>(inNormalized);
    if (scaled >= static_cast<float>(count))
        return count - 1;
    return scaled > 0.0f ? static_cast<int32_t>(scaled) : 0;
}

HostValue VstParam::toNormalized(HostValue inPlain) const
{
    if (!mIsDiscrete)
        return mMapping.PlainToNormalized(static_cast<float>(inPlain));
    const auto lastIndex = static_cast<float>(static_cast<int32_t>(mItemNames.size()) - 1);
    if (lastIndex == 0.0f)
        return 0.0;
    return static_cast<float>(std::trunc(inPlain)) / lastIndex;
}

void VstParam::toString(HostValue inNormalized, String128 outString) const
{
    if (outString == nullptr)
        return;
    std::fill(outString, outString + kMaxUnits + 1, TChar(0));
    const HostValue plain = toPlain(inNormalized);
    if (mIsDiscrete)
    {
        // A discrete parameter without items has no name to show.
        const auto index = static_cast<size_t>(plain);
        if (index < mItemNames.size())
            CopyUtf8ToString128(mItemNames[index], outString);
        return;
    }
    // The engine's own text where the panel read it for this value.
    const std::string engine = GetEngineText(static_cast<float>(inNormalized));
    if (!engine.empty())
    {
        CopyUtf8ToString128(engine, outString);
        return;
    }
    char text[kMaxUnits + 1];
    std::snprintf(text, sizeof(text), "%.*lf", DecimalsFor(plain), plain);
    CopyAsciiToString128(text, outString);
}

bool VstParam::FindItem(const TChar* inString, size_t& outIndex) const
{
    const size_t length = Steinberg::tstrlen(inString);
    for (size_t i = 0; i < mItemNames.size(); ++i)
    {
        const std::string& name = mItemNames[i];
        // Unit against byte: only plain ASCII names can match.
        const bool same = name.size() == length &&
                          std::equal(name.begin(), name.end(), inString, [](char inByte, TChar inUnit) {
                              return static_cast<TChar>(static_cast<unsigned char>(inByte)) == inUnit;
                          });
        if (same)
        {
            outIndex = i;
            return true;
        }
    }
    return false;
}

bool VstParam::fromString(const TChar* inString, HostValue& outNormalized) const
{
    if (inString == nullptr)
        return false;
    if (!mIsDiscrete)
    {
        double number = 0.0;
        Steinberg::UString text(const_cast<TChar*>(inString), Steinberg::tstrlen(inString));
        if (!text.scanFloat(number))
            return false;
        outNormalized = toNormalized(number);
        return true;
    }
    if (inString[0] == 0)
        return false;
    size_t itemIndex = 0;
    if (FindItem(inString, itemIndex))
    {
        outNormalized = toNormalized(static_cast<HostValue>(itemIndex));
        return true;
    }

    // Not an item name: an item position typed as a number.
    char ascii[kMaxUnits + 1] = {};
    for (size_t i = 0; i < kMaxUnits && inString[i] != 0; ++i)
        ascii[i] = inString[i] < 0x80 ? static_cast<char>(inString[i]) : '?';
    long long number = 0;
    if (std::sscanf(ascii, "%lld", &number) != 1)
        return false;
    // A negative position would give a normalized value below 0.
    if (number < 0 || number > info.stepCount)
        return false;
    outNormalized = toNormalized(static_cast<HostValue>(number));
    return true;
}

const ParamValue* VstParam::GetValue()
{
    mValue.SetFloat(static_cast<float>(getNormalized()));
    return &mValue;
}

void VstParam::OnValueSet(const ParamValue& inValue, int32_t inChangeSource)
{
    const float value = inValue.GetFloat();
    // Host automation and a host state keep values as they arrive.
    if (inChangeSource == kSourceHost || inChangeSource == kSourceState)
        valueNormalized = value;
    else
        setNormalized(value);
}

void VstParam::SetName(const std::string& inName)
{
    BaseParameter::SetName(inName);
    CopyUtf8ToString128(mName, info.title);
    CopyUtf8ToString128(mName, info.shortTitle);
}
} // namespace Brevoni::WrapperLib
