#include "processor/TarsineProcessorFactory.h"
#include "processor/interface/ProcessorInterface.h"

#include <new>

extern "C" Brevoni::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new (std::nothrow) Brevoni::Processor::TarsineProcessorFactory();
}
