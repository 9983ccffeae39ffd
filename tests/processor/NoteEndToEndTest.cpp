// A played note through the loaded library, driven exactly as the plug-in
// drives it: Begin, parameters, End, MIDI, then one 32-sample block at a time.
#include "SignalAnalysis.h"

#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 32;

class NoteEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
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

    // One engine block with the given MIDI; its left and right samples.
    void Block(const std::vector<MidiPacket>& inMidi = {})
    {
        mProcessor->BeginParameterChanges();
        mProcessor->EndParameterChanges();
        for (const MidiPacket& packet : inMidi)
            mProcessor->ProcessMidiEvent(&packet);
        std::fill(std::begin(mLeft), std::end(mLeft), 99.0f);
        std::fill(std::begin(mRight), std::end(mRight), 99.0f);
        float* channels[2] = {mLeft, mRight};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = kBlock;
        data.mTransportV3.mSampleRate = kSampleRate;
        ASSERT_TRUE(mV4->ProcessBlockV4(&data));
    }

    static MidiPacket Note(std::uint8_t inStatus, std::uint8_t inKey, std::uint8_t inVelocity)
    {
        MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inKey;
        packet.mData2 = inVelocity;
        return packet;
    }

    bool Silent() const
    {
        return std::all_of(std::begin(mLeft), std::end(mLeft), [](float inSample) { return inSample == 0.0f; }) &&
               std::all_of(std::begin(mRight), std::end(mRight), [](float inSample) { return inSample == 0.0f; });
    }

    struct FactoryDeleter
    {
        void operator()(IProcessorFactory* inFactory) const { delete inFactory; }
    };
    struct ProcessorDeleter
    {
        void operator()(IProcessor* inProcessor) const { delete inProcessor; }
    };

    Brevoni::Platform::DynamicLibrary mLibrary;
    std::unique_ptr<IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<IProcessor, ProcessorDeleter> mProcessor;
    IProcessor_V4* mV4 = nullptr;
    float mLeft[kBlock] = {};
    float mRight[kBlock] = {};
};
} // namespace

TEST_F(NoteEndToEnd, MiddleCSoundsAtOnceInBothChannelsAndEndsInExactSilence)
{
    for (int block = 0; block < 4; ++block)
    {
        Block();
        ASSERT_TRUE(Silent()) << "block " << block;
    }

    Block({Note(0x90, 60, 100)});
    bool heard = !Silent();
    for (int block = 1; block < 3 && !heard; ++block)
    {
        Block();
        heard = !Silent();
    }
    EXPECT_TRUE(heard) << "no sound within three blocks";

    std::vector<float> sound;
    for (int block = 0; block < 600; ++block)
    {
        Block();
        ASSERT_TRUE(std::equal(std::begin(mLeft), std::end(mLeft), std::begin(mRight)));
        sound.insert(sound.end(), std::begin(mLeft), std::end(mLeft));
    }
    const auto [low, high] = std::minmax_element(sound.begin(), sound.end());
    EXPECT_GT(*high - *low, 0.05f);
    EXPECT_LT(*high - *low, 4.0f);
    EXPECT_NEAR(tarsine::test::EstimateFrequency(sound, kSampleRate, 150.0, 400.0), 261.6, 2.0);

    // The release (about 62 ms) dies away and the freed voice leaves exact 0.
    Block({Note(0x80, 60, 0)});
    int blocks = 0;
    while (!Silent() && blocks < 3000)
    {
        Block();
        ++blocks;
    }
    EXPECT_LT(blocks, 3000);
    for (int block = 0; block < 50; ++block)
    {
        Block();
        ASSERT_TRUE(Silent()) << "block " << block << " after the release";
    }
}
