// What the processor reports back after a host block: the output parameter
// groups by priority, the kernel-fed values, note colours and the notes of
// the arpeggiator.
#include "processor/TarsineProcessor.h"
#include "processor/kernel/KernelMessage.h"

#include "../common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
struct Packet
{
    std::int32_t mIndex;
    float mValue;
};

class OutputLists : public ::testing::Test
{
protected:
    OutputLists()
    {
        const float rate = 48000.0f;
        mProcessor->Init(nullptr, false, 0);
        mProcessor->SetupProcessing(rate);
        mProcessor->SetSampleRate(&rate);
    }

    void Render(int inBlocks)
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = 32;
        for (int block = 0; block < inBlocks; ++block)
            mProcessor->ProcessBlockV4(&data);
    }

    // One collection; false when the processor answered false.
    bool Collect(std::vector<Packet>& outPackets)
    {
        ParameterPacket* list = nullptr;
        std::int32_t count = -1;
        const bool result = mProcessor->GetOutputParameters(&list, &count);
        outPackets.clear();
        EXPECT_GE(count, 0);
        for (std::int32_t index = 0; index < count; ++index)
            outPackets.push_back({list[index].mId, list[index].mValue});
        return result;
    }

    std::vector<Packet> Collect()
    {
        std::vector<Packet> packets;
        EXPECT_TRUE(Collect(packets));
        return packets;
    }

    static std::vector<std::int32_t> Indices(const std::vector<Packet>& inPackets)
    {
        std::vector<std::int32_t> indices;
        for (const Packet& packet : inPackets)
            indices.push_back(packet.mIndex);
        return indices;
    }

    std::vector<MidiPacket> CollectMidi()
    {
        MidiPacket* list = nullptr;
        std::int32_t count = -1;
        const bool result = mProcessor->GetOutputMidi(&list, &count);
        EXPECT_EQ(result, count > 0);
        return result ? std::vector<MidiPacket>(list, list + count) : std::vector<MidiPacket>{};
    }

    void Notify(int inKey, int inStatus)
    {
        const std::uint8_t note[2] = {static_cast<std::uint8_t>(inKey), static_cast<std::uint8_t>(inStatus)};
        mProcessor->GetFilter().OnKernelNotification(0, 40, 0, note, 2);
    }

    // Arpeggiator settings (position 40) set at once through the kernel.
    void SetArpeggiator(int inIndex, std::int16_t inValue)
    {
        const std::uint16_t words[] = {tarsine::CommandWord(0, tarsine::kSetModuleParameter), (61 << 8) | 2,
                                       static_cast<std::uint16_t>(inIndex << 8), static_cast<std::uint16_t>(inValue),
                                       0xFFFF, 0xFFFF};
        mProcessor->GetFilter().GetKernel().ExecuteMessage(words, 6);
    }

    std::unique_ptr<TarsineProcessor> mProcessor = std::make_unique<TarsineProcessor>();
};

std::vector<std::int32_t> Range(std::int32_t inFirst, std::int32_t inLast)
{
    std::vector<std::int32_t> indices;
    for (std::int32_t index = inFirst; index <= inLast; ++index)
        indices.push_back(index);
    return indices;
}

std::vector<std::int32_t> Join(std::vector<std::int32_t> inFirst, const std::vector<std::int32_t>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}
} // namespace

TEST_F(OutputLists, AnIdleEngineReportsNothingNew)
{
    Render(1);
    Collect();
    EXPECT_TRUE(Collect().empty());
    EXPECT_TRUE(CollectMidi().empty());
}

TEST_F(OutputLists, AnEffectKindBringsTheLinesParametersInTheNextCollectionOnly)
{
    Render(1);
    Collect();
    ASSERT_TRUE(mProcessor->SetParameter(249, 0.2f));
    const std::vector<Packet> packets = Collect();
    EXPECT_EQ(packets.size(), 35u);
    EXPECT_EQ(Indices(packets), Join(Join(Range(48, 69), Range(250, 259)), {318, 319, 320}));
    const std::vector<std::int32_t> next = Indices(Collect());
    EXPECT_EQ(std::count(next.begin(), next.end(), 48), 0);
}

