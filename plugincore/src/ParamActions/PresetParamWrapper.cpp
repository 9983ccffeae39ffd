#include "ParamActions/PresetParamWrapper.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"
#include "Params/ParamVersion.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"
#include "basictools/ProductVersion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Brevoni::WrapperLib
{
using JuceBrevoniLib::PresetData;
using Flag = ParamDescriptor::StorageFlag;

namespace
{
constexpr const char* kChannel = "preset";

bool Has(const ParamDescriptor& inDesc, Flag inFlag)
{
    return inDesc.mStorageFlags.test(inFlag);
}

std::string DefaultBytes(const ParamDescriptor& inDesc)
{
    const void* data = nullptr;
    int32_t size = 0;
    inDesc.mDefaultValue.GetData(data, size);
    return data != nullptr && size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                                       : std::string();
}
} // namespace

PresetParamWrapper::PresetParamWrapper(JuceBrevoniLib::IPresetManager* inOwner, IParametersModifier* inParameters,
                                       uint32_t inFlagMask, int32_t inChangeSource)
    : IPresetParamWrapper(inOwner)
    , mFlagMask(inFlagMask)
    , mChangeSource(inChangeSource)
    , mParameters(inParameters)
{
}

void PresetParamWrapper::BeginStateContext()
{
    mChangeSource = kSourceState;
    mFlagMask = kHostStateMask;
}

void PresetParamWrapper::BeginPresetContext()
{
    mChangeSource = kSourceBulk;
    mFlagMask = kPresetMask;
}

// ---------------------------------------------------------------- identifiers

void PresetParamWrapper::GetParamIds(std::vector<unsigned>& outIds, unsigned inSlot)
{
    outIds.clear();
    const InstrumentParamDescProxy& proxy = mParameters->mParamDescProxy;
    std::vector<uint32_t> slots;
    if (inSlot != 0)
        slots.push_back(inSlot);
    else
        for (uint32_t slot = 0; slot < ParamIds::kNbSlots; ++slot)
            if (proxy.HasInstrument(slot))
                slots.push_back(slot);
    size_t room = 0;
    for (const uint32_t slot : slots)
        room += proxy.GetNbVstParams(slot) + proxy.GetNbInternalParams(slot);
    outIds.reserve(room);
    if (mFlagMask == 0)
        return;
    const auto covered = [this, &proxy](uint32_t inSlot, uint32_t inIndex) {
        const uint64_t flags = proxy.GetDescriptor(inSlot, inIndex).mStorageFlags.to_ulong();
        return (flags & mFlagMask) == mFlagMask;
    };
    for (const uint32_t slot : slots)
    {
        for (uint32_t i = 0; i < proxy.GetNbInternalParams(slot); ++i)
            if (covered(slot, i | ParamIds::kInternalFlag))
                outIds.push_back(ParamIds::MakeParamId(slot, i, true));
        for (uint32_t i = 0; i < proxy.GetNbVstParams(slot); ++i)
            if (covered(slot, i))
                outIds.push_back(ParamIds::MakeParamId(slot, i, false));
    }
}

std::string PresetParamWrapper::GetParamName(unsigned inParamId)
{
    return mParameters->mParamDescProxy.GetDescriptorFromParamId(inParamId).mName;
}

int PresetParamWrapper::GetParamPart(unsigned inParamId)
{
    return mParameters->mParamDescProxy.GetDescriptorFromParamId(inParamId).mPart;
}

std::string PresetParamWrapper::GetInstrumentVersion(int inInstrument)
{
    if (inInstrument == InstrumentTable::GetCurrentInstrumentIndex())
        return ProductVersion();
    if (inInstrument < 0)
        return {};
    const InstrumentParamDesc* instrument =
        InstrumentParamDescArray::GetInstance()->GetInstrumentParamDescAt(static_cast<size_t>(inInstrument));
    if (instrument == nullptr)
        return {};
    const InstrumentParamDesc::Version& version = instrument->GetVersion();
    return std::to_string(version.mMajor) + "." + std::to_string(version.mMinor) + "." +
           std::to_string(version.mPatch);
}

// A stream's block is the address of the processor's feed in this process: it is no
// state, and one read back from a preset or a host's state would name memory that is
// gone, so it is neither saved nor loaded.
bool PresetParamWrapper::GetPresetKey(unsigned inParamId, const ParamDescriptor& inDesc, std::string& outKey) const
{
    uint32_t slot = 0;
    if (!mParameters->mParamDescProxy.GetSlotIdFromParamId(inParamId, slot) || inDesc.mName.empty() ||
        inDesc.mHasStream)
        return false;
    outKey = slot == 0 ? inDesc.mName : ParamIds::MakeSlotPrefixedName(slot, inDesc.mName);
    return true;
}

// ---------------------------------------------------------------- loading

void PresetParamWrapper::SetParamFromPreset(const PresetData& inPreset, unsigned inParamId)
{
    const ParamDescriptor& desc = mParameters->mParamDescProxy.GetDescriptorFromParamId(inParamId);
    std::string key;
    if (!GetPresetKey(inParamId, desc, key))
        return;
    if (desc.mDefaultValue.IsData())
        SetDataFromPreset(inPreset, inParamId, desc, key);
    else
        SetFloatFromPreset(inPreset, inParamId, desc, key);
}

void PresetParamWrapper::SetFloatFromPreset(const PresetData& inPreset, unsigned inParamId,
                                            const ParamDescriptor& inDesc, const std::string& inKey)
{
    const auto stored = inPreset.mParams.find(inKey);
    if (stored == inPreset.mParams.end())
    {
        if (inPreset.mStringParams.count(inKey) != 0)
        {
            BREVONI_LOG(kChannel, CLog::kNotice,
                        "This preset [" << inPreset.mId.ToString()
                                        << "] is deprecated. [Vst/Internal map has been changed to Float/Data]");
            return;
        }
        SetDefault(inParamId, inDesc);
        return;
    }
    float value = Has(inDesc, Flag::kResetOnPresetLoad) ? inDesc.mResetValueNorm : stored->second;
    if (!inDesc.mVersionedEntries.empty() && !ConvertFromSavedVersion(inPreset, inParamId, inDesc, inKey, value))
        return;
    if (Has(inDesc, Flag::kOptimizedLoad) && mParameters->GetFloatValue(static_cast<int32_t>(inParamId)) == value)
        return;
    SetFloat(inParamId, value);
}

void PresetParamWrapper::SetDefault(unsigned inParamId, const ParamDescriptor& inDesc)
{
    const float value = inDesc.mDefaultValue.GetFloat();
    if (Has(inDesc, Flag::kOptimizedLoad) && mParameters->GetFloatValue(static_cast<int32_t>(inParamId)) == value)
        return;
    if (ParamIds::IsInternalParam(inParamId))
    {
        const void* data = nullptr;
        int32_t size = 0;
        inDesc.mDefaultValue.GetData(data, size);
        mParameters->SetInternalValue(static_cast<int32_t>(inParamId), size, data, mChangeSource);
        return;
    }
    mParameters->SetVstValue(static_cast<int32_t>(inParamId), value, mChangeSource);
}

void PresetParamWrapper::SetFloat(unsigned inParamId, float inValue)
{
    if (ParamIds::IsInternalParam(inParamId))
        mParameters->SetInternalValue(static_cast<int32_t>(inParamId), sizeof(inValue), &inValue, mChangeSource);
    else
        mParameters->SetVstValue(static_cast<int32_t>(inParamId), inValue, mChangeSource);
}

std::string PresetParamWrapper::GetSavedVersion(const PresetData& inPreset, unsigned inParamId) const
{
    const uint32_t slot = ParamIds::GetSlot(inParamId);
    const std::string& version = slot > 0 && slot - 1 < inPreset.mParts.size() ? inPreset.mParts[slot - 1].mVersion
                                                                               : inPreset.mId.mVersion;
    return version.empty() ? "0.0.0" : version;
}

bool PresetParamWrapper::ConvertFromSavedVersion(const PresetData& inPreset, unsigned inParamId,
                                                 const ParamDescriptor& inDesc, const std::string& inKey,
                                                 float& ioValue) const
{
    const std::string savedText = GetSavedVersion(inPreset, inParamId);
    const ParamVersion saved = ParseVersion(savedText);
    const VersionedParamEntry& current = inDesc.mVersionedEntries.back();
    if (inDesc.mIsDiscrete)
    {
        std::string item;
        for (const VersionedParamEntry& entry : inDesc.mVersionedEntries)
        {
            if (entry.mVersion > saved)
                continue;
            item.clear();
            const auto count = static_cast<int64_t>(entry.mItemNames.size());
            if (count > 0)
            {
                const auto index = std::clamp<int64_t>(static_cast<int64_t>(static_cast<double>(count) * ioValue), 0, count - 1);
                item = entry.mItemNames[static_cast<size_t>(index)];
            }
        }
        const auto found = std::find(current.mItemNames.begin(), current.mItemNames.end(), item);
        if (item.empty() || found == current.mItemNames.end())
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "This preset [" << inPreset.mId.mName << "] Had value [" << item << "] for parameter ["
                                        << inKey << "] which does not exist anymore.");
            return false;
        }
        const auto position = static_cast<float>(found - current.mItemNames.begin());
        ioValue = current.mItemNames.size() > 1 ? position / static_cast<float>(current.mItemNames.size() - 1) : 0.0f;
        return true;
    }
    bool qualified = false;
    float plain = 0.0f;
    for (const VersionedParamEntry& entry : inDesc.mVersionedEntries)
    {
        if (entry.mVersion > saved)
            continue;
        plain = entry.mMapping.NormalizedToPlain(ioValue);
        qualified = true;
    }
    if (!qualified)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Preset [" << inPreset.mId.mName << "] was saved with version '" << savedText
                               << "', which is not found in versionned descriptor for param " << inKey);
        return true;
    }
    const float low = std::min(current.mMapping.GetMin(), current.mMapping.GetMax());
    const float high = std::max(current.mMapping.GetMin(), current.mMapping.GetMax());
    ioValue = current.mMapping.PlainToNormalized(std::clamp(plain, low, high));
    return true;
}

