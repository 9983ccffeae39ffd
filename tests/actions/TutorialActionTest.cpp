// The tutorial action over the panel fragment of the fixtures: the welcome popup of a
// first start, the warning before a tour replaces unsaved changes, a tour's steps
// applied and ended by parameter changes, signals, clicks and Next, and the faults of
// a step logged without leaving the panel's callbacks.
#include "BlockInstrumentTest.h"

#include "actions/tutorial/TutorialAction.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/help/TutoFocusComp.h"
#include "widgets/windows/ZoomableComponent.h"

#include "Preset/IPresetManager.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::MessagePopup;
using JuceBrevoniLib::TutoFocusComp;
using JuceBrevoniLib::TutorialAction;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string ReadFixture(const std::string& inName)
{
    std::ifstream file(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / inName);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TutorialActionTest : public BlockInstrumentTest
{
protected:
    // An action listing the tutorial files given, over the fixture panel.
    bool BuildTours(const std::vector<std::string>& inPaths, const std::string& inAttributes = "",
                    const std::string& inPanel = ReadFixture("tutorial_components.xml"))
    {
        std::filesystem::create_directories(mResources / "tutorials");
        std::filesystem::copy(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/tutorials",
                              mResources / "tutorials",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string action = "<tuto_action title=\"tour\" " + inAttributes + ">";
        for (const std::string& path : inPaths)
            action += "<tuto path=\"" + path + "\"/>";
        return Build(inPanel, action + "</tuto_action>");
    }

    // One tutorial made of the given elements.
    bool BuildTour(const std::string& inContent)
    {
        std::filesystem::create_directories(mResources / "own");
        std::ofstream(mResources / "own/tour.xml") << "<rootnode>" << inContent << "</rootnode>";
        return BuildTours({"own/tour.xml"});
    }

    TutorialAction& Tour() const { return ActionAs<TutorialAction>("tour"); }
    TutoFocusComp& Overlay() const { return dynamic_cast<TutoFocusComp&>(Component("tuto")); }
    MessagePopup& Popup(const std::string& inName) const { return dynamic_cast<MessagePopup&>(Component(inName)); }
    JuceBrevoniLib::IPresetManager& Presets() const { return *Controller().GetPresetManager(); }

    void LoadTuto(int inIndex) { ASSERT_TRUE(CallSlot<void(int)>(Tour(), "LoadTuto", inIndex)); }

    // A click through the window's peer at the middle of a component.
    void ClickOn(const juce::Component& inComponent)
    {
        const juce::Point<int> centre
            = Component("tuto").getParentComponent()->getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre();
        MouseDown(float(centre.x), float(centre.y), Button::Left);
        MouseUp(float(centre.x), float(centre.y));
    }

    std::string Title() const { return Overlay().GetTitleLabel().GetText(); }
    std::string Steps() const { return Overlay().GetStepsLabel().GetText(); }
    bool NextShown() const { return Overlay().GetNextButton().isVisible(); }

    float Preference() const
    {
        float value = -1.0f;
        EXPECT_TRUE(Presets().GetPreferenceValue(TutorialAction::kStartOnLaunch, value));
        return value;
    }
};

TEST_F(TutorialActionTest, AFirstStartOffersTheTourOnceInACentredWelcome)
{
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"}, R"(launch-first-time="0")")) << BuildError();
    EXPECT_EQ(Preference(), 1.0f) << "only the attribute's presence counts";
    MessagePopup& welcome = Popup("First Start MessagePopup");
    ASSERT_TRUE(welcome.isVisible());
    EXPECT_EQ(welcome.GetTitle()->GetText(), "Welcome");
    EXPECT_EQ(welcome.GetMessage()->GetText(), TutorialAction::kWelcomeText);
    EXPECT_EQ(welcome.GetButton(0)->GetText(), "Yes");
    EXPECT_EQ(welcome.GetButton(1)->GetText(), "No");
    EXPECT_EQ(welcome.getX(), (400 - welcome.getWidth()) / 2);
    EXPECT_EQ(welcome.getY(), (300 - welcome.getHeight()) / 2);

    ShowWindow();
    ClickOn(*welcome.GetButton(1));
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(Preference(), 0.0f);
    EXPECT_FALSE(Overlay().isVisible());

    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"}, R"(launch-first-time="0")")) << BuildError();
    EXPECT_FALSE(Popup("First Start MessagePopup").isVisible());
}

TEST_F(TutorialActionTest, YesInTheWelcomeStartsTheFirstTour)
{
    // The preset library, open in the toolbar, closes for the tour.
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"}, "launch-first-time=\"1\"",
                           R"(<button title="Toolbar_Preset_Lib" x="300" y="0" w="40" h="20"/>)"
                               + ReadFixture("tutorial_components.xml")))
        << BuildError();
    auto& library = dynamic_cast<JuceBrevoniLib::Button&>(Component("Toolbar_Preset_Lib"));
    library.SetToggleState(true);
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    ShowWindow();
    ClickOn(*Popup("First Start MessagePopup").GetButton(0));
    EXPECT_FALSE(library.GetToggleState());
    EXPECT_THAT(launched.Get(), ElementsAre("1"));
    EXPECT_TRUE(Overlay().isVisible());
    EXPECT_EQ(Title(), "Knob");
    EXPECT_EQ(Preference(), 0.0f);
}

