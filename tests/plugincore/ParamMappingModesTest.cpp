#include "MappingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;

class MappingModesTest : public MappingTest
{
protected:
    void SetUp() override
    {
        Start();
        mBrowser = mPresets.UseBrowser();
    }

    float PublishedTarget()
    {
        return mController->GetFloatValue(Id("CurrentMapAssignTargetParamId"));
    }

    RecordingBrowser* mBrowser = nullptr;
};

TEST_F(MappingModesTest, TheControllerTabSelectsASlot)
{
    const std::pair<float, uint32_t> cases[] = {{0.5f, 1}, {1.0f, 2}, {0.33333334f, 1}, {0.6666667f, 2}, {0.0f, 0}};
    for (const auto& [value, slot] : cases)
    {
        mController->Change("MapControllerTab", value);
        EXPECT_EQ(mManager->GetControllerSlot(), slot) << value;
        EXPECT_EQ(mManager->GetCurrentSlot(), slot) << value;
    }
    mController->Change("MacroAssignIndex", 0.25f);
    mController->Change("MapControllerTab", 0.5f);
    EXPECT_FLOAT_EQ(Value("MacroAssignIndex"), 0.0f) << "a new slot leaves macro assignment";
}

TEST_F(MappingModesTest, WhileAPresetLoadsTheTabDoesNotTakeOverTheSlot)
{
    mPresets.mLoading = true;
    mController->Change("MapControllerTab", 1.0f);
    EXPECT_EQ(mManager->GetControllerSlot(), 0u);
}

TEST_F(MappingModesTest, SlotButtonsSelectOnReleaseAndAChordSelectsNothing)
{
    const size_t before = mController->PostsOf("MapControllerTab").size();
    mController->Change("ControllerTabSelect2", 0.0f);
    EXPECT_EQ(mController->PostsOf("MapControllerTab").size(), before) << "a release never seen pressed";
    EXPECT_TRUE(mBrowser->mSelectedSlots.empty());

    mController->Change("ControllerTabSelect2", 1.0f);
    EXPECT_TRUE(mManager->IsSlotSelectRaised(1));
    mController->Change("ControllerTabSelect3", 1.0f);
    mController->Change("ControllerTabSelect2", 0.0f);
    mController->Change("ControllerTabSelect3", 0.0f);
    EXPECT_TRUE(mBrowser->mSelectedSlots.empty());
    EXPECT_FALSE(mManager->IsSlotSelectRaised(1));

    mController->Change("ControllerTabSelect2", 1.0f);
    mController->Change("ControllerTabSelect2", 0.0f);
    EXPECT_THAT(mBrowser->mSelectedSlots, ElementsAre(1));
    EXPECT_EQ(mController->PostsOf("MapControllerTab").back().mValue, 0.33333334f);
    EXPECT_EQ(mManager->GetControllerSlot(), 1u);

    mBrowser->mAccept = false;
    mController->Change("ControllerTabSelect3", 1.0f);
    mController->Change("ControllerTabSelect3", 0.0f);
    EXPECT_EQ(mManager->GetControllerSlot(), 1u) << "a refused slot is written back as it was";
    EXPECT_EQ(mController->PostsOf("MapControllerTab").back().mValue, 0.33333334f);
}

TEST_F(MappingModesTest, SlotButtonsAreIgnoredWhileMapping)
{
    mController->Change("MapAssignModeOn", 1.0f);
    mController->Change("ControllerTabSelect2", 1.0f);
    mController->Change("ControllerTabSelect2", 0.0f);
    EXPECT_TRUE(mBrowser->mSelectedSlots.empty());
}

TEST_F(MappingModesTest, MapAssignModeSelectsAKnobThenAssignsTheClickedParameter)
{
    mController->Change("MIDI Assign", 1.0f);
    mController->Change("MapAssignModeOn", 1.0f);
    EXPECT_TRUE(mManager->IsMapAssignModeOn());
    EXPECT_FLOAT_EQ(Value("MIDI Assign"), 0.0f);
    EXPECT_FLOAT_EQ(PublishedTarget(), -1.0f);

    EXPECT_EQ(mManager->SetSelectedMappingParam(Id("Knob1"), true), Id("Knob1"));
    EXPECT_FLOAT_EQ(PublishedTarget(), static_cast<float>(Id("Cutoff")));
    mManager->AssignSelectedParam(Id("Drive"));
    EXPECT_EQ(TargetOf("Knob1"), Id("Drive"));
    EXPECT_FLOAT_EQ(PublishedTarget(), static_cast<float>(Id("Drive")));

    mController->Change("MIDI Assign", 1.0f);
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f);
}

