// The A/B comparison: two states of every stored parameter, exchanged and
// duplicated, with the exchange bracketed by "StartSwitchingStates".
#include "LinkedInstrumentTest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::string kComparison = "<abcomparison title=\"ab\"><multiple_params param=\"LastVSTParam\"/>"
                                "<multiple_params param=\"LastInternalParam\"/></abcomparison>";

// What the host was asked to perform, which is how a VST parameter reaches the processor.
std::vector<std::string> PerformedBy(const RecordingHostHandler& inHandler)
{
    std::vector<std::string> performed;
    std::copy_if(inHandler.mCalls.begin(), inHandler.mCalls.end(), std::back_inserter(performed),
                 [](const std::string& inCall) { return inCall.rfind("perform ", 0) == 0; });
    return performed;
}

class ABComparisonTest : public LinkedInstrumentTest
{
protected:
    void Call(const std::string& inSlot) { ASSERT_TRUE(CallSlot<void()>(ActionAs<Slots>("ab"), inSlot)); }

    std::vector<std::string> Performed() const { return PerformedBy(mHandler); }
};

TEST_F(ABComparisonTest, SwitchingExchangesTheEditedStateWithTheOtherOne)
{
    SetFromHost("Cutoff", 0.2f);
    ASSERT_TRUE(Build("", kComparison)) << BuildError();
    SignalRecorder<void(int)> switching(ActionAs<Signals>("ab"), "StartSwitchingStates");
    mHandler.mCalls.clear();
    Call("SwitchStates");
    EXPECT_THAT(switching.Take(), ElementsAre("1", "0"));
    EXPECT_THAT(Performed(), IsEmpty()) << "both states are the built interface's";

    // The host records the switch as the user's edit: the gesture stays open until the
    // switch is over.
    SetFromHost("Cutoff", 0.7f);
    mHandler.mCalls.clear();
    Call("SwitchStates");
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.2f);
    const std::string cutoff = std::to_string(Id("Cutoff"));
    EXPECT_THAT(mHandler.mCalls, ElementsAre("begin " + cutoff, "perform " + cutoff + " 0.200000"));
    FinishAction();
    EXPECT_THAT(mHandler.mCalls, ElementsAre("begin " + cutoff, "perform " + cutoff + " 0.200000", "end " + cutoff));
    EXPECT_THAT(switching.Take(), ElementsAre("1", "0"));
    Call("SwitchStates");
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.7f);
    EXPECT_THAT(switching.Take(), ElementsAre("1", "0"));
}

TEST_F(ABComparisonTest, TheBypassAndParametersNeverStoredAreLeftOut)
{
    SetAll({{"Cutoff", 0.2f}, {"Bypass", 0.0f}, {"Scratch", 0.2f}});
    ASSERT_TRUE(Build("", kComparison)) << BuildError();
    SetAll({{"Cutoff", 0.7f}, {"Bypass", 1.0f}, {"Scratch", 0.7f}});
    Call("SwitchStates");
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.2f);
    EXPECT_FLOAT_EQ(Value("Bypass"), 1.0f);
    EXPECT_FLOAT_EQ(Value("Scratch"), 0.7f);
}

TEST_F(ABComparisonTest, DuplicatingMakesTheNextSwitchWriteNoValue)
{
    SetFromHost("Cutoff", 0.2f);
    ASSERT_TRUE(Build("", kComparison)) << BuildError();
    SetFromHost("Cutoff", 0.7f);
    Call("DuplicateState");
    mHandler.mCalls.clear();
    Call("SwitchStates");
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.7f);
    EXPECT_THAT(Performed(), IsEmpty());
}

TEST_F(ABComparisonTest, DataParametersKeepStatesOfTheirOwnSize)
{
    // Larger than any fixed state buffer a comparison of presets' blocks would need.
    std::vector<uint8_t> first(6000);
    std::vector<uint8_t> second(6000);
    for (std::size_t index = 0; index < first.size(); ++index)
    {
        first[index] = uint8_t(index % 251);
        second[index] = uint8_t(index % 13);
    }
    SetDataFromProcessor("Table6000", first);
    ASSERT_TRUE(Build("", kComparison)) << BuildError();
    SetDataFromProcessor("Table6000", second);
    Call("SwitchStates");
    EXPECT_EQ(Data("Table6000"), first);
    Call("SwitchStates");
    EXPECT_EQ(Data("Table6000"), second);
}

TEST_F(ABComparisonTest, AComparisonWithoutTheClosingParametersEndsTheBuild)
{
    const std::vector<std::string> cases = {
        "<abcomparison title=\"ab\"/>",
        "<abcomparison title=\"ab\"><multiple_params param=\"LastVSTParam\"/></abcomparison>",
        "<abcomparison title=\"ab\"><multiple_params param=\"LastInternalParam\"/></abcomparison>",
    };
    for (const std::string& actions : cases)
    {
        EXPECT_FALSE(Build("", actions)) << actions;
        EXPECT_THAT(BuildError(),
                    HasSubstr("[AB Comparison] last VST, last Internal, and preset loading params must be defined."))
            << actions;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// The instrument's own description: every parameter from the first to each closing
// one gets a controller, and the cutoff goes back to the processor through the host.
class InstrumentABComparisonTest : public ActionPanelTest
{
protected:
    InstrumentABComparisonTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "../../resources/tarsine_vst3.xml")
    {
    }
};

TEST_F(InstrumentABComparisonTest, TheCutoffSwitchesBackAndReachesTheHost)
{
    SetFromHost("PROG1_LpfCut", 0.2f);
    ASSERT_TRUE(Build("", kComparison)) << BuildError();
    SetFromHost("PROG1_LpfCut", 0.7f);
    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void()>(ActionAs<JuceBrevoniLib::DeclarativeUI::Slots>("ab"), "SwitchStates"));
    EXPECT_FLOAT_EQ(Value("PROG1_LpfCut"), 0.2f);
    FinishAction();
    EXPECT_THAT(PerformedBy(mHandler), Contains("perform " + std::to_string(Id("PROG1_LpfCut")) + " 0.200000"));
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