// The shipped panel has no welcome popup of its own: its message popup welcomes.
TEST_F(TutorialActionTest, APanelWithoutAWelcomePopupWelcomesInItsMessagePopup)
{
    std::string panel = ReadFixture("tutorial_components.xml");
    const std::size_t start = panel.find("<message-popup title=\"First Start MessagePopup\"");
    ASSERT_NE(start, std::string::npos);
    panel.erase(start, panel.find("</message-popup>", start) + 16 - start);
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"}, "launch-first-time=\"1\"", panel)) << BuildError();
    MessagePopup& welcome = Popup("MessagePopup");
    ASSERT_TRUE(welcome.isVisible());
    EXPECT_EQ(welcome.GetMessage()->GetText(), TutorialAction::kWelcomeText);
    ShowWindow();
    ClickOn(*welcome.GetButton(0));
    EXPECT_TRUE(Overlay().isVisible());
    EXPECT_EQ(Title(), "Knob");
    EXPECT_EQ(Preference(), 0.0f);
}

TEST_F(TutorialActionTest, WithoutTheAttributeNoWelcomeIsOffered)
{
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"})) << BuildError();
    EXPECT_EQ(Preference(), 0.0f);
    EXPECT_FALSE(Popup("First Start MessagePopup").isVisible());
}

