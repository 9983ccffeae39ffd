#include "Params/InstrumentParamDesc.h"

#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kInternalChannel = "internal";
constexpr const char* kParametersChannel = "parameters";
constexpr const char* kMidiChannel = "midi";
constexpr const char* kPresetPlayerPrefixes[] = {"OnlySlot1_", "OnlySlot2_"};

std::string OutOfRangeIndexText(uint32_t inParamId)
{
    if (ParamIds::IsInternalParam(inParamId))
        return "out of range internal param index " +
               CLog::NamedValue("param_index", std::to_string(ParamIds::WithoutInternalFlag(inParamId)));
    return "out of range vst param index " + CLog::NamedValue("inParamId", std::to_string(inParamId));
}
} // namespace

bool InstrumentParamDesc::IsIndexInRange(uint32_t inId) const
{
    if (ParamIds::IsInternalParam(inId))
        return ParamIds::WithoutInternalFlag(inId) < mInternalParamDescriptors.size();
    return inId < mVstParamDescriptors.size();
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptor(uint32_t inId) const
{
    if (IsIndexInRange(inId))
    {
        if (ParamIds::IsInternalParam(inId))
            return mInternalParamDescriptors[ParamIds::WithoutInternalFlag(inId)];
        return mVstParamDescriptors[inId];
    }
    if (ParamIds::IsInternalParam(inId))
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "out of range internal param idx "
                        << CLog::NamedValue("param_idx", std::to_string(ParamIds::WithoutInternalFlag(inId)))
                        << BREVONI_NAMED_VALUE(mInternalParamDescriptors.size()));
    else
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "out of range vst param id " << BREVONI_NAMED_VALUE(inId)
                                                 << BREVONI_NAMED_VALUE(mVstParamDescriptors.size()));
    return mFallback;
}

const ParamDescriptor& InstrumentParamDesc::GetDescriptorForInternalBrevoniMandatoryParameter(uint32_t inId) const
{
    if (!ParamIds::IsInternalParam(inId) || !IsIndexInRange(inId))
        BREVONI_THROW("GetDescriptorForInternalBrevoniMandatoryParameter");
    return mInternalParamDescriptors[ParamIds::WithoutInternalFlag(inId)];
}

ParamDescriptor& InstrumentParamDesc::GetDescriptorForInternalBrevoniMandatoryParameter(uint32_t inId)
{
    const auto& constThis = *this;
    return const_cast<ParamDescriptor&>(constThis.GetDescriptorForInternalBrevoniMandatoryParameter(inId));
}

void InstrumentParamDesc::ClearVstMidiAssignable()
{
    for (ParamDescriptor& descriptor : mVstParamDescriptors)
        descriptor.mMidiAssignable = false;
}

bool InstrumentParamDesc::GetDescriptorIndexFromName(const std::string& inName, uint32_t& outIndex) const
{
    const auto found = mNameToId.find(inName);
    if (found == mNameToId.end())
        return false;
    outIndex = found->second;
    return true;
}

void InstrumentParamDesc::ReserveDescriptors(size_t inNbVst, size_t inNbInternal)
{
    mVstParamDescriptors.reserve(inNbVst);
    mInternalParamDescriptors.reserve(inNbInternal);
}

uint32_t InstrumentParamDesc::AddVstParamDescriptor(ParamDescriptor inDescriptor)
{
    const auto index = static_cast<uint32_t>(mVstParamDescriptors.size());
    mNameToId[inDescriptor.mName] = index;
    mVstParamDescriptors.push_back(std::move(inDescriptor));
    return index;
}

uint32_t InstrumentParamDesc::AddInternalParamDescriptor(ParamDescriptor inDescriptor)
{
    const auto index = static_cast<uint32_t>(mInternalParamDescriptors.size()) | ParamIds::kInternalFlag;
    mNameToId[inDescriptor.mName] = index;
    mInternalParamDescriptors.push_back(std::move(inDescriptor));
    return index;
}

