#include "MidiAssignment/MidiConfigManager.h"
#include "MidiAssignment/MidiConfigNames.h"
#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::CellOf;
using Testing::CountBoundCells;

MidiAssignmentConfig ConfigBinding(const std::string& inName, int32_t inParamId, int32_t inMidiCC, int32_t inChannel)
{
    MidiAssignmentConfig config(inName);
    MidiCCAssignment& cell = config.GetCell(GetMidiCCIndex(inMidiCC, inChannel));
    cell.mAssigned = true;
    cell.mParamId = inParamId;
    cell.mMax = MidiCCAssignment::kFullRangeByte;
    return config;
}

class MidiConfigManagerTest : public ::testing::Test
{
protected:
    // Three user tables, "B" selected.
    void AddThreeTables()
    {
        for (const char* name : {"A", "B", "C"})
            mManager->SetMIDIConfig(name, MidiAssignmentConfig(name), false);
        mManager->SetCurrentMIDIConfig("B");
    }

    Testing::LogCapture mLog;
    std::unique_ptr<Testing::UserEditingManager> mManager = std::make_unique<Testing::UserEditingManager>();
};

TEST_F(MidiConfigManagerTest, FreshManagerHasNothingAndBindsNothing)
{
    EXPECT_EQ(mManager->GetMIDIConfigCount(), 0);
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "");
    EXPECT_EQ(mManager->GetCurrentControllerMIDIConfigName(), "");
    EXPECT_EQ(mManager->GetCurrentMIDIConfig(false).GetName(), "");

    // Cleared cells hold parameter 0 but are not assigned: parameter 0 is bound nowhere.
    int32_t controller = 0;
    int32_t channel = 0;
    mManager->GetCCAssignedToParam(0, controller, channel, false);
    EXPECT_EQ(controller, -1);
    EXPECT_EQ(channel, -1);
    EXPECT_FALSE(mManager->MidiConfigManager::SetMIDICCAssigned(0, -1, -1, false));
    EXPECT_FALSE(mManager->GetAssignmentInfo(0, 0, true).IsAssigned());
}

TEST_F(MidiConfigManagerTest, StoringUnderAnExistingNameReplacesInPlace)
{
    AddThreeTables();
    mManager->SetMIDIConfig("A", ConfigBinding("A", 9, 1, 0), false);
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(CellOf(mManager->GetMIDIConfig("A"), 1, 0).HoldsParam(9));

    // The record's own name is what is stored; the argument only selects.
    mManager->SetMIDIConfig("C", MidiAssignmentConfig("D"), false);
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_FALSE(mManager->HasMIDIConfig("C"));
}

TEST_F(MidiConfigManagerTest, UnknownNamesSelectAndGiveTheEmptyTable)
{
    AddThreeTables();
    mManager->SetMIDIConfig("B", ConfigBinding("B", 4, 2, 0), false);
    mManager->SetCurrentMIDIConfig("Nowhere");
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "");
    EXPECT_EQ(CountBoundCells(mManager->GetCurrentMIDIConfig(false)), 0);
    EXPECT_EQ(mManager->GetMIDIConfig("Nowhere").GetName(), "");
    mManager->DeleteMIDIConfig("Nowhere");
    EXPECT_EQ(mManager->GetMIDIConfigCount(), 3);
}

TEST_F(MidiConfigManagerTest, DeletingTheCurrentTableSelectsTheFollowingOne)
{
    AddThreeTables();
    mManager->DeleteMIDIConfig("B");
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "C");

    mManager->DeleteMIDIConfig("C");
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "C");
    EXPECT_EQ(mManager->GetCurrentMIDIConfig(false).GetName(), "");
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"A"}));
}

TEST_F(MidiConfigManagerTest, FirstUserEditAfterDefaultWorksOnCurrentlyUsed)
{
    mManager->SetMIDIConfig(kDefaultMidiConfigName, ConfigBinding(kDefaultMidiConfigName, 5, 10, 0), false);
    mManager->SetCurrentMIDIConfig(kDefaultMidiConfigName);

    ASSERT_TRUE(mManager->SetMIDICCAssigned(6, 11, 0, false));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), kCurrentlyUsedMidiConfigName);
    EXPECT_EQ(mManager->GetMIDIConfigNames(),
              (std::vector<std::string>{kDefaultMidiConfigName, kCurrentlyUsedMidiConfigName}));
    const MidiAssignmentConfig& working = mManager->GetCurrentMIDIConfig(false);
    EXPECT_TRUE(CellOf(working, 10, 0).HoldsParam(5));
    EXPECT_TRUE(CellOf(working, 11, 0).HoldsParam(6));
    EXPECT_EQ(CountBoundCells(mManager->GetMIDIConfig(kDefaultMidiConfigName)), 1);

    mManager->SetMIDICCRange(0.5f, 1.0f, 11, 0, false);
    EXPECT_EQ(mManager->GetMIDIConfigCount(), 2);
    EXPECT_EQ(CellOf(mManager->GetCurrentMIDIConfig(false), 11, 0).mMin, 64);
    EXPECT_EQ(CellOf(mManager->GetMIDIConfig(kDefaultMidiConfigName), 11, 0).mMin, 0);
}

