#include "Params/ProcessorDescriptors.h"

#include "basictools/CLog.h"

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "description";
} // namespace

bool ProcessorDescriptors::AddDescriptor(const std::string& inType, const std::string& inName, bool inIsMain)
{
    if (inType.empty() || inName.empty())
    {
        BREVONI_LOG(kChannel, CLog::kError, "empty id or type of descriptor");
        return false;
    }
    ProcessorDescriptor descriptor;
    descriptor.mType = inType;
    descriptor.mName = inName;
    descriptor.mId = static_cast<int32_t>(mDescriptors.size());
    descriptor.mIsMain = inIsMain;
    mDescriptors.push_back(std::move(descriptor));
    return true;
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptor(int32_t inIndex) const
{
    if (inIndex >= 0 && static_cast<size_t>(inIndex) < mDescriptors.size())
        return mDescriptors[static_cast<size_t>(inIndex)];
    BREVONI_LOG(kChannel, CLog::kError, "parameter not found");
    return mFallback;
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptorByName(const std::string& inName) const
{
    for (const auto& descriptor : mDescriptors)
    {
        if (descriptor.mName == inName)
            return descriptor;
    }
    BREVONI_LOG(kChannel, CLog::kError, "ProcessorDescriptors: processor not found: " << inName);
    return mFallback;
}

std::string ProcessorDescriptors::ToString() const
{
    std::string text;
    for (size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const auto& descriptor = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + descriptor.mType +
                " Name:" + descriptor.mName + " Id:" + std::to_string(descriptor.mId) + "\n";
    }
    return text;
}
} // namespace Brevoni::WrapperLib
