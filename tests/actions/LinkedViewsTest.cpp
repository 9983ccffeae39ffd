// Linked views: parameters copied to each other or kept in increasing order while
// the link is on, the link switched by a slot or a controlling parameter, and the
// groups that copy or offset their members.
#include "LinkedInstrumentTest.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;
using testing::IsEmpty;

const std::vector<std::string> kThree = {"A1", "A2", "A3"};

using LinkedViewsTest = LinkedInstrumentTest;

TEST_F(LinkedViewsTest, NotifiedModeCopiesTheMovedValueToEveryActivePartner)
{
    SetAll({{"A1", 0.2f}, {"A2", 0.5f}, {"A3", 0.8f}});
    ASSERT_TRUE(Build("", ListElement("view_linked", "", kThree))) << BuildError();
    SetFromHost("A2", 0.6f);
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.6f), FloatEq(0.6f), FloatEq(0.6f)));

    ASSERT_TRUE(CallSlot<void(int, int)>(ActionAs<Slots>("link"), "Parameter_NotifyIdx", 2, 0));
    SetFromHost("A2", 0.4f);
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.4f), FloatEq(0.4f), FloatEq(0.6f))) << "inactive: left alone";
    SetFromHost("A3", 0.9f);
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.4f), FloatEq(0.4f), FloatEq(0.9f))) << "inactive: leads nobody";
}

// The partners that follow the user's drag the host records as the user's edit, each
// in one gesture that lasts as long as the drag; those that follow the host's own
// automation it is not sent at all.
TEST_F(LinkedViewsTest, PartnersReachTheHostInTheUsersGestureAndNeverFromItsAutomation)
{
    constexpr int32_t kPanelSource = 1001;
    SetAll({{"A1", 0.2f}, {"A2", 0.5f}, {"A3", 0.8f}});
    ASSERT_TRUE(Build("", ListElement("view_linked", "", kThree))) << BuildError();
    mHandler.mCalls.clear();
    SetFromHost("A2", 0.6f);
    FinishAction();
    EXPECT_THAT(mHandler.mCalls, IsEmpty());

    const uint32_t dragged = Id("A2");
    Controller().BeginEdit(kPanelSource, dragged);
    for (const float value : {0.5f, 0.4f})
    {
        Controller().SetParamFromX(kPanelSource, dragged, ParamValue(value));
        FinishAction();
    }
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.4f), FloatEq(0.4f), FloatEq(0.4f)));
    const auto ends = std::count_if(mHandler.mCalls.begin(), mHandler.mCalls.end(),
                                    [](const std::string& inCall) { return inCall.rfind("end ", 0) == 0; });
    EXPECT_EQ(ends, 0) << testing::PrintToString(mHandler.mCalls);
    Controller().EndEdit(kPanelSource, dragged);
    FinishAction();
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
    for (const std::string& partner : {"A1", "A3"})
        EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id(partner)) + " 0.400000"));
}

TEST_F(LinkedViewsTest, IncreasingModesPushOnlyThePartnersThatWouldBreakTheOrder)
{
    struct Case
    {
        std::string mName;
        std::string mMode;
        std::vector<std::string> mParams;
        std::vector<std::pair<std::string, float>> mBefore;
        std::pair<std::string, float> mMove;
        std::vector<float> mExpected;
    };
    const std::vector<Case> cases = {
        {"raise later", "increasing", kThree, {{"A1", 0.2f}, {"A2", 0.5f}, {"A3", 0.8f}}, {"A2", 0.9f},
         {0.2f, 0.9f, 0.9f}},
        {"lower earlier", "increasing", kThree, {{"A1", 0.2f}, {"A2", 0.5f}, {"A3", 0.8f}}, {"A2", 0.1f},
         {0.1f, 0.1f, 0.8f}},
        {"in order already", "increasing", kThree, {{"A1", 0.2f}, {"A2", 0.5f}, {"A3", 0.8f}}, {"A2", 0.6f},
         {0.2f, 0.6f, 0.8f}},
        // Step 2 of five items is 0.5; the receiver's four items make step 2 of its own 0.5.
        {"later receiver below", "discrete-increasing", {"Mover", "Receiver"}, {{"Mover", 0.0f}, {"Receiver", 0.0f}},
         {"Mover", 0.5f}, {0.5f, 0.5f}},
        {"later receiver above", "discrete-increasing", {"Mover", "Receiver"},
         {{"Mover", 0.0f}, {"Receiver", 0.8f}}, {"Mover", 0.5f}, {0.5f, 0.8f}},
        {"earlier receiver above", "discrete-increasing", {"Receiver", "Mover"},
         {{"Receiver", 0.8f}, {"Mover", 0.0f}}, {"Mover", 0.3f}, {0.25f, 0.3f}},
    };
    for (const Case& check : cases)
    {
        ASSERT_TRUE(
            BuildAfter(check.mBefore, ListElement("view_linked", "mode=\"" + check.mMode + "\"", check.mParams)))
            << BuildError();
        SetFromHost(check.mMove.first, check.mMove.second);
        std::vector<testing::Matcher<float>> expected;
        for (const float value : check.mExpected)
            expected.push_back(FloatEq(value));
        EXPECT_THAT(Values(check.mParams), testing::ElementsAreArray(expected)) << check.mName;
    }
}

