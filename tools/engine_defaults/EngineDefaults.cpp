// Prints the engine's own default patch as the plug-in would read it back: every
// parameter of a freshly created and initialised processor, after one block has run
// the commands queued while it was built. tools/generate_parameter_table.py takes the
// description's defaults from this list.
//
//   tarsine_engine_defaults [LIBRARY]
//
// One line per parameter: index, name, number of values (0 continuous), "data" or
// "float", and the value read back. Exit codes: 0 done, 1 the library or its
// processor could not be had.

#include "tools/common/ProcessorLibrary.h"

#include <cstdio>
#include <memory>

namespace
{
using namespace Brevoni::Processor;

constexpr float kSampleRate = 48000.0f;

// The plug-in's start-up, without its parameter values, and one silent block.
bool Start(IProcessor& ioProcessor)
{
    auto* v4 = dynamic_cast<IProcessor_V4*>(&ioProcessor);
    if (v4 == nullptr || !ioProcessor.Init(nullptr, false, 0))
        return false;
    const std::int32_t block = v4->SetupProcessing(kSampleRate);
    float rate = kSampleRate;
    if (block <= 0 || !ioProcessor.SetSampleRate(&rate))
        return false;
    std::unique_ptr<float[]> left(new float[static_cast<std::size_t>(block)]);
    std::unique_ptr<float[]> right(new float[static_cast<std::size_t>(block)]);
    float* channels[2] = {left.get(), right.get()};
    BrevoniProcessData data;
    data.mOutputs = channels;
    data.mOutputChannelCount = 2;
    data.mSampleCount = block;
    data.mTransportV3.mSampleRate = kSampleRate;
    ioProcessor.BeginParameterChanges();
    ioProcessor.EndParameterChanges();
    return v4->ProcessBlockV4(&data);
}

void Print(IProcessor& inProcessor)
{
    for (std::int32_t index = 0; index < inProcessor.GetParameterCount(); ++index)
    {
        ParamInfo info;
        std::int32_t id = -1;
        float value = 0.0f;
        if (!inProcessor.GetParameterInfo(index, &id, &info) || !inProcessor.GetParameter(index, &value))
            continue;
        std::printf("%d\t%s\t%d\t%s\t%.9g\n", index, info.mName, info.mValuesNb,
                    info.mType == ParamInfo::kType_Data ? "data" : "float", static_cast<double>(value));
    }
}
} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : TARSINE_PROCESSOR_LIBRARY;
    Brevoni::Platform::DynamicLibrary library;
    const TarsineTools::ProcessorFactory factory = TarsineTools::OpenProcessorFactory(library, path);
    const TarsineTools::Processor processor(factory ? factory->CreateProcessor() : nullptr);
    if (!processor || !Start(*processor))
    {
        std::fprintf(stderr, "%s gave no working processor\n", path);
        return 1;
    }
    Print(*processor);
    return 0;
}