TEST_F(TutorialActionTest, UnsavedChangesAreWarnedAboutBeforeATourStarts)
{
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"})) << BuildError();
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    Presets().SetCurrentPresetModified(true);
    ShowWindow();
    LoadTuto(0);
    MessagePopup& warning = Popup("MessagePopup");
    ASSERT_TRUE(warning.isVisible());
    EXPECT_EQ(warning.GetTitle()->GetText(), "Warning");
    EXPECT_EQ(warning.GetMessage()->GetText(),
              "Launching tutorial will override your current preset. Make sure you have saved your modifications "
              "before continuing.");
    EXPECT_EQ(warning.GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(warning.GetButton(1)->GetText(), "Cancel");
    ClickOn(*warning.GetButton(1));
    EXPECT_FALSE(warning.isVisible());
    EXPECT_THAT(launched.Get(), IsEmpty());
    EXPECT_FALSE(Overlay().isVisible());

    LoadTuto(0);
    ClickOn(*warning.GetButton(0));
    EXPECT_THAT(launched.Get(), ElementsAre("1"));
    EXPECT_TRUE(Overlay().isVisible());
}

TEST_F(TutorialActionTest, AThreeScreenTourAppliesItsStepsAndClosesOnTheLastNext)
{
    ASSERT_TRUE(BuildTours({"tutorials/three_screens.xml"})) << BuildError();
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    SignalRecorder<void(const std::string&, int)> presets(Tour(), "LoadPreset");
    ShowWindow();
    LoadTuto(0);

    // The knob's step: its set written, the knob uncovered, the panel moved.
    EXPECT_THAT(launched.Take(), ElementsAre("1"));
    EXPECT_THAT(presets.Take(), ElementsAre("Factory/Tour.preset,0"));
    EXPECT_FLOAT_EQ(Value("Osc1_P0"), 0.5f);
    EXPECT_FLOAT_EQ(Value("CopySource"), 0.5f) << "item 2 of five";
    EXPECT_THAT(Probe("probe").Take(), ElementsAre("String(a|b)", "StringString(a,b)"));
    EXPECT_EQ(Title(), "Knob");
    EXPECT_EQ(Overlay().GetTextLabel().GetText(), "Turn the first knob.");
    EXPECT_EQ(Steps(), "1/3");
    EXPECT_THAT(Overlay().GetGeometry().GetHoles(), ElementsAre(juce::Rectangle<int>(20, 20, 40, 40)));
    EXPECT_EQ(Overlay().GetPanel().getPosition(), juce::Point<int>(10, 20));
    EXPECT_FALSE(NextShown()) << "the values of its own set are no change of the step's parameter";

    // Only the step's parameter, changed from elsewhere, ends it.
    SetFromHost("Osc1_P0", 0.9f);
    EXPECT_FALSE(NextShown());
    SetFromHost("Osc1_P1", 0.7f);
    ASSERT_TRUE(NextShown());
    ClickOn(Overlay().GetNextButton());

    // The zones' step waits for the probe's signal, then 300 ms.
    EXPECT_EQ(Title(), "Zones");
    EXPECT_EQ(Steps(), "2/3");
    EXPECT_THAT(presets.Take(), ElementsAre("Factory/Second.preset,0"));
    EXPECT_EQ(Overlay().GetGeometry().GetHoles().size(), 2u) << "split zones";
    EXPECT_EQ(Tour().GetPendingWait(), 0);
    Probe("probe").mChanged();
    EXPECT_EQ(Tour().GetPendingWait(), 300);
    Tour().timerCallback();

    EXPECT_EQ(Title(), "Last");
    EXPECT_EQ(Steps(), "3/3");
    EXPECT_EQ(Overlay().GetNextButton().GetText(), "Close");
    ASSERT_TRUE(NextShown());
    FinishAction();
    mHandler.mCalls.clear();
    ClickOn(Overlay().GetNextButton());
    EXPECT_THAT(launched.Take(), ElementsAre("0"));
    EXPECT_FLOAT_EQ(Value("Osc1_P0"), 0.0f) << "the closing set";
    FinishAction();
    EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id("Osc1_P0")) + " 0.000000"));
    EXPECT_EQ(GestureFault(mHandler.mCalls), "") << "the host records the set as the user's edit";
    EXPECT_FALSE(Overlay().isVisible());
    EXPECT_EQ(Tour().GetCurrentStep(), nullptr);

    // The next start shows the saved label again; the tour's own values count as changes.
    EXPECT_TRUE(Presets().IsCurrentPresetModified());
    Presets().SetCurrentPresetModified(false);
    LoadTuto(0);
    EXPECT_EQ(Overlay().GetNextButton().GetText(), "Next");
    EXPECT_EQ(Steps(), "1/3");
}

TEST_F(TutorialActionTest, RestartAndAnotherTourBeginAtTheFirstScreen)
{
    ASSERT_TRUE(BuildTours({"own/missing.xml", "tutorials/three_screens.xml"})) << BuildError();
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    SignalRecorder<void(const std::string&, int)> presets(Tour(), "LoadPreset");
    ShowWindow();
    LoadTuto(1);
    SetFromHost("Osc1_P1", 0.7f);
    ClickOn(Overlay().GetNextButton());
    ASSERT_EQ(Title(), "Zones");
    ClickOn(Component("tuto_TextBox_Restart"));
    EXPECT_EQ(Title(), "Knob");
    EXPECT_EQ(Steps(), "1/3");

    // A tour whose file cannot be read has no steps: the overlay keeps the texts it had.
    Presets().SetCurrentPresetModified(false);
    launched.Take();
    presets.Take();
    LoadTuto(0);
    EXPECT_THAT(launched.Take(), ElementsAre("1"));
    EXPECT_THAT(presets.Take(), ElementsAre(",0"));
    EXPECT_TRUE(Overlay().isVisible());
    EXPECT_EQ(Title(), "Knob");
    ClickOn(Component("tuto_TextBox_Close"));
    EXPECT_THAT(launched.Take(), ElementsAre("0"));
    EXPECT_FALSE(Overlay().isVisible());
}

