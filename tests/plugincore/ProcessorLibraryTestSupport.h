#pragma once

// Loads the processor library that the build produced, the way the plug-in does.

#include "BrevoniProcessor/PlugInHandler.h"
#include "basictools/platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <memory>

namespace BrevoniTest
{
class ProcessorLibrary
{
public:
    // Answers a new handler of the library's processor, initialised and set up at
    // 44100 Hz; null (with a test failure) when any step fails.
    std::unique_ptr<Brevoni::WrapperLib::PlugInHandler> MakeReadyHandler()
    {
        if (!Load())
            return nullptr;
        auto handler = std::make_unique<Brevoni::WrapperLib::PlugInHandler>(mFactory->mName, mFactory.get());
        const float rate = 44100.0f;
        EXPECT_TRUE(handler->Initialize(false));
        EXPECT_TRUE(handler->SetupProcessing(&rate));
        return handler;
    }

    bool Load()
    {
        if (mFactory != nullptr)
            return true;
        if (!mLibrary.Open(TARSINE_PROCESSOR_LIBRARY))
        {
            ADD_FAILURE() << mLibrary.GetLastError();
            return false;
        }
        const auto getFactory = mLibrary.GetFunction<Brevoni::Processor::GetProcessorFactoryFunction>(
            Brevoni::Processor::kGetProcessorFactoryName);
        if (getFactory == nullptr)
        {
            ADD_FAILURE() << mLibrary.GetLastError();
            return false;
        }
        mFactory.reset(getFactory());
        EXPECT_NE(mFactory, nullptr);
        return mFactory != nullptr;
    }

    // Declared first so that it is unloaded after the factory is gone.
    Brevoni::Platform::DynamicLibrary mLibrary;
    std::unique_ptr<Brevoni::Processor::IProcessorFactory> mFactory;
};
} // namespace BrevoniTest
