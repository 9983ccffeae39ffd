#pragma once

#include "processor/interface/ProcessorInterface.h"

namespace Brevoni::Processor
{
// Makes independent processors; it keeps no reference to them, so factory and
// processors may go in either order.
class TarsineProcessorFactory : public IProcessorFactory
{
public:
    static constexpr std::int32_t kInterfaceVersion = 4;

    TarsineProcessorFactory();

    std::int32_t GetInterfaceVersion() override;
    // Null when the engine could not be built (its pools need memory).
    IProcessor* CreateProcessor() override;
};
} // namespace Brevoni::Processor
