#include "Preset/PresetData.h"

#include "Preset/ProductIdentity.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Its "Algorithm" parameter went from 32 to 31 steps.
constexpr int kThirtyTwoStepAlgorithmInstrument = 25;
constexpr int kThisProductIndex = 7;
// Preset-player presets up to this version still name their effect sends the old way.
constexpr const char* kLastVersionWithOldSends = "3.2.Z.B";
constexpr float kOneThirtyFirst = 0.032258064f;

int PartInstrument(const PresetData& inPreset, unsigned inPartIndex)
{
    return inPartIndex == 0 ? inPreset.mId.mInstrumentId : inPreset.mParts.at(inPartIndex - 1).mInstrumentId;
}

// An "Algorithm" value on the old grid of 32 steps moves to the same step of 31.
void UpgradeAlgorithmSteps(PresetData& ioPreset, unsigned inPartIndex)
{
    const std::string name =
        inPartIndex == 0 ? std::string("Algorithm")
                         : GetPartNames(static_cast<int>(inPartIndex), static_cast<int>(kPresetPlayerIndex)).first +
                               "Algorithm";
    float& value = ioPreset.mParams.at(name);
    const float original = value;
    const float onOldGrid = original * 32.0f;
    if (onOldGrid == std::trunc(onOldGrid))
        value = std::trunc(onOldGrid) * kOneThirtyFirst;
    const float onNewGrid = original * 31.0f;
    if (onNewGrid == std::trunc(onNewGrid))
        value = std::trunc(onNewGrid) * kOneThirtyFirst;
}

bool HasAt(const std::string& inKey, size_t inPosition, std::string_view inText)
{
    return inKey.compare(inPosition, inText.size(), inText) == 0;
}

// The effect sends of old player presets became the first effect of each FX bus.
void UpgradeEffectSends(PresetData& ioPreset)
{
    std::map<std::string, float> upgraded;
    for (auto& [key, value] : ioPreset.mParams)
    {
        if (key.compare(0, 4, "Send") != 0)
        {
            upgraded.emplace(key, value);
            continue;
        }
        if (key.size() < 6)
            throw std::out_of_range("effect send parameter name too short: " + key);
        const std::string bus = "FXBus" + std::string(1, key[4]) + "_";
        const std::string rest = key.substr(6);
        if (HasAt(key, 6, "SELECTOR"))
        {
            if (value != 0.0f)
            {
                upgraded.emplace(bus + "FX1_Deprecated_ModuleType", value);
                value = 1.0f;
            }
            upgraded.emplace(bus + "FX1_" + rest, value);
        }
        else if (HasAt(key, 6, "ACTIVE"))
            upgraded.emplace(bus + "FX1_" + rest, value);
        else if (HasAt(key, 6, "FX") || HasAt(key, 6, "GAIN"))
            upgraded.emplace(key, value);
        else
            upgraded.emplace(bus + "FX1_Deprecated_" + rest, value);
    }
    ioPreset.mParams = std::move(upgraded);
}
} // namespace

bool PresetData::UpdateToCurrentVersion()
{
    mId.UpdateToCurrentVersion();
    UpgradeDeprecatedParameters(0);
    for (auto& part : mParts)
        part.UpdateToCurrentVersion();
    for (unsigned part = 1; part <= mParts.size(); ++part)
        UpgradeDeprecatedParameters(part);
    return true;
}

bool PresetData::UpgradeDeprecatedParameters(unsigned inPartIndex)
{
    if (PartInstrument(*this, inPartIndex) == kThirtyTwoStepAlgorithmInstrument)
        UpgradeAlgorithmSteps(*this, inPartIndex);
    else if (mId.mInstrumentId == static_cast<int>(kPresetPlayerIndex) && !(mId.mVersion > kLastVersionWithOldSends))
        UpgradeEffectSends(*this);
    return true;
}

bool PresetData::ComputeInstrumentVariation()
{
    mId.mVariation = 0;
    const auto& table = GetInstrumentVariationTable();
    const auto row = table.find(mId.mInstrumentId);
    if (row != table.end())
    {
        const auto param = mParams.find(row->second.mParamName);
        if (param == mParams.end())
            return false;
        const auto count = static_cast<int>(row->second.mNames.size());
        // Clamped as a float first: a damaged value must not overflow the conversion.
        const float scaled = static_cast<float>(count) * param->second;
        if (count > 0 && scaled > 0.0f)
            mId.mVariation = static_cast<int>(std::min(scaled, static_cast<float>(count - 1)));
    }
    if (mId.mInstrumentId == kThisProductIndex)
        mId.mMode = mId.mVariation != 0 ? 1 : 0;
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