// Every line of both parts: the kind's starting values in the engine and in the
// report the next collection brings, the same on every line as on the first.
TEST_F(OutputLists, EveryLineOfBothPartsReportsTheStartingValuesOfTheKindChosen)
{
    struct Line
    {
        std::int32_t mKindIndex;
        std::int32_t mCommonShift;
        std::int32_t mOwnShift;
    };
    const Line lines[] = {{249, 0, 0}, {333, 22, 84}, {588, 92, 339}, {672, 114, 423}};
    Render(1);
    Collect();
    for (std::int32_t kind = 1; kind <= 5; ++kind)
    {
        std::vector<Packet> first;
        for (const Line& line : lines)
        {
            SCOPED_TRACE(testing::Message() << "kind index " << line.mKindIndex << ", kind " << kind);
            ASSERT_TRUE(mProcessor->SetParameter(line.mKindIndex, static_cast<float>(kind) / 5.0f));
            Render(1);
            const std::vector<Packet> packets = Collect();
            ASSERT_GT(packets.size(), 22u);
            if (first.empty())
                first = packets;
            ASSERT_EQ(packets.size(), first.size());
            for (std::size_t k = 0; k < packets.size(); ++k)
            {
                const bool common = k < 22;
                EXPECT_EQ(packets[k].mIndex, first[k].mIndex + (common ? line.mCommonShift : line.mOwnShift));
                EXPECT_FLOAT_EQ(packets[k].mValue, first[k].mValue) << "index " << packets[k].mIndex;
                float engine = -1.0f;
                mProcessor->GetParameter(packets[k].mIndex, &engine);
                EXPECT_FLOAT_EQ(engine, packets[k].mValue) << "index " << packets[k].mIndex;
            }
            // Dry/wet and output at their starting values: the line sounds.
            EXPECT_FLOAT_EQ(packets[0].mValue, 0.5f);
            EXPECT_FLOAT_EQ(packets[21].mValue, 0.75f);
        }
    }
}

TEST_F(OutputLists, PendingGroupsComeOutOnePerCollectionByPriority)
{
    Render(1);
    Collect();
    mProcessor->SetParameter(567, 1.0f);
    mProcessor->SetParameter(936, 0.25f);
    mProcessor->SetParameter(333, 0.4f);
    mProcessor->SetParameter(249, 0.0f);

    EXPECT_EQ(Indices(Collect()), Range(48, 69));
    // Kind 2 of the second line: its common block and the distortion's own
    // indices, 84 further on.
    EXPECT_EQ(Indices(Collect()), Join(Join(Range(70, 91), Range(354, 363)), {405}));
    EXPECT_EQ(Indices(Collect()), Join(Range(189, 199), Range(937, 950)));
    EXPECT_EQ(Indices(Collect()), Range(460, 491));
    EXPECT_LT(Collect().size(), 17u);
}

TEST_F(OutputLists, KeyColoursComeAsTheirOwnGroupOf128)
{
    Render(1);
    Collect();
    tarsine::OrvelleKernelProgram& program = mProcessor->GetFilter().GetKernelProgram();
    program.GetProgramMode().mKeyboardMode = tarsine::OrvelleKernelProgram::kKeyboardSplit;
    program.GetProgramMode().mSplitKey = 60;
    program.NotifyKeyColours();
    const std::vector<Packet> packets = Collect();
    ASSERT_EQ(packets.size(), 128u);
    EXPECT_EQ(Indices(packets), Range(986, 1113));
    EXPECT_FLOAT_EQ(packets[59].mValue, 1.0f);
    EXPECT_FLOAT_EQ(packets[60].mValue, 6.0f);
    float colour = 0.0f;
    ASSERT_TRUE(mProcessor->GetParameter(986 + 100, &colour));
    EXPECT_FLOAT_EQ(colour, 6.0f);
    EXPECT_NE(Collect().size(), 128u);
}

TEST_F(OutputLists, TheLfoLampArrivesWithItsFifty1stBlock)
{
    Render(50);
    const std::vector<std::int32_t> before = Indices(Collect());
    EXPECT_EQ(std::count(before.begin(), before.end(), 977), 0);
    Render(1);
    const std::vector<Packet> after = Collect();
    const auto lamp = std::find_if(after.begin(), after.end(), [](const Packet& inPacket) { return inPacket.mIndex == 977; });
    ASSERT_NE(lamp, after.end());
    // The default LFO is a falling ramp near its start: close to the top.
    EXPECT_GT(lamp->mValue, 0.9f);
    EXPECT_FLOAT_EQ(mProcessor->GetFilter().GetKernelFedValue(977), lamp->mValue);
}