TEST_F(LinkedViewsTest, SwitchingTheLinkOnAlignsThePartnersByAffinity)
{
    struct Case
    {
        std::string mAffinity;
        float mExpected;
    };
    // Without an affinity the first parameter's value wins.
    const std::vector<Case> cases = {{"link-affinity=\"max\"", 0.7f}, {"link-affinity=\"min\"", 0.3f}, {"", 0.3f}};
    for (const Case& check : cases)
    {
        ASSERT_TRUE(BuildAfter({{"A1", 0.3f}, {"A2", 0.7f}},
                               ListElement("view_linked", "start-as-unlinked=\"1\" " + check.mAffinity, {"A1", "A2"})))
            << BuildError();
        SetFromHost("A1", 0.3f);
        EXPECT_THAT(Values({"A1", "A2"}), ElementsAre(FloatEq(0.3f), FloatEq(0.7f))) << "unlinked at the start";
        ASSERT_TRUE(CallSlot<void(int)>(ActionAs<Slots>("link"), "ToggleLinkedViewActive", 1));
        EXPECT_THAT(Values({"A1", "A2"}), ElementsAre(FloatEq(check.mExpected), FloatEq(check.mExpected)))
            << check.mAffinity;
    }
}

TEST_F(LinkedViewsTest, SwitchingTheLinkOffResetsTheListedParametersAndStopsFollowing)
{
    SetAll({{"A1", 0.6f}, {"A2", 0.6f}, {"A3", 0.6f}});
    ASSERT_TRUE(Build("", ListElement("view_linked", "rst-on-unlink=\"0;2\"", kThree))) << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(ActionAs<Slots>("link"), "ToggleLinkedViewActive", 0));
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.1f), FloatEq(0.6f), FloatEq(0.3f))) << "the defaults";
    SetFromHost("A2", 0.9f);
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.1f), FloatEq(0.9f), FloatEq(0.3f)));
}

TEST_F(LinkedViewsTest, TheControllingParameterSwitchesTheLinkAndIsNeverReset)
{
    SetAll({{"A1", 0.6f}, {"A2", 0.6f}, {"Switch", 1.0f}});
    // Position 2 is the controlling parameter's, whose default (0.5) would switch the link back on.
    ASSERT_TRUE(Build("", ListElement("view_linked_controlled", "param=\"Switch\" rst-on-unlink=\"0;2\"", {"A1", "A2"})))
        << BuildError();
    SetFromHost("A2", 0.7f);
    EXPECT_FLOAT_EQ(Value("A1"), 0.7f);

    SetFromHost("Switch", 0.0f);
    EXPECT_FLOAT_EQ(Value("A1"), 0.1f) << "reset on unlink";
    EXPECT_FLOAT_EQ(Value("A2"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Switch"), 0.0f);
    SetFromHost("A2", 0.4f);
    EXPECT_FLOAT_EQ(Value("A1"), 0.1f) << "unlinked";

    SetFromHost("Switch", 0.5f);
    EXPECT_THAT(Values({"A1", "A2"}), ElementsAre(FloatEq(0.1f), FloatEq(0.1f))) << "linked again, first one wins";
}

TEST_F(LinkedViewsTest, TheIgnoreUpdatesConditionPausesTheLinkAndTheLinkReportsItsSwitches)
{
    ASSERT_TRUE(Build("", ListElement("view_linked", "ignore-updates-condition=\"1\" idx=\"4\"", {"A1", "A2"})))
        << BuildError();
    SignalRecorder<void(int)> linked(ActionAs<Signals>("link"), "IsLinkedAlready");
    Slots& slots = ActionAs<Slots>("link");
    ASSERT_TRUE(CallSlot<void(int, int)>(slots, "CheckLink", 4, 1));
    SetFromHost("A1", 0.8f);
    EXPECT_FLOAT_EQ(Value("A2"), 0.2f) << "ignored";
    ASSERT_TRUE(CallSlot<void(int, int)>(slots, "CheckLink", 3, 0));
    SetFromHost("A1", 0.7f);
    EXPECT_FLOAT_EQ(Value("A2"), 0.2f) << "another condition index changes nothing";
    ASSERT_TRUE(CallSlot<void(int, int)>(slots, "CheckLink", 4, 0));
    SetFromHost("A1", 0.6f);
    EXPECT_FLOAT_EQ(Value("A2"), 0.6f);

    EXPECT_THAT(linked.Take(), IsEmpty());
    ASSERT_TRUE(CallSlot<void(int)>(slots, "ToggleLinkedViewActive", 0));
    ASSERT_TRUE(CallSlot<void(int)>(slots, "ToggleLinkedViewActive", 0));
    ASSERT_TRUE(CallSlot<void(int)>(slots, "ToggleLinkedViewActive", 1));
    EXPECT_THAT(linked.Take(), ElementsAre("4", "4")) << "once per change of state";
}

TEST_F(LinkedViewsTest, APresetLoadLeavesEveryParameterWithItsStoredValue)
{
    ASSERT_TRUE(Build("", ListElement("view_linked", "", kThree))) << BuildError();
    JuceBrevoniLib::PresetData preset;
    preset.mId.mName = "Spread";
    preset.mId.mPack = "Factory";
    preset.mParams = {{"A1", 0.25f}, {"A2", 0.5f}, {"A3", 0.75f}};
    ASSERT_TRUE(Controller().GetPresetManager()->Load(preset, 0));
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f)));
    SetFromHost("A3", 0.9f);
    EXPECT_THAT(Values(kThree), ElementsAre(FloatEq(0.9f), FloatEq(0.9f), FloatEq(0.9f))) << "linked after the load";
}

