#pragma once

#include "Params/ParamDescriptor.h"

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
inline ParamDescriptor MakeDescriptor(const std::string& inName, bool inAutomatable = true)
{
    ParamDescriptor descriptor;
    descriptor.mName = inName;
    descriptor.mVstFlags = inAutomatable ? ParamDescriptor::kVstCanAutomate : 0;
    return descriptor;
}

inline ParamDescriptor MakeDiscreteDescriptor(const std::string& inName, std::vector<std::string> inItems)
{
    ParamDescriptor descriptor = MakeDescriptor(inName);
    descriptor.mIsDiscrete = true;
    descriptor.mItemNames = std::move(inItems);
    return descriptor;
}
} // namespace Brevoni::WrapperLib::Testing
