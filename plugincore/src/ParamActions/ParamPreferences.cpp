#include "ParamActions/ParamPreferences.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr uint32_t kSlot0 = 0;
constexpr int32_t kFloatByteSize = static_cast<int32_t>(sizeof(float));

using Flag = ParamDescriptor::StorageFlag;

bool IsSavedInPreferences(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mStorageFlags.test(Flag::kSavedInPreferences);
}

// Files written before item names were kept hold a list parameter's value as a share
// of the list of their day. The lists that have grown since, as they were then.
const std::map<std::string, std::vector<std::string>>& ListsBeforeItemNames()
{
    static const std::map<std::string, std::vector<std::string>> sLists{
        {"GUI Size", {"100%", "125%", "150%", "175%", "200%"}}};
    return sLists;
}

// The item a share of a list of inCount items stands on, as a list parameter stores it.
size_t ItemOf(float inValue, size_t inCount)
{
    if (inCount < 2 || !(inValue > 0.0f))
        return 0;
    return std::min(inCount - 1, static_cast<size_t>(std::lround(std::min(inValue, 1.0f) * float(inCount - 1))));
}

float ValueOfItem(size_t inIndex, size_t inCount)
{
    return inCount < 2 ? 0.0f : float(inIndex) / float(inCount - 1);
}

// The stored values are normalised. One outside 0 ... 1 (a file edited by hand or
// damaged) is clamped, one that is no number ignored: a huge editor size would take
// the editor most of a minute to open, and open cut off.
bool NormalisedPreference(const std::string& inName, float inStored, float& outValue)
{
    if (std::isnan(inStored))
    {
        BREVONI_LOG("gui", CLog::kWarning, " The preference " << inName << " is no number: ignored");
        return false;
    }
    outValue = std::clamp(inStored, 0.0f, 1.0f);
    if (outValue != inStored)
        BREVONI_LOG("gui", CLog::kWarning,
                    " The preference " << inName << " of " << inStored << " is out of range: " << outValue << " is used");
    return true;
}

// Whether inCurrent is inOlder with items added.
bool HasGrownFrom(const std::vector<std::string>& inCurrent, const std::vector<std::string>& inOlder)
{
    return inCurrent.size() > inOlder.size()
           && std::all_of(inOlder.begin(), inOlder.end(), [&inCurrent](const std::string& inItem) {
                  return std::find(inCurrent.begin(), inCurrent.end(), inItem) != inCurrent.end();
              });
}

// The item name a stored entry stands for: the one it names, or for an older file of a
// list that has grown since, the one its share gave in the list of that day; empty
// when neither applies (the value then reads as it is).
std::string StoredItemName(const Preferences& inPreferences, const std::string& inName, float inValue,
                           const std::vector<std::string>& inItems)
{
    std::string item = inPreferences.GetItemName(inName);
    if (!item.empty())
        return item;
    const auto& lists = ListsBeforeItemNames();
    const auto older = lists.find(inName);
    if (older == lists.end() || !HasGrownFrom(inItems, older->second))
        return {};
    return older->second[ItemOf(inValue, older->second.size())];
}
} // namespace

ParamPreferences::ParamPreferences(IParamManager& inController)
    : mController(inController)
{
}

std::string ParamPreferences::GetDefaultPath()
{
    return Resources::GetInstance()->GetProductFolder() + "tmp/plugin.pref.xml";
}

bool ParamPreferences::Open()
{
    mPreferences.SetPath(GetDefaultPath());
    const std::filesystem::path folder = std::filesystem::path(mPreferences.GetPath()).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        BREVONI_LOG("gui", CLog::kError, " Cannot create the preferences folder " << folder.string() << " : "
                                                                                   << error.message());
    const bool loaded = mPreferences.Load();
    ResolveItemNames();
    return loaded;
}

// A list parameter's stored value follows the item it names, so that a list that has
// grown since the file was written still gives the item the user chose.
void ParamPreferences::ResolveItemNames()
{
    const InstrumentParamDescProxy& descriptors = mController.GetParametersModifier().mParamDescProxy;
    const ParamNameResolver resolver(descriptors, kSlot0);
    const std::vector<Preferences::FloatPreference> stored = mPreferences.GetFloatPreferences();
    for (const auto& [name, value] : stored)
    {
        const uint32_t id = resolver(name);
        if (id == ParamIds::kInvalidId)
            continue;
        const std::vector<std::string>& items = descriptors.GetDescriptorFromParamId(id).mItemNames;
        const std::string item = StoredItemName(mPreferences, name, value, items);
        const auto found = std::find(items.begin(), items.end(), item);
        if (item.empty() || found == items.end())
            continue;
        mPreferences.SetFloat(name, ValueOfItem(static_cast<size_t>(found - items.begin()), items.size()), item);
    }
}