TEST_F(MidiConfigManagerTest, ControllerSetEditsStayInPlace)
{
    mManager->SetMIDIConfig("Tactal", MidiAssignmentConfig("Tactal"), true);
    mManager->SetCurrentControllerMIDIConfig("Tactal");
    mManager->SetMIDIConfig(kDefaultMidiConfigName, MidiAssignmentConfig(kDefaultMidiConfigName), false);
    mManager->SetCurrentMIDIConfig(kDefaultMidiConfigName);

    ASSERT_TRUE(mManager->SetMIDICCAssigned(8, 16, 0, true));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), kDefaultMidiConfigName);
    EXPECT_FALSE(mManager->HasMIDIConfig(kCurrentlyUsedMidiConfigName));
    EXPECT_TRUE(CellOf(mManager->GetCurrentMIDIConfig(true), 16, 0).HoldsParam(8));
}

TEST_F(MidiConfigManagerTest, PitchBendOfTheLastChannelIsTheLastCell)
{
    ASSERT_TRUE(mManager->SetMIDICCAssigned(77, 129, 15, false));
    const MidiCCAssignment& cell = mManager->GetCurrentMIDIConfig(false).GetCell(2079);
    EXPECT_TRUE(cell.HoldsParam(77));
    EXPECT_EQ(cell.mMax, 127);
    EXPECT_TRUE(mManager->IsPitchBendController(129));
    EXPECT_TRUE(mManager->HasTableDimensions(16, 130));
}

TEST_F(MidiConfigManagerTest, ControllersOutsideTheTableAreRefused)
{
    EXPECT_THROW(mManager->SetMIDICCAssigned(77, 130, 0, false), std::logic_error);
    EXPECT_TRUE(mLog.Contains("assert fail  => false"));
    EXPECT_EQ(CountBoundCells(mManager->GetCurrentMIDIConfig(false)), 0);
}

TEST_F(MidiConfigManagerTest, RefusedEditsTouchNothingWhenAssertionsDoNotThrow)
{
    Testing::QuietAssertions quiet;
    const struct
    {
        int32_t mController;
        int32_t mChannel;
    } cases[] = {{130, 0}, {-2, 0}, {0, 16}, {0, -1}, {3, 99}};
    for (const auto& edit : cases)
    {
        EXPECT_FALSE(mManager->SetMIDICCAssigned(77, edit.mController, edit.mChannel, false));
        mManager->SetMIDICCRange(0.5f, 0.5f, edit.mController, edit.mChannel, false);
        mManager->SetMIDICCRelative(true, edit.mController, edit.mChannel, false);
    }
    const MidiAssignmentConfig& working = mManager->GetCurrentMIDIConfig(false);
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
    {
        const MidiCCAssignment& cell = working.GetCell(index);
        ASSERT_FALSE(cell.mAssigned || cell.mMin != 0 || cell.mRelative != 0) << "cell " << index;
    }
}

TEST_F(MidiConfigManagerTest, AssigningResetsTheCellButKeepsItsTakeoverMode)
{
    MidiAssignmentConfig config = ConfigBinding("Hooks", 3, 20, 1);
    MidiCCAssignment& cell = config.GetCell(GetMidiCCIndex(20, 1));
    cell.mRelative = 1;
    cell.mMin = 30;
    cell.mTakeover = kMidiTakeoverHook;
    mManager->SetMIDIConfig("Hooks", config, false);
    mManager->SetCurrentMIDIConfig("Hooks");

    ASSERT_TRUE(mManager->MidiConfigManager::SetMIDICCAssigned(4, 20, 1, false));
    const MidiCCAssignment& assigned = CellOf(mManager->GetCurrentMIDIConfig(false), 20, 1);
    EXPECT_TRUE(assigned.HoldsParam(4));
    EXPECT_EQ(assigned.mRelative, 0);
    EXPECT_EQ(assigned.mMin, 0);
    EXPECT_EQ(assigned.mMax, 127);
    EXPECT_EQ(assigned.mTakeover, kMidiTakeoverHook);
}

TEST_F(MidiConfigManagerTest, UnassigningClearsOnlyTheLowestControllerThenChannel)
{
    ASSERT_TRUE(mManager->SetMIDICCAssigned(12, 7, 0, false));
    ASSERT_TRUE(mManager->SetMIDICCAssigned(12, 5, 3, false));
    ASSERT_TRUE(mManager->SetMIDICCAssigned(12, 5, 1, false));

    ASSERT_TRUE(mManager->SetMIDICCAssigned(12, -1, -1, false));
    const MidiAssignmentConfig& working = mManager->GetCurrentMIDIConfig(false);
    EXPECT_FALSE(CellOf(working, 5, 1).mAssigned);
    EXPECT_EQ(CellOf(working, 5, 1).mParamId, -1);
    int32_t controller = 0;
    int32_t channel = 0;
    mManager->GetCCAssignedToParam(12, controller, channel, false);
    EXPECT_EQ(controller, 5);
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(CountBoundCells(working), 2);
}

TEST_F(MidiConfigManagerTest, RangeEditsRoundHalvesAwayFromZero)
{
    ASSERT_TRUE(mManager->SetMIDICCAssigned(1, 2, 0, false));
    mManager->SetMIDICCRange(0.5f, 0.25f, 2, 0, false);
    mManager->SetMIDICCRelative(true, 2, 0, false);
    const MidiCCAssignment& cell = CellOf(mManager->GetCurrentMIDIConfig(false), 2, 0);
    EXPECT_EQ(cell.mMin, 64);
    EXPECT_EQ(cell.mMax, 32);
    EXPECT_EQ(cell.mRelative, 1);
}
} // namespace
} // namespace Brevoni::WrapperLib
