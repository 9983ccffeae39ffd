// The unison and polyphony constrainer: unison voices times polyphony stay within the
// engine's 32 voices in polyphonic mode.
#include "VoiceGroupsInstrumentTest.h"

#include "actions/UnisonPolyConstrainer.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::UnisonPolyConstrainer;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Constrainer(const std::string& inAttributes, const std::string& inMode = "VoiceMode",
                        const std::string& inPolyphony = "Polyphony")
{
    return "<unisonpolyconstrainer title=\"u\" " + inAttributes + "><multiple_params param=\"" + inMode
           + "\"/><multiple_params param=\"Unison\"/><multiple_params param=\"" + inPolyphony
           + "\"/></unisonpolyconstrainer>";
}

// "DisableItem" for the ten choices with those above inLastAllowed disabled.
std::vector<std::string> DisabledAbove(int inLastAllowed)
{
    std::vector<std::string> emitted;
    for (int choice = 0; choice < 10; ++choice)
        emitted.push_back(std::to_string(choice) + "," + (choice > inLastAllowed ? "1" : "0"));
    return emitted;
}

class UnisonPolyConstrainerTest : public VoiceGroupsInstrumentTest
{
protected:
    void BuildWith(const std::string& inAttributes, const std::string& inMode = "VoiceMode")
    {
        ASSERT_TRUE(Build("", Constrainer(inAttributes, inMode))) << BuildError();
        mDisabled = std::make_unique<SignalRecorder<void(int, int)>>(ActionAs<UnisonPolyConstrainer>("u"),
                                                                     "DisableItem");
    }

    std::unique_ptr<SignalRecorder<void(int, int)>> mDisabled;
};

TEST_F(UnisonPolyConstrainerTest, InPolyModeTheUnisonCountCapsThePolyphony)
{
    BuildWith("max-unison-voices=\"8\"");
    SetIndex("VoiceMode", 1, 2);
    EXPECT_THAT(mDisabled->Take(), ElementsAreArray(DisabledAbove(9))); // unison 1 allows all 32
    SetIndex("Polyphony", 8, 10); // 16 voices
    EXPECT_THAT(mDisabled->Take(), IsEmpty());

    SetIndex("Unison", 3, 8); // 4 voices: at most 8 notes
    EXPECT_NEAR(Value("Polyphony"), 7.0f / 9.0f, 1e-6f);
    EXPECT_THAT(mDisabled->Take(), ElementsAreArray(DisabledAbove(7)));

    struct Case
    {
        int mUnisonIndex;
        int mLastAllowed;
    };
    // Unison 3 allows 10 notes, the table's 8; unison 5 allows 6; unison 1 anything.
    for (const Case& check : std::vector<Case>{{2, 7}, {4, 5}, {0, 9}})
    {
        SetIndex("Unison", check.mUnisonIndex, 8);
        EXPECT_THAT(mDisabled->Take(), ElementsAreArray(DisabledAbove(check.mLastAllowed))) << check.mUnisonIndex;
    }
    // Lowering the unison count re-enabled choices but never raised the polyphony.
    EXPECT_NEAR(Value("Polyphony"), 5.0f / 9.0f, 1e-6f);
}

// The polyphony lowered after the user's choice of unison the host records as the
// user's edit; after its own automation of the unison it is sent no edit.
TEST_F(UnisonPolyConstrainerTest, ALoweredPolyphonyIsTheUsersEditOnlyAfterTheUsersChoice)
{
    constexpr int32_t kPanelSource = 1001;
    BuildWith("max-unison-voices=\"8\"");
    SetIndex("VoiceMode", 1, 2);
    SetIndex("Polyphony", 9, 10);
    mHandler.mCalls.clear();
    SetIndex("Unison", 3, 8);
    FinishAction();
    EXPECT_NEAR(Value("Polyphony"), 7.0f / 9.0f, 1e-6f);
    EXPECT_THAT(mHandler.mCalls, IsEmpty());

    SetIndex("Unison", 0, 8);
    SetIndex("Polyphony", 9, 10);
    mHandler.mCalls.clear();
    Controller().SetParamFromX(kPanelSource, Id("Unison"), ParamValue(3.0f / 7.0f));
    FinishAction();
    EXPECT_NEAR(Value("Polyphony"), 7.0f / 9.0f, 1e-6f);
    EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id("Polyphony")) + " 0.777778"));
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
}

TEST_F(UnisonPolyConstrainerTest, OutsidePolyModeOnlyModeChangesSpeak)
{
    BuildWith("max-unison-voices=\"8\"");
    SetIndex("Polyphony", 9, 10);
    SetIndex("Unison", 7, 8);
    EXPECT_THAT(mDisabled->Take(), IsEmpty());
    EXPECT_FLOAT_EQ(Value("Polyphony"), 1.0f);

    // A mode change applies the limit whatever the mode.
    SetIndex("VoiceMode", 1, 2);
    SetIndex("VoiceMode", 0, 2);
    EXPECT_EQ(mDisabled->Take().size(), 20u);
    EXPECT_NEAR(Value("Polyphony"), 3.0f / 9.0f, 1e-6f); // 8 unison voices: 4 notes
}

TEST_F(UnisonPolyConstrainerTest, TheUnisonCountStopsAtItsMaximum)
{
    BuildWith("");
    SetIndex("Unison", 5, 8); // 6 voices
    EXPECT_FLOAT_EQ(Value("Unison"), 1.0f);
    SetIndex("VoiceMode", 1, 2);
    EXPECT_THAT(mDisabled->Take(), ElementsAreArray(DisabledAbove(7))); // counted as 4 voices
}

TEST_F(UnisonPolyConstrainerTest, AnInvertedModeIsPolyphonicBelowOneHalf)
{
    BuildWith("invert-poly-mode=\"1\" max-unison-voices=\"8\"", "Level");
    SetIndex("Polyphony", 9, 10);
    SetIndex("Unison", 3, 8);
    SetFromHost("Level", 0.25f);
    EXPECT_NEAR(Value("Polyphony"), 7.0f / 9.0f, 1e-6f);
    SetFromHost("Level", 0.75f);
    SetIndex("Polyphony", 9, 10);
    EXPECT_FLOAT_EQ(Value("Polyphony"), 1.0f);
}

TEST_F(UnisonPolyConstrainerTest, CountParametersBeyondTheTableOrMissingParametersEndTheBuild)
{
    EXPECT_FALSE(Build("", Constrainer("", "VoiceMode", "Wide")));
    EXPECT_THAT(BuildError(), HasSubstr("[UnisonPolyConstrainer] u : the parameter Wide has more than 10 values"));
    EXPECT_FALSE(Build("", "<unisonpolyconstrainer title=\"u\"><multiple_params param=\"VoiceMode\"/>"
                           "<multiple_params param=\"Unison\"/></unisonpolyconstrainer>"));
    EXPECT_THAT(BuildError(), HasSubstr("[UnisonPolyConstrainer] u : expected the voice mode, unison voices and "
                                        "polyphony parameters"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