ParamDescriptor* InstrumentParamDesc::FindMutableDescriptor(uint32_t inId)
{
    if (!IsIndexInRange(inId))
        return nullptr;
    if (ParamIds::IsInternalParam(inId))
        return &mInternalParamDescriptors[ParamIds::WithoutInternalFlag(inId)];
    return &mVstParamDescriptors[inId];
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding(uint32_t inParamId, uint32_t inEngineParamIndex)
{
    ParamDescriptor* descriptor = FindMutableDescriptor(inParamId);
    if (descriptor == nullptr)
    {
        BREVONI_LOG(kParametersChannel, CLog::kError, OutOfRangeIndexText(inParamId));
        return false;
    }
    descriptor->mEngineParamIndex = static_cast<int32_t>(inEngineParamIndex);
    mEngineIndexToId[inEngineParamIndex] = inParamId;
    return true;
}

bool InstrumentParamDesc::SetShouldBeSentToEngine(uint32_t inParamId)
{
    ParamDescriptor* descriptor = FindMutableDescriptor(inParamId);
    if (descriptor == nullptr)
    {
        BREVONI_LOG(kParametersChannel, CLog::kError, OutOfRangeIndexText(inParamId));
        return false;
    }
    descriptor->mSendToEngine = false;
    return true;
}

bool InstrumentParamDesc::GetDescriptorIndexFromEngineIndex(uint32_t inEngineParamIndex, uint32_t& outIndex) const
{
    const auto found = mEngineIndexToId.find(inEngineParamIndex);
    if (found == mEngineIndexToId.end() || !IsIndexInRange(found->second))
        return false;
    outIndex = found->second;
    return true;
}

void InstrumentParamDesc::CollectEngineListenersAndStreams()
{
    const auto collect = [this](const std::vector<ParamDescriptor>& inDescriptors, uint32_t inFlag) {
        for (size_t i = 0; i < inDescriptors.size(); ++i)
        {
            const auto index = static_cast<uint32_t>(i) | inFlag;
            if (inDescriptors[i].mEngineListener)
                mEngineListeners.insert(index);
            if (inDescriptors[i].mHasStream)
                mStreams.insert(index);
        }
    };
    collect(mVstParamDescriptors, 0);
    collect(mInternalParamDescriptors, ParamIds::kInternalFlag);
}

uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    if (!HasMIDICCHelpers())
    {
        CLog::GetInstance()->LogAssert(kInternalChannel, "mFirstMIDIHelper != static_cast<uint32_t>(~0)",
                                       CLog::FileName(__FILE__), __LINE__);
        BREVONI_LOG_PLAIN(kInternalChannel, CLog::kError,
                          "First midi helper index is not initialized "
                              << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    }
    return mFirstMIDIHelper;
}

uint32_t InstrumentParamDesc::FindLinkedIndex(const std::string& inName, bool inMustExist) const
{
    uint32_t index = ParamIds::kInvalidId;
    if (!GetDescriptorIndexFromName(inName, index) && inMustExist)
        BREVONI_THROW("The parameter " + inName + " has not been found. All VST3 should be defined in Patchdeck.");
    return index;
}

void InstrumentParamDesc::LinkParamToSteinbergId(const std::string& inName, int32_t inSteinbergId, bool inIsSlot0)
{
    // The preset player hosts other instruments and must publish every controller
    // parameter for each of its two slots as well.
    const bool isPresetPlayer = inIsSlot0 &&
                                InstrumentTable::GetCurrentInstrumentIndex() == InstrumentTable::kPresetPlayerIndex &&
                                !mGeneratedVersion.empty();

    uint32_t kept = FindLinkedIndex(inName, isPresetPlayer);
    if (kept == ParamIds::kInvalidId)
        return;
    mSteinbergIdToVstIndex[inSteinbergId] = kept;
    if (isPresetPlayer)
    {
        for (const char* prefix : kPresetPlayerPrefixes)
            kept = FindLinkedIndex(prefix + inName, true);
    }

    // The host drives this parameter through its controller number, never through
    // automation or MIDI learn.
    if (kept < mVstParamDescriptors.size())
    {
        mVstParamDescriptors[kept].mVstFlags = 0;
        mVstParamDescriptors[kept].mMidiAssignable = false;
    }
}

int32_t InstrumentParamDesc::GetIndexFromSteinbergId(int32_t inSteinbergId, uint32_t& outIndex) const
{
    const auto found = mSteinbergIdToVstIndex.find(inSteinbergId);
    if (found == mSteinbergIdToVstIndex.end())
    {
        BREVONI_LOG_PLAIN(
            kMidiChannel, CLog::kInfo,
            "BaseController::getMidiControllerAssignment : VST reserved not defined in parameter for steinberg id "
                << inSteinbergId);
        return kResultFalse;
    }
    outIndex = found->second;
    return kResultOk;
}

int32_t InstrumentParamDesc::GetSteinbergIdFromIndex(uint32_t inIndex, int32_t& outSteinbergId) const
{
    for (const auto& [steinbergId, index] : mSteinbergIdToVstIndex)
    {
        if (index == inIndex)
        {
            outSteinbergId = steinbergId;
            return kResultOk;
        }
    }
    BREVONI_LOG_PLAIN(kMidiChannel, CLog::kInfo,
                      "BaseController::getMidiControllerAssignment : cannot found steinberg id for parameter "
                          << inIndex);
    return kResultFalse;
}
} // namespace Brevoni::WrapperLib