TEST_F(MappingModesTest, MacroAssignmentUsesTheChosenMappingIndexOnly)
{
    mManager->SetMappingPageParam(1);
    EXPECT_FLOAT_EQ(Value("Macro Edited"), 0.125f);
    mController->Change("Macro Edited", 0.5f); // item 1 of three: Macro 1

    mController->Change("MacroAssignIndex", 0.0f);
    EXPECT_EQ(mManager->SetSelectedMappingParam(Id("Macro1"), true), -1) << "index 0 selects no mapping";
    mManager->AssignSelectedParam(Id("Drive"));
    EXPECT_EQ(TargetOf("Macro1"), -1);

    mController->Change("MacroAssignIndex", 0.5f); // item 2: the second mapping
    EXPECT_TRUE(mManager->IsMacroAssignModeOn());
    EXPECT_EQ(mManager->GetSelectedMappingParam(), Id("Macro1"));
    mManager->AssignSelectedParam(Id("Drive"));
    EXPECT_EQ(TargetOf("Macro1", 1), Id("Drive"));
    EXPECT_EQ(TargetOf("Macro1", 0), -1);
}

TEST_F(MappingModesTest, AssignByNameFollowsKnobChainsUpToTheDepth)
{
    Assign("Knob2", -1, "Knob1"); // Knob2 -> Knob1 -> Cutoff
    EXPECT_TRUE(mManager->HandleAssignByName("Macro1", "Knob2", 0, 2));
    EXPECT_EQ(TargetOf("Macro1"), Id("Cutoff"));
    EXPECT_TRUE(mManager->HandleAssignByName("Macro1", "Knob2", 0, 1));
    EXPECT_EQ(TargetOf("Macro1"), Id("Knob1"));

    Assign("Knob1", -1, "");
    EXPECT_TRUE(mManager->HandleAssignByName("Macro1", "Knob2", 0, 3));
    EXPECT_EQ(TargetOf("Macro1"), -1) << "a chain ending on a knob without target unmaps";
    EXPECT_FALSE(mManager->HandleAssignByName("Macro1", "Nothing", 0, 0));
}

TEST_F(MappingModesTest, ChoicesOfferEmptyOnceAndNameEveryDestination)
{
    std::vector<std::string> names;
    for (const auto& choice : mManager->GetMappingChoices(Id("Macro1"), false))
        names.push_back(choice.mName + "=" + choice.mDisplayText);
    EXPECT_THAT(names, ElementsAre("Cutoff=Cutoff", "Res=Res", "Drive=Drive", "-=-"));

    std::vector<std::string> knobChoices;
    for (const auto& choice : mManager->GetMappingChoices(Id("Knob1"), false))
        knobChoices.push_back(choice.mName);
    EXPECT_THAT(knobChoices, ElementsAre("Cutoff", "Res", "-"));
}

TEST_F(MappingModesTest, APresetChangeResolvesTheSlotsAgain)
{
    mPresets.Preset().mIsFactory = true;
    mController->SetMappingData("__HW_Mapped__0", Id("Drive"));
    mManager->PresetChanged();
    EXPECT_EQ(TargetOf("Knob1"), Id("Cutoff")) << "hardware knobs always take their page";
    EXPECT_EQ(mManager->GetControllerSlot(), 0u) << "an instrument on its own keeps slot 0";

    mPresets.Preset().mMode = 1;
    mPresets.DropBrowser();
    EXPECT_THROW(mManager->PresetChanged(), std::runtime_error);
    mBrowser = mPresets.UseBrowser();
    mBrowser->mHotswapSlot = 2;
    mManager->PresetChanged();
    EXPECT_EQ(mManager->GetControllerSlot(), 2u);
    EXPECT_FLOAT_EQ(Value("MapControllerTab"), 2 * 0.33333334f);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
