// The linked family: Level1_Amt ... Level3_Amt, whose linked members follow the
// master by the same amount, by a kept offset, or absolutely, set directly or
// announced through "lcpd_updateparam".
#include "LinkedInstrumentTest.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kFamily = "param_prefix=\"Level\" param_suffix=\"_Amt\" params_count=\"3\"";

std::string Dispatcher(const std::string& inAttributes)
{
    return "<linkedcompparamdispatcher title=\"family\" " + kFamily + " " + inAttributes + "/>";
}

class LinkedFamilyTest : public LinkedInstrumentTest
{
protected:
    Slots& FamilySlots() const { return ActionAs<Slots>("family"); }

    void Status(int inIndex, int inStatus)
    {
        ASSERT_TRUE(CallSlot<void(int, int)>(FamilySlots(), "LinkedComponentParamDispatcherStatus", inIndex, inStatus));
    }

    // The master's knob: the parameter moves, then the dispatcher hears of it.
    void MoveMaster(const std::string& inName, float inValue)
    {
        SetFromHost(inName, inValue);
        ASSERT_TRUE(CallSlot<void(int, float)>(FamilySlots(), "lcpdParamChanged", int(Id(inName)), inValue));
    }
};

TEST_F(LinkedFamilyTest, LinkedMembersFollowTheMasterByTheirModesRule)
{
    struct Case
    {
        std::string mAttributes;
        float mFollowerBefore;
        float mMasterBefore;
        std::vector<float> mMasterMoves;
        std::vector<float> mFollowerAfter;
    };
    const std::vector<Case> cases = {
        {"", 0.2f, 0.5f, {0.6f, 0.9f}, {0.3f, 0.6f}},
        // Saturated at 1, the follower comes back by the master's move from there.
        {"", 0.95f, 0.5f, {0.7f, 0.5f}, {1.0f, 0.8f}},
        {"keep_diff=\"1\"", 0.2f, 0.5f, {0.6f, 0.9f, 1.0f, 0.5f}, {0.3f, 0.6f, 0.7f, 0.2f}},
        // The clamped target keeps the offset it got: -0.5, not -0.7.
        {"keep_diff=\"1\"", 0.9f, 0.2f, {0.5f, 0.2f}, {1.0f, 0.7f}},
        {"absolute_link=\"1\" keep_diff=\"1\"", 0.2f, 0.5f, {0.6f, 0.1f}, {0.6f, 0.1f}},
    };
    for (const Case& check : cases)
    {
        ASSERT_TRUE(BuildAfter(
            {{"Level1_Amt", check.mMasterBefore}, {"Level2_Amt", check.mFollowerBefore}, {"Level3_Amt", 0.4f}},
            Dispatcher(check.mAttributes)))
            << BuildError();
        Status(0, 3);
        Status(1, 1);
        for (std::size_t move = 0; move < check.mMasterMoves.size(); ++move)
        {
            MoveMaster("Level1_Amt", check.mMasterMoves[move]);
            EXPECT_NEAR(Value("Level2_Amt"), check.mFollowerAfter[move], 1e-5f)
                << "[" << check.mAttributes << "] move " << move;
        }
        EXPECT_FLOAT_EQ(Value("Level3_Amt"), 0.4f) << "not linked";
    }
}

TEST_F(LinkedFamilyTest, OnlyTheMastersMovesAndKnownStatusesCount)
{
    SetAll({{"Level1_Amt", 0.5f}, {"Level2_Amt", 0.2f}, {"Level3_Amt", 0.4f}});
    ASSERT_TRUE(Build("", Dispatcher(""))) << BuildError();
    MoveMaster("Level1_Amt", 0.6f);
    EXPECT_FLOAT_EQ(Value("Level2_Amt"), 0.2f) << "no master yet";

    Status(0, 3);
    Status(1, 1);
    Status(2, 2);
    Status(3, 1);
    Status(-1, 3);
    MoveMaster("Level3_Amt", 0.9f);
    EXPECT_FLOAT_EQ(Value("Level2_Amt"), 0.2f) << "not the master";
    MoveMaster("Level1_Amt", 0.7f);
    EXPECT_NEAR(Value("Level2_Amt"), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Value("Level3_Amt"), 0.9f) << "status 2 links nothing";

    Status(1, 0);
    MoveMaster("Level1_Amt", 0.8f);
    EXPECT_NEAR(Value("Level2_Amt"), 0.3f, 1e-5f) << "unlinked";
}

TEST_F(LinkedFamilyTest, SignalModeAnnouncesEachChangingFollowerAndWritesNothing)
{
    SetAll({{"Level1_Amt", 0.5f}, {"Level2_Amt", 0.2f}, {"Level3_Amt", 1.0f}});
    ASSERT_TRUE(Build("", Dispatcher("update-mode=\"signal\""))) << BuildError();
    SignalRecorder<void(int, float)> updates(ActionAs<Signals>("family"), "lcpd_updateparam");
    Status(0, 3);
    Status(1, 1);
    Status(2, 1);
    MoveMaster("Level1_Amt", 0.6f);
    EXPECT_THAT(updates.Take(), ElementsAre(ArgumentsText(int(Id("Level2_Amt")), 0.2f + (0.6f - 0.5f))))
        << "the follower at 1 stays there";
    EXPECT_FLOAT_EQ(Value("Level2_Amt"), 0.2f);
    EXPECT_FLOAT_EQ(Value("Level3_Amt"), 1.0f);
}

TEST_F(LinkedFamilyTest, AFamilyWithoutPrefixOrCountEndsTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<linkedcompparamdispatcher title=\"f\" params_count=\"3\"/>", "param_prefix"},
        {"<linkedcompparamdispatcher title=\"f\" param_prefix=\"Level\"/>", "params_count"},
    };
    for (const auto& [actions, attribute] : cases)
    {
        EXPECT_FALSE(Build("", actions));
        EXPECT_THAT(BuildError(), HasSubstr("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute " + attribute));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
