#include "actions/ParamPreferences.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "VST3/IParametersModifier.h"
#include "actions/ParamNameResolver.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <cstring>
#include <filesystem>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr uint32_t kSlot0 = 0;
constexpr int32_t kChangeSource = IParametersModifier::kChangeSourceProcessor;
constexpr int32_t kFloatByteSize = static_cast<int32_t>(sizeof(float));

using Flag = ParamDescriptor::StorageFlag;

bool IsSavedInPreferences(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mStorageFlags.test(Flag::kSavedInPreferences);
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
    return mPreferences.Load();
}

void ParamPreferences::ApplyPreferences()
{
    const ParamNameResolver resolver(mController.GetParametersModifier().mParamDescProxy, kSlot0);
    ParamValue value;
    for (const auto& [name, number] : mPreferences.GetFloatPreferences())
    {
        const uint32_t id = resolver(name);
        if (id == ParamIds::kInvalidId)
            continue;
        value.SetFloat(number);
        mController.PostParamMessage(IParamManager::kMessageSetFromSource, kChangeSource, id, value);
    }
    for (const auto& [name, bytes] : mPreferences.GetDataPreferences())
    {
        const uint32_t id = resolver(name);
        if (id == ParamIds::kInvalidId)
            continue;
        value.SetData(bytes.data(), bytes.size());
        mController.PostParamMessage(IParamManager::kMessageSetFromSource, kChangeSource, id, value);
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
        mPreferences.SetFloat(descriptor.mName, modifier.GetFloatValue(id));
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
        mPreferences.SetFloat(descriptor.mName, value);
    }
    for (uint32_t index = 0; index < descriptors.GetNbVstParams(kSlot0); ++index)
    {
        const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(index);
        if (IsSavedInPreferences(descriptor))
            mPreferences.SetFloat(descriptor.mName, modifier.GetVstValue(static_cast<int32_t>(index)));
    }
}
} // namespace Brevoni::WrapperLib