TEST_F(LinkedViewsTest, GroupMembersCopyOrOffsetEachOtherWithinTheirGroup)
{
    struct Case
    {
        std::string mMode;
        float mSecondAfterMove;
        float mSecondAfterReturn;
    };
    // Offset mode clamps the second member at 1 and remembers it there.
    const std::vector<Case> cases = {{"copy", 0.6f, 0.5f}, {"offset", 1.0f, 0.9f}};
    for (const Case& check : cases)
    {
        ASSERT_TRUE(BuildAfter({{"A1", 0.5f}, {"A2", 0.9f}, {"A3", 0.4f}},
                               ListElement("view_linked_group", "mode=\"" + check.mMode + "\"", kThree)))
            << BuildError();
        Slots& slots = ActionAs<Slots>("link");
        ASSERT_TRUE(CallSlot<void(int, int)>(slots, "ChangeGroupValue", 0, 1));
        ASSERT_TRUE(CallSlot<void(int, int)>(slots, "ChangeGroupValue", 1, 1));
        ASSERT_TRUE(CallSlot<void(int, int)>(slots, "ChangeGroupValue", 3, 1)) << "no such member: ignored";
        SetFromHost("A1", 0.6f);
        EXPECT_FLOAT_EQ(Value("A2"), check.mSecondAfterMove) << check.mMode;
        SetFromHost("A1", 0.5f);
        EXPECT_FLOAT_EQ(Value("A2"), check.mSecondAfterReturn) << check.mMode;
        EXPECT_FLOAT_EQ(Value("A3"), 0.4f) << check.mMode << ": group 0 follows nobody";
        SetFromHost("A3", 0.1f);
        EXPECT_FLOAT_EQ(Value("A1"), 0.5f) << check.mMode << ": group 0 leads nobody";
    }
}

TEST_F(LinkedViewsTest, FaultyDescriptionsEndTheBuild)
{
    struct Case
    {
        std::string mActions;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {ListElement("view_linked", "mode=\"x\"", kThree), "Unknown mode x for ViewLinked"},
        {ListElement("view_linked", "link-affinity=\"x\"", kThree), "Unknown affinity x for ViewLinked"},
        {ListElement("view_linked", "mode=\"discrete-increasing\"", {"Mover", "A1"}),
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {ListElement("view_linked", "rst-on-unlink=\"0;3\"", kThree),
         "[ViewLinked] Resettable idx bigger than param list size."},
        {ListElement("view_linked_controlled", "param=\"Switch\" rst-on-unlink=\"3\"", {"A1", "A2"}),
         "[ViewLinked] Resettable idx bigger than param list size."},
        {ListElement("view_linked", "ignore-updates-condition=\"0\"", kThree),
         "[ViewLinked] link have ignore-updates-condition attribute set to 1 but no idx is set. "},
        {ListElement("view_linked_controlled", "", kThree), "ViewLinkedControlled requires a paramId"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build("", check.mActions)) << check.mActions;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mActions;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
