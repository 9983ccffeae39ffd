// Counts the allocations the audio path makes. The test binary's global operator new
// counts while a thread asks it to; everything else allocates as usual.

#include "BrevoniProcessor/PlugInHandler.h"
#include "EngineTestSupport.h"
#include "ProcessorLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool tCountAllocations = false;
thread_local std::size_t tAllocations = 0;

void* Allocate(std::size_t inSize)
{
    if (tCountAllocations)
        ++tAllocations;
    if (void* memory = std::malloc(inSize == 0 ? 1 : inSize))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t inSize)
{
    return Allocate(inSize);
}

void* operator new[](std::size_t inSize)
{
    return Allocate(inSize);
}

void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(inSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t inSize, const std::nothrow_t& inNoThrow) noexcept
{
    return operator new(inSize, inNoThrow);
}

void operator delete(void* inMemory) noexcept
{
    std::free(inMemory);
}

void operator delete(void* inMemory, std::size_t) noexcept
{
    std::free(inMemory);
}

void operator delete[](void* inMemory) noexcept
{
    std::free(inMemory);
}

void operator delete[](void* inMemory, std::size_t) noexcept
{
    std::free(inMemory);
}

void operator delete(void* inMemory, const std::nothrow_t&) noexcept
{
    std::free(inMemory);
}

void operator delete[](void* inMemory, const std::nothrow_t&) noexcept
{
    std::free(inMemory);
}

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PlugInHandler;

// Host blocks of awkward lengths with notes and parameter changes; answers how many
// allocations their processing made.
std::size_t AllocationsWhileProcessing(PlugInHandler& ioHandler)
{
    HostBlock host(2, 0);
    // Grown before counting: the host's lists are not the audio path's.
    host.mMidi.reserve(8);
    host.mParameters.reserve(8);
    tAllocations = 0;
    for (std::int32_t length : {100, 1, 31, 33, 4096, 64})
    {
        host.ClearEvents();
        host.mMidi.push_back(NoteOn(60, 0));
        host.mMidi.push_back(NoteOff(60, length - 1));
        host.mParameters.push_back(ParameterPacket{0, length / 2, 0.5f});
        BrevoniProcessData& record = host.Record(length);
        tCountAllocations = true;
        EXPECT_TRUE(ioHandler.Process(&record));
        tCountAllocations = false;
    }
    return tAllocations;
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
    EXPECT_EQ(AllocationsWhileProcessing(handler), 0u);
}

TEST(PlugInHandlerAllocationTest, ProcessingWithTheProcessorLibraryAllocatesNothing)
{
    LogCapture log;
    ProcessorLibrary library;
    const std::unique_ptr<PlugInHandler> handler = library.MakeReadyHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(AllocationsWhileProcessing(*handler), 0u);
}
} // namespace
} // namespace BrevoniTest
