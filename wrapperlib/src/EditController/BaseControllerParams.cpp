#include "EditController/BaseController.h"

#include "ParamActions/SamplesManager.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamDescriptor.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/XMLTools.h"

#include <cstring>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr uint32_t kNbReservedVst = IParametersModifier::kNbBrowsingParams;
constexpr uint32_t kNbReservedInternal = IParametersModifier::kNbHardwareParams;

void LogUnnamed(const ParamDescriptor& inDescriptor)
{
    if (inDescriptor.mName.empty())
        BREVONI_LOG("internal", CLog::kError, "descriptor is not initialized");
}

bool StartsWithPartOfSlot(const std::string& inName, uint32_t inSlot)
{
    return inName.compare(0, 5, "Part" + std::to_string(inSlot)) == 0;
}
} // namespace

// ---------------------------------------------------------------- creation

void BaseController::CreateAndAddAllParameters(uint32_t inSlot, int32_t inInstrumentIndex)
{
    if (inSlot >= ParamIds::kNbSlots)
    {
        BREVONI_LOG("internal", CLog::kError, "Bad slot id " << inSlot);
        return;
    }
    mMappingMgr.RefreshMappingPage(inSlot);
    if (inSlot != 0)
        mParamDescProxy.SetInstrumentIndexForSlot(inSlot, inInstrumentIndex == 0 ? -1 : inInstrumentIndex);
    ControllerSlot& slot = mSlots[inSlot];

    slot.mInternalParameters.clear();
    for (uint32_t index = 0; index < mParamDescProxy.GetNbInternalParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, true);
        const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(id);
        LogUnnamed(descriptor);
        slot.mInternalParameters.push_back(std::make_unique<InternalParam>(id, descriptor));
    }

    if (inSlot == 0)
        parameters.removeAll();
    else
        slot.mVstParameters.clear();
    const bool aaxHost = mHostName == kAaxWrapperHostName;
    for (uint32_t index = 0; index < mParamDescProxy.GetNbVstParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, false);
        const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(id);
        LogUnnamed(descriptor);
        float defaultValue = descriptor.mDefaultValue.IsFloat() ? descriptor.mDefaultValue.GetFloat() : 0.0f;
        if (inSlot == 0 && aaxHost)
            if (const auto stored = mFeaturedPresets.mParams.find(descriptor.mName); stored != mFeaturedPresets.mParams.end())
                defaultValue = stored->second;
        auto* param = new VstParam(id, descriptor.mIsDiscrete, descriptor.mDisplayName, descriptor.mUnit, defaultValue,
                                   descriptor.mVstFlags, descriptor.mItemNames, descriptor.mVstUnitId, descriptor.mMapping);
        if (inSlot == 0)
            parameters.addParameter(param);
        else
            slot.mVstParameters.push_back(owned(param));
    }

    // A part reloaded after start-up starts from its defaults in the slot-0
    // parameters that drive it.
    if (mInitialized && !mStateSyncPending && inSlot != 0)
    {
        for (uint32_t index = 0; index < mParamDescProxy.GetNbVstParams(0); ++index)
        {
            const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptor(0, index);
            if (!descriptor.mMappable || descriptor.mNbMapping != 1 || !descriptor.mMapAssignable ||
                !StartsWithPartOfSlot(descriptor.mName, inSlot))
                continue;
            if (BaseParameter* param = FindParam(index))
                param->SetValue(descriptor.mDefaultValue, kSourceBulk);
        }
    }
    InitKnownParamIds(inSlot);
    mMappingMgr.SetMappingPage(
        inSlot, static_cast<int32_t>(JuceBrevoniLib::GetInstrumentIndexFromFullName(slot.mParamFileInstrument)));
}

void BaseController::CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inInstrumentName)
{
    if (inSlot == 0 && mActionsXML.empty())
        return;
    mActionLists.CreateAndAddAllParamActions(inSlot, inSlot == 0 ? mDescriptionBaseName : inInstrumentName);
}

void BaseController::CheckInstrumentIds()
{
    const int32_t first = mTemplateParamIds[0][kSlotChoice1];
    if (first == kNoParamId)
        return;
    for (uint32_t id : {static_cast<uint32_t>(first), static_cast<uint32_t>(first) + 1})
    {
        const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(id);
        for (size_t item = 0; item < descriptor.mItemNames.size(); ++item)
        {
            const auto value = static_cast<uint32_t>(
                item < descriptor.mItemProcessorValues.size() ? descriptor.mItemProcessorValues[item] : 0);
            const std::string expected =
                value < JuceBrevoniLib::kNbInstruments ? std::string(JuceBrevoniLib::GetInstrumentTableEntry(value).mBaseName)
                                                       : std::string();
            if (descriptor.mItemNames[item] != expected)
                BREVONI_THROW("Error in " + mParamXML + ":\ninstrument id " + std::to_string(value) +
                              " corresponds to name '" + expected + "', but the name in the param xml is '" +
                              descriptor.mItemNames[item] + "'.\n" +
                              "Please modify the param xml to match the content of InstrumentIds.\n");
        }
    }
}