void PresetParamWrapper::SetDataFromPreset(const PresetData& inPreset, unsigned inParamId,
                                           const ParamDescriptor& inDesc, const std::string& inKey)
{
    const auto stored = inPreset.mStringParams.find(inKey);
    const std::string defaults = DefaultBytes(inDesc);
    if (stored == inPreset.mStringParams.end())
    {
        mParameters->SetInternalValue(static_cast<int32_t>(inParamId), static_cast<int32_t>(defaults.size()),
                                      defaults.data(), mChangeSource);
        return;
    }
    std::string bytes = stored->second;
    const size_t expected = defaults.size();
    if (bytes.empty())
    {
        bytes.assign(expected, '\0');
    }
    else if (bytes.size() != expected && !Has(inDesc, Flag::kVariableSizeData))
    {
        const bool tooBig = expected < bytes.size();
        BREVONI_LOG(kChannel, tooBig ? CLog::kError : CLog::kWarning,
                    (tooBig ? "Data size too big for parameter " : "Unexpected data size for parameter ")
                        << inKey << " in preset: " << inPreset.mId.mName << ", in bank: " << inPreset.mId.mPack
                        << ", expected:" << expected << ", received: " << bytes.size());
        bytes.resize(expected, '\0');
    }
    mParameters->SetInternalValue(static_cast<int32_t>(inParamId), static_cast<int32_t>(bytes.size()), bytes.data(),
                                  mChangeSource);
}

