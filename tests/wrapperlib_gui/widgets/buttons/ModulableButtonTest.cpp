// Modulable buttons built by the edit controller's UI builder over real parameters:
// assigned and released as modulation routing does it, clicked through the window's
// peer, with what the host hears recorded.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "widgets/buttons/ModulableButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ModulableButton;
using JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos;
using testing::ElementsAre;
using testing::HasSubstr;

Description ModulationInstrument()
{
    Description description;
    description.mVst = "<param name=\"Switch\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Amount\"><item text=\"Off\"/><item text=\"On\"/></param>"
                       "<param name=\"Feedback\"><item text=\"Off\"/><item text=\"Not Assigned Off\"/>"
                       "<item text=\"Assigned On\"/><item text=\"On\"/></param>"
                       "<param name=\"Three\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/></param>";
    // MIDI learn is off, so that presses reach the button.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class ModulableButtonTest : public BuiltPanelTest
{
protected:
    ModulableButtonTest() : BuiltPanelTest(ModulationInstrument(), "modbutton_gui.xml")
    {
        std::filesystem::create_directories(mResources / "bitmap");
        std::filesystem::copy(std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/small",
                              mResources / "bitmap/small");
    }

    bool BuildButton(const std::vector<std::string>& inParams, const std::string& inAttributes = "")
    {
        return Build(R"(<modbutton title="Mod" x="10" y="10" w="40" h="20" img-on="bitmap/small/cellOn.png" )"
                     R"(img-off="bitmap/small/cellOff.png" )"
                     R"(img-assigned-on="bitmap/small/assignedOn.png" img-assigned-off="bitmap/small/assignedOff.png" )"
                     + inAttributes + ">" + ParamChildren(inParams) + "</modbutton>");
    }

    void Click()
    {
        mMouse.Pause();
        mMouse.Click(30.0f, 20.0f);
    }

    ModulableButton& Mod() { return Get<ModulableButton>("Mod"); }

    // The values the button's "HasModulation" signal sent.
    std::vector<int> mSignalled;

    void ListenToHasModulation()
    {
        JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(Mod().GetSignal("HasModulation", entry));
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect([this](int inValue) {
            mSignalled.push_back(inValue);
        });
    }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(ModulableButtonTest, NotAssignedWithFeedbackOneIsDisabledAndSaysAnAssignSourceControlsIt)
{
    ASSERT_TRUE(BuildButton({"Switch", "Amount", "Feedback"})) << mBuilder->GetLastError();
    SetFromHost("Feedback", 1.0f / 3.0f);
    EXPECT_EQ(Mod().GetFeedbackState(), 1);
    EXPECT_FALSE(Mod().isEnabled());
    // Both pictures are veiled while disabled: magenta keeps more red than green, blue does not.
    const juce::Colour off = Paint(Mod()).getPixelAt(20, 10);
    EXPECT_GT(off.getRed(), off.getGreen()) << "the assigned-off picture";
    EXPECT_EQ(off.getRed(), off.getBlue());

    ParamDisplayInfos records;
    Mod().AppendParamDisplayInfo(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mText, "Off (Controlled by an ASSIGN source)");

    mEdits.Take();
    Click();
    EXPECT_TRUE(mEdits.Take().empty()) << "a disabled button writes nothing";

    SetFromHost("Feedback", 1.0f);
    EXPECT_TRUE(Mod().isEnabled()) << "feedback On";
    SetFromHost("Feedback", 2.0f / 3.0f);
    EXPECT_FALSE(Mod().isEnabled());
    const juce::Colour on = Paint(Mod()).getPixelAt(20, 10);
    EXPECT_GT(on.getBlue(), on.getRed()) << "the assigned-on picture";
    EXPECT_EQ(on.getRed(), on.getGreen());
}

TEST_F(ModulableButtonTest, AssignedAClickTogglesTheAmountAndLeavesTheValue)
{
    ASSERT_TRUE(BuildButton({"Switch", "Amount", "Feedback"}, R"(mod-color="0xFF00FF00")")) << mBuilder->GetLastError();
    SetFromHost("Feedback", 1.0f / 3.0f);
    ListenToHasModulation();
    dynamic_cast<JuceBrevoniLib::DeclarativeUI::ModulationManagerDest&>(Mod()).SetHasModulation(true);
    EXPECT_TRUE(Mod().isEnabled());
    EXPECT_THAT(mSignalled, ElementsAre(0)) << "the amount is off";

    mEdits.Take();
    Click();
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(Id("Amount"), 1.0)));
    EXPECT_EQ(FloatOf(Id("Switch")), 0.0f);
    EXPECT_FALSE(Mod().GetToggleState());
    EXPECT_THAT(mSignalled, ElementsAre(0, 1));
    EXPECT_EQ(Paint(Mod()).getPixelAt(20, 10), juce::Colour(0xFF00FF00u)) << "filled with the modulation colour";

    ParamDisplayInfos records;
    Mod().AppendParamDisplayInfo(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mText, "Off") << "assigned: no word about another source";
    EXPECT_EQ(records[1].mParamId, static_cast<std::int32_t>(Id("Amount")));
    EXPECT_EQ(records[1].mText, "On");

    Click();
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(Id("Amount"), 0.0)));
    EXPECT_EQ(FloatOf(Id("Switch")), 0.0f);
}

TEST_F(ModulableButtonTest, LeavingTheAssignedStateSignalsOnceAndTheButtonTogglesItsValueAgain)
{
    ASSERT_TRUE(BuildButton({"Switch", "Amount"})) << mBuilder->GetLastError();
    EXPECT_EQ(Mod().GetFeedbackState(), 0);
    EXPECT_TRUE(Mod().isEnabled()) << "without feedback the button is always usable";
    ListenToHasModulation();
    Mod().SetAssigned(true);
    SetFromHost("Amount", 1.0f);
    mSignalled.clear();

    Mod().SetAssigned(false);
    Mod().SetAssigned(false);
    EXPECT_THAT(mSignalled, ElementsAre(0));
    SetFromHost("Amount", 0.0f);
    EXPECT_THAT(mSignalled, ElementsAre(0)) << "the amount is not shown while not assigned";

    mEdits.Take();
    Click();
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(Id("Switch"), 1.0)));
    EXPECT_TRUE(Mod().GetToggleState());
    EXPECT_EQ(FloatOf(Id("Amount")), 0.0f);
}

TEST_F(ModulableButtonTest, BadParameterListsRefuseToBuild)
{
    const struct
    {
        std::vector<std::string> mParams;
        const char* mError;
    } kCases[] = {
        {{"Switch"}, "ModulableButton need a param for the on/off value and a param for the modulation."},
        {{"Switch", "Switch"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
        {{"Switch", "Three"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
        {{"Switch", "Amount", "Three"}, "ModulableButton: Feedback param must have 4 discrete values: Off, Not "
                                        "Assigned Off, Note Assigned On, and On."},
    };
    for (const auto& test : kCases)
    {
        EXPECT_FALSE(BuildAfresh(R"(<modbutton title="Mod" x="10" y="10" w="40" h="20">)"
                                 + ParamChildren(test.mParams) + "</modbutton>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}
} // namespace Brevoni::WrapperLib::Testing
