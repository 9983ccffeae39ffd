#include "BrevoniProcessor/IProcessDataOwner.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/PlugInsMixer.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "LogCapture.h"
#include "ParametersModifierTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::BrevoniProcessData;
using Brevoni::WrapperLib::IParametersModifier;
using Brevoni::WrapperLib::IProcessDataOwner;
using Brevoni::WrapperLib::MidiConfigManager;
using Brevoni::WrapperLib::MidiPacket;
using Brevoni::WrapperLib::ParamDescriptor;
using Brevoni::WrapperLib::ParameterPacket;
using Brevoni::WrapperLib::ParamIds;
using Brevoni::WrapperLib::PlugInsManager;
using Brevoni::WrapperLib::PlugInsMixer;
using Brevoni::WrapperLib::ProcessDataManager;
using Brevoni::WrapperLib::Testing::LogCapture;
namespace Vst = Steinberg::Vst;

class FakeOwner : public IProcessDataOwner
{
public:
    IParametersModifier& GetParametersModifier() override { return mComponent; }
    MidiConfigManager* GetMidiConfigManager() override { return nullptr; }
    bool IsProcessCalled() const override { return true; }
    bool IsConnectedToController() const override { return true; }
    int32_t GetStateSyncPhase() const override { return 0; }
    bool IsStateLoading() const override { return false; }
    bool SendParamToController(const void* inData, uint32_t inSize, int32_t inId) override
    {
        float value = 0.0f;
        if (inSize == sizeof(float))
            std::memcpy(&value, inData, sizeof(value));
        mSent.push_back(ParameterPacket{inId, 0, value});
        return true;
    }
    void UpdateParamFromEngine(uint32_t, uint32_t) override {}

    FakeComponent mComponent;
    std::vector<ParameterPacket> mSent;
};

ParamDescriptor Steps(const std::string& inName, size_t inCount)
{
    ParamDescriptor descriptor = NamedParam(inName);
    descriptor.mSendToEngine = false;
    descriptor.mItemNames.assign(inCount, "item");
    return descriptor;
}

// Slot 0 with keyboard parameters, the slot-1 routing parameters, 17 parameters
// before the controller helpers (the first of them the program-change parameter) and
// an engine parameter; slot 1 with keyboard parameters.
class ProcessDataManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDescriptorStores();
        auto& slot0 = Instrument(0);
        auto& slot1 = Instrument(1);
        for (auto* instrument : {&slot0, &slot1})
        {
            for (int key = 0; key < 128; ++key)
                instrument->AddVstParamDescriptor(Steps(key == 0 ? "KeyboardNote1" : "Key" + std::to_string(key), 0));
        }
        mLow = slot0.AddVstParamDescriptor(Steps("Slot1_LowNote", 128));
        mHigh = slot0.AddVstParamDescriptor(Steps("Slot1_HighNote", 128));
        mTranspose = slot0.AddVstParamDescriptor(Steps("Slot1_Transpose", 25));
        mProgramChange = slot0.AddVstParamDescriptor(Steps("ProgramChange", 0));
        for (int i = 1; i < 17; ++i)
            slot0.AddVstParamDescriptor(Steps("BeforeHelpers" + std::to_string(i), 0));
        slot0.SetFirstMIDICCHelperVstIndex(mProgramChange + 17);
        mEngineParam = slot0.AddVstParamDescriptor(EngineParam("Volume", "Volume"));
        slot0.SetDescriptorPlugInsBinding(mEngineParam, 10);
        IParametersModifier& modifier = mOwner.mComponent;
        modifier.mParamDescProxy.SetInstrumentIndexForSlot(0, 0);
        modifier.mParamDescProxy.SetInstrumentIndexForSlot(1, 1);
        modifier.InitKnownParamIds(0);
        modifier.InitKnownParamIds(1);
        SetSteps(mLow, 0, 128);
        SetSteps(mHigh, 127, 128);
        SetSteps(mTranspose, 12, 25);
        mManager.SetUp(&mOwner);
    }
    void TearDown() override { ResetDescriptorStores(); }

    // The value that selects item inStep of inCount.
    void SetSteps(uint32_t inId, int inStep, int inCount)
    {
        mOwner.mComponent.mVstValues[static_cast<int32_t>(inId)] = (static_cast<float>(inStep) + 0.5f) / inCount;
    }

    std::vector<MidiPacket> Route(const MidiPacket& inPacket, uint32_t inSlot = 1)
    {
        BrevoniProcessData record{};
        mManager.ProcessMidiEventInSlots(inSlot, &record, &inPacket, false);
        // The routed packets land in the slot's MIDI area, which SetUp points the record at.
        std::vector<MidiPacket> routed;
        Vst::ProcessData host{};
        BrevoniProcessData area{};
        mManager.SetUpBrevoniProcessData(host, &area, inSlot, &mPlugIns);
        for (int32_t i = 0; i < record.mMidiCount; ++i)
            routed.push_back(area.mMidi[i]);
        return routed;
    }

    LogCapture mLog;
    FakeOwner mOwner;
    PlugInsManager mPlugIns;
    ProcessDataManager mManager;
    uint32_t mLow = 0;
    uint32_t mHigh = 0;
    uint32_t mTranspose = 0;
    uint32_t mProgramChange = 0;
    uint32_t mEngineParam = 0;
};