TEST_F(OutputLists, KernelNotificationsFillTheUpperOrLowerValues)
{
    OrvelleAudioFilter& filter = mProcessor->GetFilter();
    const std::int32_t step = 31;
    filter.OnKernelNotification(1, 24, 0, &step, 4);
    const std::int32_t trail[4] = {8192, 16384, 0, 16384};
    filter.OnKernelNotification(2, 25, 0, trail, 16);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(979), 1.0f);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(980), 0.0f);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(970), 0.5f);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(972), 1.0f);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(974), -1.0f);
    EXPECT_FLOAT_EQ(filter.GetKernelFedValue(976), 1.0f);
    const std::vector<std::int32_t> reported = Indices(Collect());
    for (std::int32_t index : {979, 970, 972, 976})
        EXPECT_EQ(std::count(reported.begin(), reported.end(), index), 1) << index;
}

TEST_F(OutputLists, WhileSuspendedTheListsAreEmptyButNotesStillArrive)
{
    Render(1);
    Collect();
    SetArpeggiator(7, 1);
    SetArpeggiator(13, 16384);
    // The clock takes the switch over in the next block.
    Render(1);
    const MidiPacket key{0x90, 60, 100};
    mProcessor->ProcessMidiEvent(&key);
    Render(100);
    ASSERT_TRUE(mProcessor->SetParameter(985, 1.0f));
    std::vector<Packet> packets;
    EXPECT_FALSE(Collect(packets));
    EXPECT_TRUE(packets.empty());

    const std::vector<MidiPacket> notes = CollectMidi();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[0].mStatus, 0x90);
    EXPECT_EQ(notes[0].mData1, 60);
    EXPECT_EQ(notes[0].mData2, 64);
    EXPECT_EQ(notes[0].mSampleOffset, 0);
    EXPECT_EQ(notes[0].mLength, 3u);
    EXPECT_EQ(notes[1].mStatus, 0x80);
    EXPECT_EQ(notes[1].mData2, 0);
    EXPECT_EQ(notes[2].mStatus, 0x90);
    // Each packet comes once.
    EXPECT_TRUE(CollectMidi().empty());
}

TEST_F(OutputLists, RepeatedNoteEventsEndTheNoteAndSplitPlayHidesTheUpperKeys)
{
    Notify(60, 0x90);
    Notify(60, 0x90);
    std::vector<MidiPacket> notes = CollectMidi();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].mStatus, 0x90);
    EXPECT_EQ(notes[1].mStatus, 0x80);
    EXPECT_EQ(notes[1].mData1, 60);

    tarsine::OrvelleKernelProgram::ProgramMode& mode = mProcessor->GetFilter().GetKernelProgram().GetProgramMode();
    mode.mPlayMode = 2;
    mode.mSplitKey = 60;
    Notify(72, 0x90);
    Notify(48, 0x90);
    notes = CollectMidi();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].mData1, 48);
}

TEST_F(OutputLists, TheMidiQueueDropsWhatItCannotHold)
{
    for (int note = 0; note < 200; ++note)
        EXPECT_TRUE(mProcessor->NotifyNote(note % 128, 1));
    EXPECT_EQ(mProcessor->GetMidiOutput().GetCount(), 128);
    EXPECT_EQ(mProcessor->GetMidiOutput().GetDroppedCount(), 72u);
    const std::vector<MidiPacket> notes = CollectMidi();
    ASSERT_EQ(notes.size(), 128u);
    EXPECT_EQ(notes[127].mData1, 127);
    EXPECT_TRUE(CollectMidi().empty());
    // Room again after a collection.
    mProcessor->NotifyNote(5, 0);
    EXPECT_EQ(CollectMidi().size(), 1u);
}

TEST_F(OutputLists, CollectingAllocatesNothing)
{
    Render(1);
    Collect();
    SetArpeggiator(7, 1);
    SetArpeggiator(13, 16384);
    const MidiPacket key{0x90, 64, 100};
    mProcessor->ProcessMidiEvent(&key);
    tarsine::OrvelleKernelProgram& program = mProcessor->GetFilter().GetKernelProgram();
    ParameterPacket* list = nullptr;
    MidiPacket* midi = nullptr;
    std::int32_t count = 0;
    const BrevoniTest::AllocationCount allocated = BrevoniTest::CountAllocations([&] {
        for (int round = 0; round < 20; ++round)
        {
            Render(16);
            mProcessor->SetParameter(249, 0.2f * static_cast<float>(round % 5));
            mProcessor->GetOutputParameters(&list, &count);
            mProcessor->GetOutputMidi(&midi, &count);
        }
        program.NotifyKeyColours();
        mProcessor->GetOutputParameters(&list, &count);
    });
    EXPECT_EQ(allocated.mAllocations, 0u);
    EXPECT_EQ(allocated.mFrees, 0u);
}
