#include "BrevoniProcessor/PlugInHandler.h"
#include "BrevoniProcessor/ScopedDenormalFlush.h"
#include "EngineTestSupport.h"
#include "ProcessorLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::GetProcessorInterfaceVersion;
using Brevoni::WrapperLib::PlugInHandler;
using Brevoni::WrapperLib::ScopedDenormalFlush;

constexpr std::int32_t kEngineBlock = 32;

// Energy of every engine-block-sized stretch of a render.
std::vector<double> BlockEnergies(const std::vector<float>& inSamples)
{
    std::vector<double> energies;
    for (std::size_t start = 0; start + kEngineBlock <= inSamples.size(); start += kEngineBlock)
    {
        double energy = 0.0;
        for (std::size_t i = start; i < start + kEngineBlock; ++i)
            energy += static_cast<double>(inSamples[i]) * inSamples[i];
        energies.push_back(energy);
    }
    return energies;
}

// A few notes, each played at the start of its own stretch, rendered in host blocks of
// inChunk samples; answers the left channel.
std::vector<float> RenderNotes(PlugInHandler& ioHandler, std::int32_t inTotal, std::int32_t inChunk)
{
    const std::vector<MidiPacket> score = {NoteOn(60, 100), NoteOff(60, 2100), NoteOn(67, 4500, 127),
                                           NoteOff(67, 6000)};
    HostBlock host(2, 0);
    std::vector<float> output;
    for (std::int32_t start = 0; start < inTotal; start += inChunk)
    {
        const std::int32_t length = std::min(inChunk, inTotal - start);
        host.ClearEvents();
        for (MidiPacket packet : score)
        {
            if (packet.mSampleOffset >= start && packet.mSampleOffset < start + length)
            {
                packet.mSampleOffset -= start;
                host.mMidi.push_back(packet);
            }
        }
        EXPECT_TRUE(ioHandler.Process(&host.Record(length)));
        output.insert(output.end(), host.mOutputs[0].begin(), host.mOutputs[0].begin() + length);
    }
    return output;
}

class PlugInHandlerProcessorLibraryTest : public ::testing::Test
{
protected:
    LogCapture mLog;
    ProcessorLibrary mLibrary;
};

TEST_F(PlugInHandlerProcessorLibraryTest, TheEngineIsDrivenAsAVersion4Processor)
{
    const std::unique_ptr<PlugInHandler> handler = mLibrary.MakeReadyHandler();
    ASSERT_NE(handler, nullptr);
    IProcessor* processor = handler->GetProcessor();
    // The cast to the version-2 interface works across the library boundary.
    EXPECT_EQ(GetProcessorInterfaceVersion(processor), 4u);
    EXPECT_EQ(processor->mHandler, handler.get());

    const ProcessorInfo& info = handler->GetInfo();
    EXPECT_EQ(info.mVersion, 4);
    EXPECT_EQ(info.mOutputChannelCount, 2);
    EXPECT_EQ(info.mInputChannelCount, 0);
    EXPECT_EQ(info.mFeedbackChannelCount, 0);
    EXPECT_EQ(info.mBlockSize, kEngineBlock);
    EXPECT_EQ(info.mParameterNumber, processor->GetInfo().mParameterNumber);
    ASSERT_GT(info.mParameterNumber, 128);
    EXPECT_EQ(handler->GetParamInfos().size(), static_cast<std::size_t>(info.mParameterNumber));
    EXPECT_EQ(handler->GetParamIdsByName().at("NoteColor128"), info.mParameterNumber - 1);

    // The set-up answer was written back into the engine's own record.
    EXPECT_EQ(processor->mInfo.mBlockSize, kEngineBlock);
    EXPECT_EQ(static_cast<IProcessor_V4*>(processor)->GetLatencySamples(), kEngineBlock);
    EXPECT_TRUE(mLog.Contains("process | notice | Changed rebufferized buffer size to 32 samples"));
}

TEST_F(PlugInHandlerProcessorLibraryTest, HundredSampleHostBlockLeavesFourSamplesPending)
{
    const std::unique_ptr<PlugInHandler> handler = mLibrary.MakeReadyHandler();
    ASSERT_NE(handler, nullptr);
    HostBlock host(2, 0);
    std::fill(host.mOutputs[0].begin(), host.mOutputs[0].end(), 0.5f);
    ASSERT_TRUE(handler->Process(&host.Record(100)));
    EXPECT_EQ(handler->GetRebufferizer().GetFillPosition(), 4);
    // The first engine block of output is the silence the buffers started with.
    for (std::int32_t i = 0; i < kEngineBlock; ++i)
        EXPECT_EQ(host.mOutputs[0][static_cast<std::size_t>(i)], 0.0f) << i;
    ASSERT_TRUE(handler->Process(&host.Record(28)));
    EXPECT_EQ(handler->GetRebufferizer().GetFillPosition(), 0);
}

TEST_F(PlugInHandlerProcessorLibraryTest, HostKeepsItsFloatingPointMode)
{
    const std::unique_ptr<PlugInHandler> handler = mLibrary.MakeReadyHandler();
    ASSERT_NE(handler, nullptr);
    const unsigned original = ScopedDenormalFlush::GetControlState();
    const unsigned hostMode = original & ~ScopedDenormalFlush::kFlushDenormals;
    HostBlock host(2, 0);
    host.mMidi = {NoteOn(60, 3)};
    ScopedDenormalFlush::SetControlState(hostMode);
    const bool processed = handler->Process(&host.Record(256));
    const unsigned after = ScopedDenormalFlush::GetControlState();
    ScopedDenormalFlush::SetControlState(original);
    EXPECT_TRUE(processed);
    EXPECT_EQ(after & ~0x3Fu, hostMode & ~0x3Fu);
}

// Every voice's oscillators start at a phase of their own, and the two of them
// beat against each other, so a block's energy differs from render to render.
// Renders are compared by where sound starts and stops: a block that is exactly
// silent in one render is silent in all, and a block that clearly sounds in one
// sounds in all.
TEST_F(PlugInHandlerProcessorLibraryTest, NotesLandOnTheSameEngineBlocksWhateverTheHostBlockLength)
{
    const std::int32_t total = 2 * 4096;
    std::vector<std::vector<double>> energies;
    for (std::int32_t chunk : {4096, 100, 33, 31, 1})
    {
        const std::unique_ptr<PlugInHandler> handler = mLibrary.MakeReadyHandler();
        ASSERT_NE(handler, nullptr);
        const std::vector<float> output = RenderNotes(*handler, total, chunk);
        ASSERT_EQ(output.size(), static_cast<std::size_t>(total));
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](float inValue) { return std::isfinite(inValue); }));
        energies.push_back(BlockEnergies(output));
    }
    const std::vector<double>& reference = energies.front();
    for (std::size_t render = 1; render < energies.size(); ++render)
    {
        ASSERT_EQ(energies[render].size(), reference.size());
        for (std::size_t block = 0; block < reference.size(); ++block)
        {
            const double energy = energies[render][block];
            EXPECT_EQ(energy == 0.0, reference[block] == 0.0) << "render " << render << " block " << block;
            if (reference[block] > 1e-6 || energy > 1e-6)
                EXPECT_GT(std::min(energy, reference[block]), 1e-9) << "render " << render << " block " << block;
        }
        EXPECT_TRUE(std::any_of(reference.begin(), reference.end(), [](double inEnergy) { return inEnergy > 1e-3; }));
    }
}
} // namespace
} // namespace BrevoniTest