TEST_F(ProcessDataManagerTest, TransposedNoteEndsOnTheNoteItStartedEvenAfterTheTransposeChanged)
{
    SetSteps(mTranspose, 14, 25); // +2
    auto on = Route(MidiPacket{0x90, 60, 100, 0, 5, 3});
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].mStatus, 0x90);
    EXPECT_EQ(on[0].mData1, 62);
    EXPECT_EQ(on[0].mSampleOffset, 5);
    SetSteps(mTranspose, 12, 25); // 0
    auto off = Route(MidiPacket{0x80, 60, 0, 0, 0, 3});
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].mStatus, 0x80);
    EXPECT_EQ(off[0].mData1, 62);
    // The memory is free again: the next note-off goes untransposed.
    auto again = Route(MidiPacket{0x80, 60, 0, 0, 0, 3});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].mData1, 60);
}

TEST_F(ProcessDataManagerTest, NoteOnOutsideTheKeyRangeIsDroppedButItsNoteOffPasses)
{
    SetSteps(mLow, 48, 128);
    SetSteps(mHigh, 72, 128);
    EXPECT_TRUE(Route(MidiPacket{0x90, 80, 100, 0, 0, 3}).empty());
    EXPECT_EQ(Route(MidiPacket{0x80, 80, 0, 0, 0, 3}).size(), 1u);
    EXPECT_EQ(Route(MidiPacket{0x90, 60, 100, 0, 0, 3}).size(), 1u);
}

TEST_F(ProcessDataManagerTest, NotesOutsideSevenBitsNeverReachTheNoteMemory)
{
    EXPECT_TRUE(Route(MidiPacket{0x90, 200, 100, 0, 0, 3}).empty());
    EXPECT_TRUE(Route(MidiPacket{0x80, 255, 0, 0, 0, 3}).empty());
}

class EventList : public Vst::IEventList
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 inIndex, Vst::Event& outEvent) override
    {
        outEvent = mEvents.at(static_cast<size_t>(inIndex));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Vst::Event& inEvent) override
    {
        mEvents.push_back(inEvent);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Vst::Event> mEvents;
};

TEST_F(ProcessDataManagerTest, HostProgramChangeGoesToTheControllerOnly)
{
    EventList events;
    static Steinberg::uint8 bytes[] = {0xC0, 64};
    Vst::Event event{};
    event.type = Vst::Event::kDataEvent;
    event.data.size = 2;
    event.data.bytes = bytes;
    events.addEvent(event);
    Vst::ProcessData host{};
    host.numSamples = 32;
    host.inputEvents = &events;
    BrevoniProcessData record{};
    mManager.SetUpBrevoniProcessData(host, &record, 0, &mPlugIns);
    EXPECT_EQ(record.mMidiCount, 0);
    mManager.timerCallback();
    ASSERT_EQ(mOwner.mSent.size(), 1u);
    EXPECT_EQ(mOwner.mSent[0].mId, static_cast<int32_t>(mProgramChange));
    EXPECT_NEAR(mOwner.mSent[0].mValue, 0.503937f, 1e-6);
}

TEST_F(ProcessDataManagerTest, SixHundredOutputValuesQueueFiveHundredTwelveAndLogTheOverflow)
{
    std::vector<ParameterPacket> outputs;
    for (int i = 0; i < 600; ++i)
        outputs.push_back(ParameterPacket{10, 0, static_cast<float>(i + 1) / 1000.0f});
    BrevoniProcessData record{};
    record.mOutputParameters = outputs.data();
    record.mOutputParameterCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, &mPlugIns);
    EXPECT_TRUE(mLog.Contains("No more space available in the parameter output queue"));
    // Blocked until the next tick: a further block adds nothing.
    record.mOutputParameterCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, &mPlugIns);
    mManager.timerCallback();
    EXPECT_EQ(mOwner.mSent.size(), 512u);
}

TEST_F(ProcessDataManagerTest, MoreThan256OutputMessagesAreClampedAndCounted)
{
    std::vector<Brevoni::WrapperLib::ParameterDataRecord> outputs(600);
    std::uint8_t byte = 1;
    for (auto& output : outputs)
        output = {10, {}, 1, &byte};
    BrevoniProcessData record{};
    record.mOutputData = outputs.data();
    record.mOutputDataCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, &mPlugIns);
    EXPECT_TRUE(mLog.Contains("overflow too many output messages"));
    EXPECT_EQ(mManager.GetDroppedOutputMessageCount(), 344u);
    mManager.timerCallback();
    EXPECT_EQ(mOwner.mSent.size(), 256u);
}

TEST(PlugInsMixerTest, HostBlockAboveTheLimitIsRefused)
{
    LogCapture log;
    ProcessDataManager dataManager;
    PlugInsManager plugIns;
    PlugInsMixer mixer;
    mixer.SetManagers(&dataManager, &plugIns);
    Vst::ProcessData host{};
    host.numSamples = 4097;
    EXPECT_FALSE(mixer.Process(host));
    EXPECT_TRUE(log.Contains("PlugInsMixer : the requested buffer period is too high : 4097"));
    host.numSamples = 4096;
    EXPECT_TRUE(mixer.Process(host));
}
} // namespace
} // namespace BrevoniTest
