#pragma once

// A processor of the instrument in the test's own process, set up as the
// plug-in sets it up, with what the mapper tests read back: patch words,
// play-mode settings, the kernel's voices and one rendered block at a time.
#include "processor/TarsineProcessor.h"
#include "StereoBlock.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/kernel/SoftwareKernel.h"
#include "processor/mappers/ParameterMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tarsine::test
{
class ProcessorRig : public ::testing::Test
{
protected:
    static constexpr float kSampleRate = 48000.0f;
    static constexpr int kBlock = 32;

    void SetUp() override
    {
        ASSERT_TRUE(mProcessor->Init(nullptr, false, 0));
        ASSERT_EQ(mProcessor->SetupProcessing(kSampleRate), kBlock);
        float rate = kSampleRate;
        ASSERT_TRUE(mProcessor->SetSampleRate(&rate));
        // The patch queued at construction is executed by the first block:
        // notes before it would find no program playing.
        Block();
    }

    Brevoni::Processor::TarsineProcessor& Processor() { return *mProcessor; }
    OrvelleKernelProgram& Program() { return mProcessor->GetFilter().GetKernelProgram(); }
    OrvelleKernelProgram::ProgramMode& Mode() { return Program().GetProgramMode(); }
    SoftwareKernel& Kernel() { return mProcessor->GetFilter().GetKernel(); }
    float Stored(int inIndex) { return mProcessor->GetFilter().GetParameters().GetStoredValue(inIndex); }

    void Set(int inIndex, float inValue) { ASSERT_TRUE(mProcessor->SetParameter(inIndex, inValue)) << inIndex; }
    float Get(int inIndex)
    {
        float value = -5.0f;
        EXPECT_TRUE(mProcessor->GetParameter(inIndex, &value)) << inIndex;
        return value;
    }

    std::int16_t Word(int inProgramNumber, int inPosition, int inParameter)
    {
        int length = 0;
        const std::uint16_t* block = Program().GetModulePatchData(inProgramNumber, inPosition, length);
        EXPECT_NE(block, nullptr);
        if (block == nullptr || inParameter >= length)
            return -32768;
        return static_cast<std::int16_t>(block[inParameter]);
    }
    void SetWord(int inProgramNumber, int inPosition, int inParameter, std::int16_t inWord)
    {
        int length = 0;
        Program().GetModulePatchData(inProgramNumber, inPosition, length)[inParameter] =
            static_cast<std::uint16_t>(inWord);
    }

    static Brevoni::Processor::MidiPacket Note(std::uint8_t inStatus, std::uint8_t inKey, std::uint8_t inVelocity)
    {
        Brevoni::Processor::MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inKey;
        packet.mData2 = inVelocity;
        return packet;
    }

    // One engine block with the given MIDI; the left channel is kept.
    void Block(std::initializer_list<Brevoni::Processor::MidiPacket> inMidi = {})
    {
        // The test's thread is the audio thread: its posts never wait.
        mProcessor->BeginParameterChanges();
        mProcessor->EndParameterChanges();
        for (const auto& packet : inMidi)
            mProcessor->ProcessMidiEvent(&packet);
        ASSERT_TRUE(tarsine::test::RenderStereoBlock(*mProcessor, mLeft, mRight, kBlock, kSampleRate));
    }
    void Blocks(int inCount)
    {
        for (int block = 0; block < inCount; ++block)
            Block();
    }
    float Peak() const
    {
        float peak = 0.0f;
        for (int sample = 0; sample < kBlock; ++sample)
            peak = std::max({peak, std::fabs(mLeft[sample]), std::fabs(mRight[sample])});
        return peak;
    }

    // Keys of the voices in use, in voice order.
    std::vector<int> SoundingKeys()
    {
        std::vector<int> keys;
        for (int voice = 0; voice < SoftwareKernel::kVoiceCount; ++voice)
        {
            if (!Kernel().GetVoice(voice).IsFree())
                keys.push_back(Kernel().GetVoice(voice).GetNote());
        }
        return keys;
    }

    std::unique_ptr<Brevoni::Processor::TarsineProcessor> mProcessor =
        std::make_unique<Brevoni::Processor::TarsineProcessor>();
    float mLeft[kBlock] = {};
    float mRight[kBlock] = {};
};
} // namespace tarsine::test