TEST_F(TutorialActionTest, OnlyAStepInsideTheScrolledPageLimitsTheDarkeningToIt)
{
    std::string panel = ReadFixture("tutorial_components.xml");
    panel.replace(panel.find("<tuto_focus_component title=\"tuto\""), 34,
                  "<tuto_focus_component title=\"tuto\" viewport=\"v\"");
    const std::string page = R"(<smartcomponent title="Toolbar_BG" x="0" y="0" w="400" h="20">)"
                             R"(<button title="tb" x="300" y="0" w="40" h="20"/></smartcomponent>)"
                             R"(<zoomablecomponent title="v" x="0" y="20" w="400" h="280" attached_comp="page">)"
                             R"(<smartcomponent title="page" x="0" y="0" w="400" h="600" check-bounds="0">)"
                             R"(<button title="inside" x="20" y="20" w="40" h="20"/></smartcomponent>)"
                             R"(</zoomablecomponent>)";
    std::filesystem::create_directories(mResources / "own");
    std::ofstream(mResources / "own/tour.xml")
        << R"(<rootnode><screen title="Page" text="x" cond="next" focus="inside"/>)"
           R"(<screen title="Toolbar" text="x" cond="next" focus="tb"/>)"
           R"(<screen title="Both" text="x" cond="next" listeners="inside;tb"/></rootnode>)";
    ASSERT_TRUE(BuildTours({"own/tour.xml"}, "", page + panel)) << BuildError();
    LoadTuto(0);
    EXPECT_EQ(Overlay().GetGeometry().GetViewportArea(), juce::Rectangle<int>(0, 20, 400, 280));
    EXPECT_THAT(Overlay().GetGeometry().GetHoles(), ElementsAre(juce::Rectangle<int>(20, 40, 40, 20)));
    // Scrolling the page moves the hole with it.
    juce::Viewport& scrolled = dynamic_cast<JuceBrevoniLib::ZoomableComponent&>(Component("v")).GetViewport();
    scrolled.setViewPosition(0, 10);
    EXPECT_THAT(Overlay().GetGeometry().GetHoles(), ElementsAre(juce::Rectangle<int>(20, 30, 40, 20)));
    // Scrolled half out of the page, the hole shows only the half still in it.
    scrolled.setViewPosition(0, 30);
    const juce::Image shot = Overlay().GetCreateSnapshot();
    EXPECT_EQ(shot.getPixelAt(40, 25).getAlpha(), 0);
    EXPECT_EQ(shot.getPixelAt(40, 15).getAlpha(), 125);
    EXPECT_EQ(shot.getPixelAt(40, 5).getAlpha(), 125);

    Tour().PressNext();
    ASSERT_EQ(Title(), "Toolbar");
    EXPECT_TRUE(Overlay().GetGeometry().GetViewportArea().isEmpty());
    Tour().PressNext();
    ASSERT_EQ(Title(), "Both");
    EXPECT_TRUE(Overlay().GetGeometry().GetViewportArea().isEmpty()) << "one zone lies in the toolbar";
}

TEST_F(TutorialActionTest, AOneScreenTourKeepsItsNextLabelAndEndsOnNext)
{
    ASSERT_TRUE(BuildTour(R"(<screen title="Only" text="x" cond="next"/>)")) << BuildError();
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    LoadTuto(0);
    EXPECT_EQ(Steps(), "1/1");
    EXPECT_EQ(Overlay().GetNextButton().GetText(), "Next");
    Tour().PressNext();
    EXPECT_THAT(launched.Get(), ElementsAre("1", "0"));
    EXPECT_FALSE(Overlay().isVisible());
}

TEST_F(TutorialActionTest, ASignalStepMovesOnAfterItsWaitingTime)
{
    const std::vector<std::pair<std::string, int>> cases = {{"", TutorialAction::kSignalDelay}, {"waiting-time=\"300\"", 300}};
    for (const auto& [attribute, wait] : cases)
    {
        ASSERT_TRUE(BuildTour(R"(<screen title="Wait" text="x" cond="signal" src="probe" signal="Changed" )"
                              + attribute + "/><screen title=\"After\" text=\"y\"/>"))
            << BuildError();
        LoadTuto(0);
        Probe("probe").mChanged();
        EXPECT_EQ(Tour().GetPendingWait(), wait) << attribute;
        EXPECT_EQ(Title(), "Wait");
        Tour().timerCallback();
        EXPECT_EQ(Title(), "After") << attribute;
        // The signal of a step left moves nothing on.
        Probe("probe").mChanged();
        EXPECT_EQ(Tour().GetPendingWait(), 0) << attribute;
    }
}