void ParamPreferences::ApplyPreferences()
{
    const ParamNameResolver resolver(mController.GetParametersModifier().mParamDescProxy, kSlot0);
    ParamValue value;
    for (const auto& [name, number] : mPreferences.GetFloatPreferences())
    {
        const uint32_t id = resolver(name);
        float normalised = 0.0f;
        if (id == ParamIds::kInvalidId || !NormalisedPreference(name, number, normalised))
            continue;
        value.SetFloat(normalised);
        mController.PostParamMessage(IParamManager::kMessageSetFromSource, kSourceInternal, id, value);
    }
    for (const auto& [name, bytes] : mPreferences.GetDataPreferences())
    {
        const uint32_t id = resolver(name);
        if (id == ParamIds::kInvalidId)
            continue;
        value.SetData(bytes.data(), bytes.size());
        mController.PostParamMessage(IParamManager::kMessageSetFromSource, kSourceInternal, id, value);
    }
}

bool ParamPreferences::SavePreferences(int64_t inParamId)
{
    if (inParamId == kAllParams)
        StoreAllParams();
    else
        StoreParam(static_cast<uint32_t>(inParamId));
    return mPreferences.Save();
}

void ParamPreferences::StoreParam(uint32_t inParamId)
{
    IParametersModifier& modifier = mController.GetParametersModifier();
    const ParamDescriptor& descriptor = modifier.mParamDescProxy.GetDescriptorFromParamId(inParamId);
    if (descriptor.mName.empty())
        return;
    const auto id = static_cast<int32_t>(inParamId);
    if (descriptor.mDefaultValue.IsFloat())
    {
        StoreFloat(descriptor, modifier.GetFloatValue(id));
        return;
    }
    int32_t size = 0;
    const void* data = nullptr;
    modifier.GetInternalValue(id, &size, &data);
    mPreferences.SetData(descriptor.mName, data, data != nullptr ? static_cast<size_t>(size) : 0);
}

void ParamPreferences::StoreAllParams()
{
    IParametersModifier& modifier = mController.GetParametersModifier();
    const InstrumentParamDescProxy& descriptors = modifier.mParamDescProxy;
    for (uint32_t index = 0; index < descriptors.GetNbInternalParams(kSlot0); ++index)
    {
        const uint32_t paramId = ParamIds::MakeParamId(kSlot0, index, true);
        const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(paramId);
        int32_t size = 0;
        const void* data = nullptr;
        modifier.GetInternalValue(static_cast<int32_t>(paramId), &size, &data);
        if (!IsSavedInPreferences(descriptor) || size != kFloatByteSize || data == nullptr)
            continue;
        if (!descriptor.mDefaultValue.IsFloat())
        {
            mPreferences.SetData(descriptor.mName, data, kFloatByteSize);
            continue;
        }
        float value = 0.0f;
        std::memcpy(&value, data, sizeof(value));
        // An optimized save leaves out what the description would give anyway.
        if (descriptor.mStorageFlags.test(Flag::kOptimizedSave) && descriptor.mDefaultValue.IsFloatEqual(value))
            continue;
        StoreFloat(descriptor, value);
    }
    for (uint32_t index = 0; index < descriptors.GetNbVstParams(kSlot0); ++index)
    {
        const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(index);
        if (IsSavedInPreferences(descriptor))
            StoreFloat(descriptor, modifier.GetVstValue(static_cast<int32_t>(index)));
    }
}

void ParamPreferences::StoreFloat(const ParamDescriptor& inDescriptor, float inValue)
{
    const std::vector<std::string>& items = inDescriptor.mItemNames;
    const std::string item = items.empty() ? std::string() : items[ItemOf(inValue, items.size())];
    mPreferences.SetFloat(inDescriptor.mName, inValue, item);
}
} // namespace Brevoni::WrapperLib