// ---------------------------------------------------------------- saving

void PresetParamWrapper::StoreParamInPreset(PresetData& ioPreset, unsigned inParamId)
{
    const ParamDescriptor& desc = mParameters->mParamDescProxy.GetDescriptorFromParamId(inParamId);
    std::string key;
    if (!GetPresetKey(inParamId, desc, key))
        return;
    const auto id = static_cast<int32_t>(inParamId);
    if (ParamIds::IsInternalParam(inParamId) && desc.mDefaultValue.IsData())
    {
        std::string block;
        if (!mParameters->GetDataValueAsString(id, block))
            return;
        if (Has(desc, Flag::kOptimizedSave) && block == DefaultBytes(desc))
            ioPreset.mStringParams.erase(key);
        else
            ioPreset.mStringParams[key] = std::move(block);
        return;
    }
    float value = desc.mDefaultValue.GetFloat();
    if (ParamIds::IsInternalParam(inParamId))
    {
        // A block that is not a float keeps the default: the stored preset stays loadable.
        int32_t size = 0;
        const void* data = nullptr;
        mParameters->GetInternalValue(id, &size, &data);
        if (data != nullptr && size == static_cast<int32_t>(sizeof(float)))
            std::memcpy(&value, data, sizeof(value));
    }
    else
    {
        value = mParameters->GetVstValue(id);
    }
    if (Has(desc, Flag::kResetOnPresetLoad) ||
        (Has(desc, Flag::kOptimizedSave) && value == desc.mDefaultValue.GetFloat()))
        ioPreset.mParams.erase(key);
    else
        ioPreset.mParams[key] = value;
}
} // namespace Brevoni::WrapperLib
