#include "Params/InstrumentParamDescProxy.h"

#include "Params/InstrumentParamDescArray.h"
#include "basictools/CLog.h"

#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kInternalChannel = "internal";
constexpr const char* kParametersChannel = "parameters";
} // namespace

InstrumentParamDescProxy::InstrumentParamDescProxy()
{
    for (auto& index : mSlotToDescriptorsIndex)
        index.store(kEmptySlot, std::memory_order_relaxed);
}

int32_t InstrumentParamDescProxy::GetInstrumentIndexForSlot(uint32_t inSlotId) const
{
    return inSlotId < mSlotToDescriptorsIndex.size() ? mSlotToDescriptorsIndex[inSlotId].load() : kEmptySlot;
}

bool InstrumentParamDescProxy::SetInstrumentIndexForSlot(uint32_t inSlotId, int32_t inArrayIndex)
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        BREVONI_LOG(kInternalChannel, CLog::kError,
                    "out of range slot id " << BREVONI_NAMED_VALUE(inSlotId)
                                            << BREVONI_NAMED_VALUE(mSlotToDescriptorsIndex.size()));
        return false;
    }
    mSlotToDescriptorsIndex[inSlotId].store(inArrayIndex, std::memory_order_release);
    return true;
}

InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc(uint32_t inSlotId) const
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
    {
        BREVONI_LOG(kParametersChannel, CLog::kError,
                    "out of range slot id " << BREVONI_NAMED_VALUE(inSlotId)
                                            << BREVONI_NAMED_VALUE(mSlotToDescriptorsIndex.size()));
        throw std::out_of_range("out of range slot id");
    }
    const int32_t arrayIndex = mSlotToDescriptorsIndex[inSlotId].load(std::memory_order_acquire);
    if (arrayIndex < 0)
    {
        BREVONI_LOG(kParametersChannel, CLog::kError,
                    "slot " << inSlotId << " is not mapped to an InstrumentParamDesc");
        throw std::out_of_range("empty slot");
    }
    return InstrumentParamDescArray::GetInstance()->GetAt(static_cast<size_t>(arrayIndex));
}

InstrumentParamDesc* InstrumentParamDescProxy::FindInstrument(uint32_t inSlotId) const
{
    if (inSlotId >= mSlotToDescriptorsIndex.size())
        return nullptr;
    const int32_t arrayIndex = mSlotToDescriptorsIndex[inSlotId].load(std::memory_order_acquire);
    const auto* array = InstrumentParamDescArray::GetInstance();
    if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) >= array->GetCount())
        return nullptr;
    return &array->GetAt(static_cast<size_t>(arrayIndex));
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(uint32_t inSlotId, uint32_t inSlotParamIdx) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    return instrument != nullptr ? instrument->GetDescriptor(inSlotParamIdx) : mFallback;
}

bool InstrumentParamDescProxy::IsIndexOutOfRange(uint32_t inSlotId, uint32_t inSlotParamIdx, bool inIsVst) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    if (instrument == nullptr)
        return true;
    const size_t count = inIsVst ? instrument->GetNbVstParams() : instrument->GetNbInternalParams();
    if (ParamIds::WithoutInternalFlag(inSlotParamIdx) < count)
        return false;
    BREVONI_LOG_PLAIN(kParametersChannel, CLog::kError,
                      (inIsVst ? "InstrumentParamDescProxy: out of range vst param index "
                               : "InstrumentParamDescProxy: out of range internal param index ")
                          << BREVONI_NAMED_VALUE(inSlotParamIdx) << BREVONI_NAMED_VALUE(inSlotId));
    return true;
}

size_t InstrumentParamDescProxy::GetNbVstParams(uint32_t inSlotId) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    return instrument != nullptr ? instrument->GetNbVstParams() : 0;
}

size_t InstrumentParamDescProxy::GetNbInternalParams(uint32_t inSlotId) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    return instrument != nullptr ? instrument->GetNbInternalParams() : 0;
}

bool InstrumentParamDescProxy::GetDescriptorIndexFromName(uint32_t inSlotId, const std::string& inName,
                                                          uint32_t& outIndex) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    return instrument != nullptr && instrument->GetDescriptorIndexFromName(inName, outIndex);
}

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptorFromParamId(uint32_t inParamId) const
{
    uint32_t slot = 0;
    if (!GetSlotIdFromParamId(inParamId, slot))
        return mFallback;
    const bool isInternal = ParamIds::IsInternalParam(inParamId);
    const uint32_t index = ParamIds::GetIndex(inParamId);
    if (IsIndexOutOfRange(slot, index, !isInternal))
        return mFallback;
    return GetDescriptor(slot, isInternal ? (index | ParamIds::kInternalFlag) : index);
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(uint32_t inParamId, uint32_t& outSlotId) const
{
    outSlotId = ParamIds::GetSlot(inParamId);
    if (outSlotId < mSlotToDescriptorsIndex.size())
        return true;
    BREVONI_LOG(kInternalChannel, CLog::kError,
                "out of range slot id " << BREVONI_NAMED_VALUE(outSlotId)
                                        << BREVONI_NAMED_VALUE(mSlotToDescriptorsIndex.size()));
    return false;
}

bool InstrumentParamDescProxy::GetParamIdFromEngineIndex(uint32_t inSlotId, uint32_t inEngineParamIndex,
                                                         uint32_t& outParamId) const
{
    const InstrumentParamDesc* instrument = FindInstrument(inSlotId);
    uint32_t index = 0;
    if (instrument == nullptr || !instrument->GetDescriptorIndexFromEngineIndex(inEngineParamIndex, index))
        return false;
    outParamId = ParamIds::MakeParamId(inSlotId, ParamIds::WithoutInternalFlag(index), ParamIds::IsInternalParam(index));
    return true;
}

int32_t InstrumentParamDescProxy::GetIndexFromSteinbergId(int32_t inSteinbergId, uint32_t& outIndex) const
{
    const InstrumentParamDesc* instrument = FindInstrument(0);
    if (instrument == nullptr)
        return InstrumentParamDesc::kResultFalse;
    return instrument->GetIndexFromSteinbergId(inSteinbergId, outIndex);
}

uint32_t InstrumentParamDescProxy::GetFirstMIDICCHelperVstIndexOfSlot0() const
{
    const InstrumentParamDesc* instrument = FindInstrument(0);
    return instrument != nullptr ? instrument->GetFirstMIDICCHelperVstIndex() : InstrumentParamDesc::kNoMidiHelper;
}
} // namespace Brevoni::WrapperLib
