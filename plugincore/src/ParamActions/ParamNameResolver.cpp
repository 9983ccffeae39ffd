#include "ParamActions/ParamNameResolver.h"

#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"

namespace Brevoni::WrapperLib
{
ParamNameResolver::ParamNameResolver(const InstrumentParamDescProxy& inDescriptors, uint32_t inSlot)
    : mDescriptors(inDescriptors)
    , mSlot(inSlot)
{
}

uint32_t ParamNameResolver::operator()(const std::string& inName) const
{
    uint32_t index = 0;
    if (!mDescriptors.GetDescriptorIndexFromName(mSlot, inName, index))
        return ParamIds::kInvalidId;
    return mSlot * ParamIds::kSlotStride + index;
}

const ParamDescriptor& ParamNameResolver::GetDescriptor(uint32_t inParamId) const
{
    if (!IsParamOfSlot(inParamId))
        return mDescriptors.GetFallbackDescriptor();
    return mDescriptors.GetDescriptorFromParamId(inParamId);
}

bool ParamNameResolver::IsParamOfSlot(uint32_t inParamId) const
{
    if (inParamId == ParamIds::kInvalidId || ParamIds::GetSlot(inParamId) != mSlot)
        return false;
    const size_t count = ParamIds::IsInternalParam(inParamId) ? mDescriptors.GetNbInternalParams(mSlot)
                                                              : mDescriptors.GetNbVstParams(mSlot);
    return ParamIds::GetIndex(inParamId) < count;
}
} // namespace Brevoni::WrapperLib