bool BaseController::GetInstrumentSamplesDescription(int32_t inInstrumentIndex,
                                                     JuceBrevoniLib::SamplesManagerDescription& outDescription)
{
    return mSampleCollection.GetInstrumentSamplesDescription(inInstrumentIndex, outDescription);
}

// ---------------------------------------------------------------- lookups

BaseParameter* BaseController::FindInternalParam(uint32_t inParamId)
{
    const uint32_t slot = ParamIds::GetSlot(inParamId);
    const uint32_t index = ParamIds::GetIndex(inParamId);
    if (slot >= ParamIds::kNbSlots || mParamDescProxy.IsIndexOutOfRange(slot, index, false) ||
        index >= mSlots[slot].mInternalParameters.size())
        return nullptr;
    return mSlots[slot].mInternalParameters[index].get();
}

BaseParameter* BaseController::FindVstParam(uint32_t inParamId)
{
    const uint32_t slot = ParamIds::GetSlot(inParamId);
    const uint32_t index = ParamIds::GetIndex(inParamId);
    if (slot >= ParamIds::kNbSlots || mParamDescProxy.IsIndexOutOfRange(slot, index, true))
        return nullptr;
    if (slot == 0)
        return dynamic_cast<VstParam*>(parameters.getParameter(inParamId));
    const auto& params = mSlots[slot].mVstParameters;
    return index < params.size() ? params[index].get() : nullptr;
}

BaseParameter* BaseController::FindParam(uint32_t inParamId)
{
    BaseParameter* found = nullptr;
    try
    {
        found = ParamIds::IsInternalParam(inParamId) ? FindInternalParam(inParamId) : FindVstParam(inParamId);
    }
    catch (...)
    {
        found = nullptr;
    }
    if (found == nullptr)
        LogUnknownParam(inParamId);
    return found;
}

void BaseController::LogUnknownParam(uint32_t inParamId)
{
    BREVONI_LOG("internal", CLog::kError,
                "Error on read parameters " << CLog::NamedValue("inParamId", std::to_string(inParamId))
                                            << CLog::NamedValue("InternalParamIds::GetParamIndex(inParamId)",
                                                                std::to_string(ParamIds::WithoutInternalFlag(inParamId)))
                                            << CLog::NamedValue("mSlots[0].mInternalParameters.size()",
                                                                std::to_string(mSlots[0].mInternalParameters.size()))
                                            << CLog::NamedValue("parameters.getParameterCount()",
                                                                std::to_string(parameters.getParameterCount())));
}

VstParam* BaseController::GetVstParam(uint32_t inParamId)
{
    if (ParamIds::IsInternalParam(inParamId))
    {
        CLog* log = CLog::GetInstance();
        log->LogAssert("internal", "false", CLog::FileName(__FILE__), __LINE__, {{"text", "This id is Not a vst ParamId"}});
        if (log->IsEnabled("internal", CLog::kExcept))
            throw std::logic_error("false");
        return nullptr;
    }
    return dynamic_cast<VstParam*>(FindParam(inParamId));
}

BaseParameter& BaseController::GetParamInterface(uint32_t inParamId)
{
    if (BaseParameter* param = FindParam(inParamId))
        return *param;
    BREVONI_LOG("internal", CLog::kError,
                "paraminterface is null " << CLog::NamedValue("inParamId", std::to_string(inParamId))
                                          << CLog::NamedValue("InternalParamIds::IsInternalParam(inParamId)",
                                                              ParamIds::IsInternalParam(inParamId) ? "1" : "0"));
    throw std::out_of_range("ParamInterface " + std::to_string(inParamId) + " not found");
}

BaseParameter* BaseController::GetInternalMandatoryParam(uint32_t inIndex)
{
    if (inIndex >= kNbTemplateParams || mTemplateParamIds[0][inIndex] == kNoParamId)
        return nullptr;
    return &GetParamInterface(static_cast<uint32_t>(mTemplateParamIds[0][inIndex]));
}

BaseParameter& BaseController::GetReservedVstParam(uint32_t inIndex, uint32_t inSlot)
{
    if (inSlot < ParamIds::kNbSlots && inIndex < kNbReservedVst && mBrowsingParamIds[inSlot][inIndex] != kNoParamId)
        return GetParamInterface(static_cast<uint32_t>(mBrowsingParamIds[inSlot][inIndex]));
    // Past the table there is no name to give.
    const std::string name = inIndex < kNbReservedVst ? GetBrowsingParamName(inIndex) : "#" + std::to_string(inIndex);
    throw std::out_of_range("ParamInterface for reserved vst " + name + " not found");
}

