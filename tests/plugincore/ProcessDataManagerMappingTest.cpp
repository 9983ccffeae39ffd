// What the block set-up does with the edit controller's mapping manager: mapped
// targets, slot transfers and the slot-select buttons.

#include "ProcessDataManagerTestSupport.h"
#include "RecordingAudioMapping.h"

#include <gtest/gtest.h>

#include <memory>

namespace BrevoniTest
{
namespace
{
constexpr int32_t kFixtureVolume = 10;

// Both slots run the fixture engine; the controller's mapping manager is a recording one.
class ProcessDataManagerMappingTest : public ProcessDataManagerTest
{
protected:
    void SetUp() override
    {
        ProcessDataManagerTest::SetUp();
        LoadFixtureEngine(true);
        mManager.SetControllerMapping(mSharedMapping);
    }
    void TearDown() override
    {
        mManager.SetControllerMapping(nullptr);
        mManager.PurgeSlotQueues(1);
        ProcessDataManagerTest::TearDown();
    }

    // The parameter packets of one block of inSlot, with inChanges from the host.
    std::vector<ParameterPacket> Block(uint32_t inSlot, ParamChanges* inChanges = nullptr)
    {
        Vst::ProcessData host{};
        host.numSamples = 32;
        host.inputParameterChanges = inChanges;
        BrevoniProcessData record{};
        mManager.SetUpBrevoniProcessData(host, &record, inSlot, mPlugIns.get());
        return std::vector<ParameterPacket>(record.mParameters, record.mParameters + record.mParameterCount);
    }

    ParamChanges Change(uint32_t inId, double inValue, int32_t inOffset = 7)
    {
        ParamChanges changes;
        changes.mQueues.emplace_back(inId, std::vector<std::pair<int32_t, double>>{{inOffset, inValue}});
        return changes;
    }

    // Shared as the mapping manager's audio state is with the processor.
    std::shared_ptr<RecordingAudioMapping> mSharedMapping = std::make_shared<RecordingAudioMapping>();
    RecordingAudioMapping& mMapping = *mSharedMapping;
};

TEST_F(ProcessDataManagerMappingTest, MappableParameterMovesItsTargetsOnThisSlotOnly)
{
    mMapping.mBases = {{static_cast<int32_t>(mEngineParam), 0.1f}, {5, 0.2f}};
    mMapping.mTargets = {{static_cast<int32_t>(mEngineParam), 0.5f},
                         {static_cast<int32_t>(mSlot1Panic), 0.5f}};
    ParamChanges changes = Change(mMacro, 0.5);
    const std::vector<ParameterPacket> packets = Block(0, &changes);

    ASSERT_EQ(mMapping.mCalls.size(), 1u);
    EXPECT_EQ(mMapping.mCalls[0].mId, static_cast<int32_t>(mMacro));
    EXPECT_EQ(mMapping.mCalls[0].mValue, 0.5f);
    EXPECT_EQ(mMapping.mBasesSeen, 2u);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].mId, kFixtureVolume);
    EXPECT_EQ(packets[0].mSampleOffset, 7);
    EXPECT_FLOAT_EQ(packets[0].mValue, 0.25f);
    EXPECT_FLOAT_EQ(mOwner.mComponent.GetVstValue(static_cast<int32_t>(mEngineParam)), 0.25f);
    // The target on slot 1 is that slot's own business.
    EXPECT_EQ(mOwner.mComponent.mVstValues.count(static_cast<int32_t>(mSlot1Panic)), 0u);
    EXPECT_FALSE(mLog.Contains("Base Value size change during the process"));
}

TEST_F(ProcessDataManagerMappingTest, WithoutTheControllerNothingIsMapped)
{
    mMapping.mTargets = {{static_cast<int32_t>(mEngineParam), 0.5f}};
    mManager.SetControllerMapping(nullptr);
    ParamChanges changes = Change(mMacro, 0.5);
    EXPECT_TRUE(Block(0, &changes).empty());
    EXPECT_TRUE(mMapping.mCalls.empty());
}

// The processor holds the mapping manager's audio state, so blocks may use it after
// its manager let go, and lets go of it in turn once it is replaced and no block runs.
TEST_F(ProcessDataManagerMappingTest, TheMappingIsKeptWhileHandedOverAndLetGoOnceReplaced)
{
    auto handed = std::make_shared<RecordingAudioMapping>();
    const std::weak_ptr<RecordingAudioMapping> watched = handed;
    mManager.SetControllerMapping(handed);
    handed.reset();
    ParamChanges changes = Change(mMacro, 0.5);
    Block(0, &changes);
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock()->mCalls.size(), 1u);
    mManager.SetControllerMapping(mSharedMapping);
    EXPECT_TRUE(watched.expired());
}

TEST_F(ProcessDataManagerMappingTest, BaseValuesChangingSizeAreLoggedByTheTimerNotTheAudioThread)
{
    mMapping.mBases = {{1, 0.1f}};
    mMapping.mCopyAnswer = false;
    ParamChanges changes = Change(mMacro, 0.5);
    Block(0, &changes);
    EXPECT_EQ(mMapping.mCalls.size(), 1u);
    EXPECT_FALSE(mLog.Contains("Base Value size change during the process"));
    mManager.timerCallback();
    EXPECT_TRUE(mLog.Contains("Base Value size change during the process"));
}

TEST_F(ProcessDataManagerMappingTest, SlotTransferReachesTheTargetSlotInItsNextBlockUnlessASlotIsSelected)
{
    ParamChanges changes = Change(mPanic, 1.0, 3);
    Block(0, &changes);
    EXPECT_EQ(mOwner.mComponent.mLastSource, Brevoni::WrapperLib::kSourceLocalOnly);
    EXPECT_EQ(mOwner.mComponent.GetVstValue(static_cast<int32_t>(mSlot1Panic)), 1.0f);
    std::vector<ParameterPacket> slot1 = Block(1);
    ASSERT_EQ(slot1.size(), 1u);
    EXPECT_EQ(slot1[0].mId, kFixtureVolume);
    EXPECT_EQ(slot1[0].mSampleOffset, 3);
    EXPECT_EQ(slot1[0].mValue, 1.0f);
    EXPECT_TRUE(Block(1).empty());

    for (int selected = 0; selected < 3; ++selected)
    {
        mMapping.mRaised[selected] = true;
        mOwner.mComponent.mVstValues[static_cast<int32_t>(mSlot1Panic)] = 0.0f;
        Block(0, &changes);
        EXPECT_EQ(mOwner.mComponent.GetVstValue(static_cast<int32_t>(mSlot1Panic)), 0.0f) << selected;
        EXPECT_TRUE(Block(1).empty()) << selected;
        mMapping.mRaised[selected] = false;
    }
}

TEST_F(ProcessDataManagerMappingTest, HeldSlotZeroSelectKeepsNotesOffTheInstrumentSlots)
{
    EventList events;
    events.mEvents = {HostNote(true, 60)};
    mMapping.mRaised[0] = true;
    EXPECT_EQ(HostBlockMidi(events, 0).size(), 1u);
    EXPECT_TRUE(HostBlockMidi(events, 1).empty());
    // Other slots' buttons leave the routing alone.
    mMapping.mRaised[0] = false;
    mMapping.mRaised[1] = true;
    EXPECT_EQ(HostBlockMidi(events, 1).size(), 1u);
}
} // namespace
} // namespace BrevoniTest