TEST_F(TutorialActionTest, ClicksAndDragsOnListenedComponentsEndTheirSteps)
{
    ASSERT_TRUE(BuildTour(R"(<screen title="Click" text="x" cond="mouseClick" focus="a" force-to-next="1"/>)"
                          R"(<screen title="Drag" text="x" cond="mouseDragged" param="Osc1_P1" focus="k"/>)"
                          R"(<screen title="Still" text="x" cond="mouseDragged" focus="k"/>)"
                          R"(<screen title="End" text="x"/>)"))
        << BuildError();
    ShowWindow();
    LoadTuto(0);
    ClickOn(Component("b"));
    EXPECT_EQ(Title(), "Click") << "b lies under the darkened overlay";
    ClickOn(Component("a"));
    ASSERT_EQ(Title(), "Drag");

    const float before = Value("Osc1_P1");
    // A drag is judged by the changes made once it is under way.
    MouseDown(40.0f, 40.0f, Button::Left);
    MouseDrag(40.0f, 35.0f, Button::Left);
    MouseDrag(40.0f, 25.0f, Button::Left);
    MouseUp(40.0f, 25.0f);
    EXPECT_NE(Value("Osc1_P1"), before);
    ASSERT_TRUE(NextShown());

    // Without a parameter, a drag that changed one of the tour's parameters is no end.
    Tour().PressNext();
    ASSERT_EQ(Title(), "Still");
    const float dragged = Value("Osc1_P1");
    MouseDown(40.0f, 40.0f, Button::Left);
    MouseDrag(40.0f, 45.0f, Button::Left);
    MouseDrag(40.0f, 55.0f, Button::Left);
    MouseUp(40.0f, 55.0f);
    EXPECT_NE(Value("Osc1_P1"), dragged);
    EXPECT_FALSE(NextShown());
}

TEST_F(TutorialActionTest, FaultsOfAStepAreLoggedWithoutLeavingTheCallback)
{
    const std::string next = R"(<screen title="First" text="x" cond="next" waiting-time="200"/>)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<set><signal dest="nobody" slot="Void"/></set>)", "'nobody' not found in components and actions."},
        {R"(<set><signal dest="probe" slot="Nothing"/></set>)", "this slot is not registered: Nothing"},
        {R"(<set><signal dest="probe" slot="IntInt" value="3"/></set>)", "has no part 2"},
        {R"(<set><signal dest="probe" slot="IntInt" value="x|1"/></set>)", "part 1 is not a number"},
        {R"(<set><signal dest="probe" slot="Int" value="99999999999"/></set>)", "part 1 is out of range"},
        {R"(<screen title="Wait" text="x" cond="signal" src="nobody" signal="s"/>)",
         "'nobody' not found in components and actions."},
    };
    for (const auto& [content, message] : cases)
    {
        // Met by the slot call that starts the tour, then by the timer tick of a Next.
        ASSERT_TRUE(BuildTour(content + "<screen title=\"t\" text=\"x\"/>")) << BuildError();
        LoadTuto(0);
        EXPECT_TRUE(Logged("gui", message)) << content;
        EXPECT_TRUE(Overlay().isVisible()) << "Close stays at hand";
        Tour().StopTuto();

        ASSERT_TRUE(BuildTour(next + content + "<screen title=\"t\" text=\"x\"/>")) << BuildError();
        mLog.Clear();
        LoadTuto(0);
        Tour().PressNext();
        ASSERT_EQ(Tour().GetPendingWait(), 200);
        Tour().timerCallback();
        EXPECT_TRUE(Logged("gui", message)) << content;
    }

    // An index outside the list starts nothing.
    SignalRecorder<void(int)> launched(Tour(), "TutoLaunched");
    Tour().StopTuto();
    launched.Take();
    LoadTuto(3);
    EXPECT_TRUE(Logged("gui", "tour: no tutorial 3"));
    EXPECT_THAT(launched.Get(), IsEmpty());
}

TEST_F(TutorialActionTest, FaultsOfTheDescriptionEndTheBuild)
{
    const std::string panel = ReadFixture("tutorial_components.xml");
    const auto without = [&panel](const std::string& inTitle)
    {
        std::string text = panel;
        const std::size_t start = text.find("<message-popup title=\"" + inTitle + "\"");
        text.erase(start, text.find("</message-popup>", start) + 16 - start);
        return text;
    };
    const std::size_t overlay = panel.find("<tuto_focus_component");
    const std::string withoutOverlay
        = panel.substr(0, overlay) + panel.substr(panel.find("</tuto_focus_component>") + 23);
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {without("MessagePopup"), "", "Mandatory component MessagePopup not found"},
        {withoutOverlay, "", "Mandatory component tuto not found"},
    };
    for (const auto& [components, attributes, message] : cases)
    {
        EXPECT_FALSE(BuildTours({"tutorials/three_screens.xml"}, attributes, components)) << message;
        EXPECT_THAT(BuildError(), HasSubstr(message));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