BaseParameter& BaseController::GetReservedInternalParam(uint32_t inIndex, uint32_t inSlot)
{
    if (inSlot < ParamIds::kNbSlots && inIndex < kNbReservedInternal && mHardwareParamIds[inSlot][inIndex] != kNoParamId)
        return GetParamInterface(static_cast<uint32_t>(mHardwareParamIds[inSlot][inIndex]));
    const std::string name =
        inIndex < kNbReservedInternal ? GetHardwareParamName(inIndex) : "#" + std::to_string(inIndex);
    throw std::out_of_range("ParamInterface for reserved internal " + name + " not found");
}

// ---------------------------------------------------------------- listeners

int32_t BaseController::AddParamListener(uint32_t inParamId, IParamListener* inListener, void*)
{
    if (BaseParameter* param = FindParam(inParamId))
        param->AddListener(inListener);
    const int32_t source = mNextSourceId;
    mNextSourceId += 2;
    return source;
}

void BaseController::RemoveParamListener(uint32_t inParamId, IParamListener* inListener)
{
    if (BaseParameter* param = FindParam(inParamId))
    {
        param->RemoveListener(inListener);
        return;
    }
    CLog::GetInstance()->LogAssert(
        "internal", "param != nullptr", CLog::FileName(__FILE__), __LINE__,
        {{"inParamId", std::to_string(inParamId)},
         {"InternalParamIds::GetParamIndex(inParamId)", std::to_string(ParamIds::WithoutInternalFlag(inParamId))}});
}

void BaseController::ChangeRegisteredController(IParamListener* inListener, uint32_t inOldParamId, uint32_t inNewParamId)
{
    BaseParameter* oldParam = FindParam(inOldParamId);
    if (oldParam == nullptr)
    {
        CLog::GetInstance()->LogAssert(
            "internal", "oldparam != nullptr", CLog::FileName(__FILE__), __LINE__,
            {{"inOldParamId", std::to_string(inOldParamId)},
             {"InternalParamIds::GetParamIndex(inOldParamId)", std::to_string(ParamIds::WithoutInternalFlag(inOldParamId))}});
        return;
    }
    if (!oldParam->RemoveListener(inListener))
        CLog::GetInstance()->LogAssert("ChangeRegisteredController: must be registered previously", "was_registered",
                                       CLog::FileName(__FILE__), __LINE__,
                                       {{"inOldParamId", std::to_string(inOldParamId)},
                                        {"inNewParamId", std::to_string(inNewParamId)}});
    BaseParameter* newParam = FindParam(inNewParamId);
    if (newParam == nullptr)
    {
        CLog::GetInstance()->LogAssert(
            "internal", "newparam != nullptr", CLog::FileName(__FILE__), __LINE__,
            {{"inNewParamId", std::to_string(inNewParamId)},
             {"InternalParamIds::GetParamIndex(inNewParamId)", std::to_string(ParamIds::WithoutInternalFlag(inNewParamId))}});
        return;
    }
    newParam->AddListener(inListener);
}

void BaseController::NotifyAllParamListeners(uint32_t inSlot)
{
    if (inSlot >= ParamIds::kNbSlots)
        return;
    for (uint32_t index = 0; index < mParamDescProxy.GetNbVstParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, false);
        VstParam* param = GetVstParam(id);
        if (param != nullptr &&
            !mParamDescProxy.GetDescriptorFromParamId(id).mStorageFlags.test(ParamDescriptor::kIgnoredOnPresetLoad))
            param->NotifyListeners(kSourceInternal);
    }
    for (uint32_t index = 0; index < mParamDescProxy.GetNbInternalParams(inSlot); ++index)
    {
        const uint32_t id = ParamIds::MakeParamId(inSlot, index, true);
        BaseParameter* param = FindParam(id);
        if (param != nullptr &&
            !mParamDescProxy.GetDescriptorFromParamId(id).mStorageFlags.test(ParamDescriptor::kIgnoredOnPresetLoad))
            param->NotifyListeners(kSourceInternal);
    }
}

// ---------------------------------------------------------------- names, units and mappings

void BaseController::SetParamTitle(uint32_t inParamId, const std::string& inTitle)
{
    BaseParameter* param = FindParam(inParamId);
    if (param == nullptr || param->GetName() == inTitle)
        return;
    param->SetName(inTitle);
    if (componentHandler != nullptr && !ParamIds::IsInternalParam(inParamId) && mInitialized)
        componentHandler->restartComponent(kParamTitlesChanged);
}

void BaseController::SetParamNormalizedValue(uint32_t inParamId, float inValue)
{
    if (BaseParameter* param = FindParam(inParamId))
        param->SetNormalizedValue(inValue);
}

