// Counts the allocations the audio path makes through one engine handler.

#include "common/AllocationCounter.h"
#include "BrevoniProcessor/PlugInHandler.h"
#include "EngineTestSupport.h"
#include "ProcessorLibraryTestSupport.h"

#include <gtest/gtest.h>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PlugInHandler;

// Host blocks of awkward lengths with notes and parameter changes; answers how many
// allocations and frees their processing made.
AllocationCount AllocationsWhileProcessing(PlugInHandler& ioHandler)
{
    HostBlock host(2, 0);
    // Grown before counting: the host's lists are not the audio path's.
    host.mMidi.reserve(8);
    host.mParameters.reserve(8);
    AllocationCount total;
    for (std::int32_t length : {100, 1, 31, 33, 4096, 64})
    {
        host.ClearEvents();
        host.mMidi.push_back(NoteOn(60, 0));
        host.mMidi.push_back(NoteOff(60, length - 1));
        host.mParameters.push_back(ParameterPacket{0, length / 2, 0.5f});
        BrevoniProcessData& record = host.Record(length);
        bool processed = false;
        total += CountAllocations([&] { processed = ioHandler.Process(&record); });
        EXPECT_TRUE(processed);
    }
    return total;
}

TEST(PlugInHandlerAllocationTest, ProcessingWithTheTestEngineAllocatesNothing)
{
    LogCapture log;
    TestEngine::Settings settings;
    settings.mInputs = 0;
    settings.mRecords = false;
    TestEngineFactory factory(settings);
    PlugInHandler handler("TestEngine", &factory);
    ASSERT_TRUE(handler.Initialize(false));
    const float rate = 44100.0f;
    ASSERT_TRUE(handler.SetupProcessing(&rate));
    const AllocationCount count = AllocationsWhileProcessing(handler);
    EXPECT_EQ(count.mAllocations, 0u);
    EXPECT_EQ(count.mFrees, 0u);
}

TEST(PlugInHandlerAllocationTest, ProcessingWithTheProcessorLibraryAllocatesNothing)
{
    LogCapture log;
    ProcessorLibrary library;
    const std::unique_ptr<PlugInHandler> handler = library.MakeReadyHandler();
    ASSERT_NE(handler, nullptr);
    const AllocationCount count = AllocationsWhileProcessing(*handler);
    EXPECT_EQ(count.mAllocations, 0u);
    EXPECT_EQ(count.mFrees, 0u);
}
} // namespace
} // namespace BrevoniTest
