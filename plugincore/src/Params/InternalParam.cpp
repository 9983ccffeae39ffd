#include "Params/InternalParam.h"

#include "Params/ParamDescriptor.h"

namespace Brevoni::WrapperLib
{
namespace
{
float NormalizedDefault(const ParamValue& inDefault)
{
    return inDefault.IsFloat() ? inDefault.GetFloat() : 0.0f;
}
} // namespace

InternalParam::InternalParam(uint32_t inId, const ParamDescriptor& inDescriptor)
    : BaseParameter(inId, inDescriptor.mDisplayName, inDescriptor.mIsDiscrete, inDescriptor.mItemNames,
                    inDescriptor.mUnit, inDescriptor.mDefaultValue, NormalizedDefault(inDescriptor.mDefaultValue))
{
}
} // namespace Brevoni::WrapperLib
