#pragma once

// The command-line tools' way into a built processor library: opened by path, as the
// plug-in opens it, and its factory and processors owned until the tool is done. What
// fails is said on stderr, naming the library.

#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"

#include <cstdio>
#include <memory>

namespace TarsineTools
{
struct FactoryDeleter
{
    void operator()(Brevoni::Processor::IProcessorFactory* inFactory) const { delete inFactory; }
};

struct ProcessorDeleter
{
    void operator()(Brevoni::Processor::IProcessor* inProcessor) const { delete inProcessor; }
};

using ProcessorFactory = std::unique_ptr<Brevoni::Processor::IProcessorFactory, FactoryDeleter>;
using Processor = std::unique_ptr<Brevoni::Processor::IProcessor, ProcessorDeleter>;

// The factory of the library at inPath, or none; the library must stay open while the
// factory and its processors live.
inline ProcessorFactory OpenProcessorFactory(Brevoni::Platform::DynamicLibrary& ioLibrary, const char* inPath)
{
    using namespace Brevoni::Processor;
    if (!ioLibrary.Open(inPath))
    {
        std::fprintf(stderr, "could not load %s: %s\n", inPath, ioLibrary.GetLastError().c_str());
        return nullptr;
    }
    const auto getFactory = ioLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
    if (getFactory == nullptr)
    {
        std::fprintf(stderr, "%s has no %s\n", inPath, kGetProcessorFactoryName);
        return nullptr;
    }
    ProcessorFactory factory(getFactory());
    if (!factory)
        std::fprintf(stderr, "%s gave no processor factory\n", inPath);
    return factory;
}
} // namespace TarsineTools