// The descriptors are shared with the processor component, which reads them on its
// own threads: only the live parameter takes the new mapping and unit.
void BaseController::SetParamMapping(uint32_t inParamId, const MappingTools::Mapping& inMapping)
{
    if (auto* param = dynamic_cast<VstParam*>(FindParam(inParamId)))
        param->SetMapping(inMapping);
}

void BaseController::SetParamUnit(uint32_t inParamId, const std::string& inUnit)
{
    if (BaseParameter* param = FindParam(inParamId))
        param->SetUnit(inUnit);
}

// ---------------------------------------------------------------- MIDI assignment answers

bool BaseController::HasTableDimensions(int32_t inNbChannels, int32_t inNbControllersPerChannel) const
{
    return inNbChannels == static_cast<int32_t>(ParamIds::kNbMidiChannels) &&
           inNbControllersPerChannel == static_cast<int32_t>(ParamIds::kNbMidiControllers);
}

bool BaseController::IsMidiAssignModeOn() const
{
    const auto& params = mSlots[0].mInternalParameters;
    const uint32_t index = ParamIds::GetIndex(kMidiAssignModeId);
    if (index >= params.size())
        return false;
    const ParamValue* value = params[index]->GetValue();
    return value != nullptr && value->IsFloat() && value->GetFloat() > 0.0f;
}

std::string BaseController::GetParameterName(int32_t inParamId) const
{
    return mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inParamId)).mName;
}

std::string BaseController::GetParameterDisplayName(int32_t inParamId) const
{
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inParamId));
    return descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}

// ---------------------------------------------------------------- values by identifier

float BaseController::GetVstValue(int32_t inId)
{
    BaseParameter* param = FindParam(static_cast<uint32_t>(inId));
    const ParamValue* value = param != nullptr ? param->GetValue() : nullptr;
    return value != nullptr && value->IsFloat() ? value->GetFloat() : -1.0f;
}

void BaseController::SetVstValue(int32_t inId, float inValue, int32_t inSource)
{
    const auto id = static_cast<uint32_t>(inId);
    if (mParamDescProxy.GetDescriptorFromParamId(id).mName.empty())
    {
        BREVONI_LOG("internal", CLog::kError, "descriptor is not initialized");
        return;
    }
    if (FindParam(id) == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "local value not initialized");
        return;
    }
    PostParamMessage(kMessageSetFromSource, inSource, id, ParamValue(inValue));
}

void BaseController::GetInternalValue(int32_t inId, int32_t* outSize, const void** outData)
{
    *outSize = 0;
    *outData = nullptr;
    const auto id = static_cast<uint32_t>(inId);
    BaseParameter* param = ParamIds::IsInternalParam(id) ? FindInternalParam(id) : nullptr;
    if (param != nullptr && param->GetValue() != nullptr)
        param->GetValue()->GetData(*outData, *outSize);
}

void BaseController::SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource)
{
    ApplyInternalValue(inId, inSize, inData, inSource);
}

bool BaseController::ApplyInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource)
{
    const auto id = static_cast<uint32_t>(inId);
    const ParamDescriptor& descriptor = mParamDescProxy.GetDescriptorFromParamId(id);
    if (descriptor.mName.empty())
    {
        BREVONI_LOG("internal", CLog::kError, "descriptor is not initialized");
        return false;
    }
    const auto declared = static_cast<int64_t>(descriptor.mDefaultValue.GetDataSize());
    const bool variable = descriptor.mStorageFlags.test(ParamDescriptor::kVariableSizeData);
    if (inSize < 0 || (!variable && declared < inSize))
    {
        BREVONI_LOG("state", CLog::kError,
                    " desc size shorter than param size received "
                        << CLog::NamedValue("inByteSize", std::to_string(inSize))
                        << CLog::NamedValue("desc.mData.GetDataSize()", std::to_string(declared))
                        << CLog::NamedValue("inParamId", std::to_string(id)));
        return false;
    }
    ParamValue value;
    if (descriptor.mDefaultValue.IsFloat())
    {
        float number = 0.0f;
        if (inData != nullptr && inSize < static_cast<int32_t>(sizeof(number)))
        {
            BREVONI_LOG("internal", CLog::kError, "a float value of " << inSize << " bytes is dropped [Id:" << id << "]");
            return false;
        }
        if (inData != nullptr)
            std::memcpy(&number, inData, sizeof(number));
        value.SetFloat(number);
    }
    else
    {
        if (inData == nullptr && inSize > 0)
            return false;
        value.SetData(inData, static_cast<size_t>(inSize));
    }
    PostParamMessage(kMessageSetFromSource, inSource, id, value);
    return true;
}
} // namespace Brevoni::WrapperLib
