// The processor library loaded by path and driven as the plug-in drives it:
// Begin, parameters, End, MIDI, then one 32-sample block at a time at 48 kHz.
#pragma once

#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"
#include "StereoBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarsine::test
{
class LoadedEngineTest : public ::testing::Test
{
protected:
    static constexpr float kSampleRate = 48000.0f;
    static constexpr int kBlock = 32;

    void SetUp() override
    {
        using namespace Brevoni::Processor;
        ASSERT_TRUE(mLibrary.Open(TARSINE_PROCESSOR_LIBRARY)) << mLibrary.GetLastError();
        auto getFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        ASSERT_NE(getFactory, nullptr);
        mFactory.reset(getFactory());
        mProcessor.reset(mFactory->CreateProcessor());
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor.get());
        ASSERT_NE(mV4, nullptr);
        ASSERT_TRUE(mProcessor->Init(nullptr, false, 0));
        ASSERT_EQ(mV4->SetupProcessing(kSampleRate), kBlock);
        float rate = kSampleRate;
        ASSERT_TRUE(mProcessor->SetSampleRate(&rate));
    }

    void TearDown() override
    {
        mProcessor.reset();
        mFactory.reset();
    }

    // A parameter as the plug-in sets it: in a change set of its own, taken up by the
    // next block.
    void Set(int inIndex, float inValue)
    {
        mProcessor->BeginParameterChanges();
        ASSERT_TRUE(mProcessor->SetParameter(inIndex, inValue));
        mProcessor->EndParameterChanges();
    }

    // One engine block with the given MIDI; its samples land in mLeft and mRight.
    void Block(const std::vector<Brevoni::Processor::MidiPacket>& inMidi = {})
    {
        mProcessor->BeginParameterChanges();
        mProcessor->EndParameterChanges();
        for (const Brevoni::Processor::MidiPacket& packet : inMidi)
            mProcessor->ProcessMidiEvent(&packet);
        // Samples the engine leaves unwritten show up.
        std::fill(std::begin(mLeft), std::end(mLeft), 99.0f);
        std::fill(std::begin(mRight), std::end(mRight), 99.0f);
        ASSERT_TRUE(tarsine::test::RenderStereoBlock(*mV4, mLeft, mRight, kBlock, kSampleRate));
    }

    static Brevoni::Processor::MidiPacket Note(std::uint8_t inStatus, std::uint8_t inKey, std::uint8_t inVelocity)
    {
        Brevoni::Processor::MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inKey;
        packet.mData2 = inVelocity;
        return packet;
    }

    struct FactoryDeleter
    {
        void operator()(Brevoni::Processor::IProcessorFactory* inFactory) const { delete inFactory; }
    };
    struct ProcessorDeleter
    {
        void operator()(Brevoni::Processor::IProcessor* inProcessor) const { delete inProcessor; }
    };

    Brevoni::Platform::DynamicLibrary mLibrary;
    std::unique_ptr<Brevoni::Processor::IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<Brevoni::Processor::IProcessor, ProcessorDeleter> mProcessor;
    Brevoni::Processor::IProcessor_V4* mV4 = nullptr;
    float mLeft[kBlock] = {};
    float mRight[kBlock] = {};
};
} // namespace tarsine::test
