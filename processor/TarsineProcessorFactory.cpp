#include "processor/TarsineProcessorFactory.h"

#include "processor/TarsineProcessor.h"

#include <cstdio>
#include <exception>

namespace Brevoni::Processor
{
TarsineProcessorFactory::TarsineProcessorFactory()
{
    std::snprintf(mVersion, sizeof(mVersion), "%s", "?.?.?");
    std::snprintf(mVendor, sizeof(mVendor), "%s", "Brevoni");
    std::snprintf(mName, sizeof(mName), "%s", "Tarsine");
}

std::int32_t TarsineProcessorFactory::GetInterfaceVersion()
{
    return kInterfaceVersion;
}

IProcessor* TarsineProcessorFactory::CreateProcessor()
{
    try
    {
        return new TarsineProcessor();
    }
    catch (const std::exception& inError)
    {
        std::printf("Processor creation failed: %s\n", inError.what());
        return nullptr;
    }
}
} // namespace Brevoni::Processor
