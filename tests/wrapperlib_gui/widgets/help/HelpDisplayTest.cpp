// The panel's help: the message manager's status line and value tag, the speech
// bubble, the managers that watch the bound and the described components, the
// variant that asks the processor for its texts, and the parameter value label, all
// built by the edit controller's builder over real parameters.
#include "EditCallRecorder.h"
#include "EditorTestSupport.h"
#include "editcontroller/PanelControllerTestSupport.h"

#include "GUI/VozedGuiParamController.h"
#include "GUI/VozedUIBuilder.h"
#include "Params/InstrumentParamDescArray.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/lists/Combobox.h"
#include "widgets/help/MessageManager.h"
#include "widgets/help/MessageManagerControlled.h"
#include "widgets/text/ParamTextDisplay.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/sliders/Slider.h"
#include "widgets/help/TextTooltipManager.h"
#include "widgets/help/Tooltip.h"

#include "windowing/NativeWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::MessageManager;
using JuceBrevoniLib::MessageManagerControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

constexpr const char* kManager = "Message Manager";

class HelpDisplayTest : public PanelControllerTest
{
protected:
    HelpDisplayTest() : mPanel(MakeHelpController())
    {
        mPanel.setComponentHandler(&mEdits);
        mView.setBounds(0, 0, 400, 300);
    }

    ~HelpDisplayTest() override
    {
        mBuilder.reset();
        mPanel.setComponentHandler(&mHandler);
        DestroyInterfaceSingletons();
    }

    static Description HelpInstrument()
    {
        Description description;
        description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" text_desc=\"Cutoff frequency\"/>"
                           "<param name=\"Mode\"><item text=\"A\"/><item text=\"B\"/></param>"
                           "<param name=\"Width\" defaultvalnorm=\"0.5\"/>";
        description.mInternal = "<param name=\"TOOLTIP_TEXT\" datasize=\"256\" notsetmodified=\"1\"/>"
                                "<param name=\"TOOLTIP_UPDATE\" defaultvalnorm=\"0\" notsetmodified=\"1\" "
                                "ignoreonload=\"1\"/>";
        return description;
    }

    PanelController& MakeHelpController()
    {
        Write("wrapperlib_gui_tests.xml", HelpInstrument().Text());
        Write("wrapperlib_gui_tests_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(HelpInstrument());
    }

    // Builds the shared components and the components given as text; false with the
    // builder's error.
    bool Build(const std::string& inShared, const std::string& inComponents)
    {
        mBuilder.reset();
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
        const std::filesystem::path path = mRoot / "help_gui.xml";
        std::ofstream(path) << "<rootnode><sharedcomponents>" << inShared
                            << "</sharedcomponents><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                            << "</components></rootnode>";
        mBuilder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                    mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    std::string BuildError(const std::string& inShared, const std::string& inComponents)
    {
        EXPECT_FALSE(Build(inShared, inComponents));
        return mBuilder->GetLastError();
    }

    // A message manager over the status line's rectangle (10, 270, 200, 20), and a
    // knob on Cutoff at (100, 100), then the other components given.
    void BuildWithKnob(const std::string& inManagerAttributes, const std::string& inKnobAttributes = "",
                       const std::string& inOthers = "")
    {
        ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\" " + inManagerAttributes + "/>",
                          "<knob title=\"Knob\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" param=\"Cutoff\" "
                              + inKnobAttributes + "/>" + inOthers))
            << mBuilder->GetLastError();
        ShowOnScreen();
    }

    // Help and value tags show only over a panel on screen, as a player sees it.
    void ShowOnScreen()
    {
        if (mView.getWidth() == 0)
            mView.setSize(400, 300);
        mView.addToDesktop(0);
        mView.setVisible(true);
        ASSERT_TRUE(PumpUntil([this] {
            return mView.getPeer() != nullptr && Platform::IsNativeWindowViewable(mView.getPeer()->getNativeHandle());
        }));
    }

    template <typename Type>
    Type& Get(const std::string& inTitle)
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        if (component == nullptr)
            throw std::runtime_error("no " + inTitle);
        return *component;
    }

    MessageManager& Manager() { return Get<MessageManager>(kManager); }
    JuceBrevoniLib::ParamTooltipManager& ParamHelp() { return *mBuilder->GetContext().mParamTooltipManager; }
    JuceBrevoniLib::TextTooltipManager& TextHelp() { return *mBuilder->GetContext().mTextTooltipManager; }
    std::string Line() { return Manager().GetNotification().GetText(); }

    static juce::MouseEvent Event(juce::Component& inComponent)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, 0.0f, 0.0f, &inComponent, &inComponent, now,
                                {1.0f, 1.0f}, now, 1, false);
    }
    static void Enter(SmartComponent& inComponent) { inComponent.mouseEnter(Event(inComponent)); }
    static void Exit(SmartComponent& inComponent) { inComponent.mouseExit(Event(inComponent)); }

    // Runs the message loop until the condition holds, for at most inMs.
    static bool PumpUntil(const std::function<bool()>& inCondition, int inMs = 2000)
    {
        const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(inMs);
        while (!inCondition() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return inCondition();
    }

    void SetFromHost(const std::string& inName, float inValue)
    {
        mPanel.SetParamFromX(kSourceHost, Id(inName), ParamValue(inValue));
    }

    // The processor's answer, as the output data of the processor arrives.
    void Answer(const std::string& inBytes)
    {
        std::string block(256, '\0');
        block.replace(0, std::min<std::size_t>(inBytes.size(), 256), inBytes.substr(0, 256));
        ParamValue value;
        value.SetData(block.data(), block.size());
        mPanel.SetParamFromX(kSourceInternal, Id("TOOLTIP_TEXT"), value);
    }

    PanelController& mPanel;
    const juce::MessageManagerLock mLock;
    EditCallRecorder mEdits;
    JuceBrevoniLib::DeclarativeUI::SmartComponent mView{"View Component"};
    std::unique_ptr<VozedUIBuilder> mBuilder;
};

TEST_F(HelpDisplayTest, StatusLineNamesTheHoveredKnobByMode)
{
    struct Case
    {
        std::string mManager;
        std::function<std::string(const std::string&)> mExpected;
    };
    const std::vector<Case> cases{
        {"show-description=\"0\"", [](const std::string&) { return std::string("Cutoff"); }},
        {"show-description=\"0\" popup-active=\"0\"", [](const std::string& inValue) { return "Cutoff: " + inValue; }},
        {"show-description=\"2\" popup-active=\"0\"",
         [](const std::string& inValue) { return "Cutoff: " + inValue + " [Cutoff frequency]"; }},
        {"show-description=\"1\"", [](const std::string&) { return std::string("Cutoff: Cutoff frequency"); }},
    };
    for (const Case& test : cases)
    {
        BuildWithKnob(test.mManager, "param-tooltip-popup=\"1\"");
        auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
        Enter(knob);
        EXPECT_EQ(Line(), test.mExpected(knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId)))
            << test.mManager;
        EXPECT_TRUE(Manager().GetNotification().isVisible());
        Exit(knob);
        EXPECT_FALSE(Manager().GetNotification().isVisible());
    }
    // While a sweep holds the help open, leaving the knob keeps it.
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    knob.SetTooltipRelease(false);
    Enter(knob);
    Exit(knob);
    EXPECT_TRUE(Manager().GetNotification().isVisible());
    knob.SetTooltipRelease(true);
    Exit(knob);
    EXPECT_FALSE(Manager().GetNotification().isVisible());
}

TEST_F(HelpDisplayTest, ValueTagShowsBesideTheKnobAfterItsDelay)
{
    BuildWithKnob("", "param-tooltip-popup=\"1\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Manager().GetPopup();
    Enter(knob);
    EXPECT_EQ(Line(), "Cutoff");
    EXPECT_TRUE(popup.IsShowDelayRunning());
    EXPECT_FALSE(popup.isOnDesktop());
    ASSERT_TRUE(PumpUntil([&] { return popup.isOnDesktop() && popup.isVisible(); }));
    EXPECT_EQ(popup.GetText(), knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId));
    const juce::Rectangle<int> target = knob.getScreenBounds();
    EXPECT_FALSE(popup.IsFlipped());
    EXPECT_EQ(popup.getScreenBounds().getX(), target.getRight() + 5);
    EXPECT_NEAR(popup.getScreenBounds().getCentreY(), target.getCentreY(), 1);
    Exit(knob);
    EXPECT_FALSE(popup.isOnDesktop());
}

TEST_F(HelpDisplayTest, DragShowsTheTagAtOnceAndItFollowsTheValue)
{
    BuildWithKnob("", "param-tooltip-popup=\"1\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Manager().GetPopup();
    Enter(knob);
    ParamHelp().OnComponentMouseDrag(&knob, Event(knob));
    EXPECT_FALSE(popup.IsShowDelayRunning());
    ParamHelp().timerCallback();
    ASSERT_TRUE(popup.isOnDesktop());
    const std::string before = popup.GetText();
    // The tag is current: nothing is refreshed until the value moves.
    EXPECT_FALSE(ParamHelp().isTimerRunning());
    SetFromHost("Cutoff", 0.9f);
    EXPECT_EQ(popup.GetText(), before);
    EXPECT_TRUE(ParamHelp().isTimerRunning());
    EXPECT_EQ(ParamHelp().getTimerInterval(), JuceBrevoniLib::ParamTooltipManager::kRefreshMs);
    ParamHelp().timerCallback();
    EXPECT_NE(popup.GetText(), before);
    EXPECT_EQ(popup.GetText(), knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId));
    EXPECT_FALSE(ParamHelp().isTimerRunning());
}

// A hovered control at rest costs no timer; a value arriving from the host, from
// another control of the same parameter or a move of the pointer brings the line up
// to date within one refresh, and the help of a control no longer hovered stays put.
TEST_F(HelpDisplayTest, HelpAtRestRunsNoTimerAndFollowsWhatChangesItsText)
{
    BuildWithKnob("show-description=\"0\" popup-active=\"0\"", "",
                  "<knob title=\"Twin\" x=\"200\" y=\"100\" w=\"50\" h=\"50\" param=\"Cutoff\"/>"
                  "<knob title=\"Other\" x=\"300\" y=\"100\" w=\"50\" h=\"50\" param=\"Width\"/>");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    const auto expected = [&knob] { return "Cutoff: " + knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId); };
    Enter(knob);
    EXPECT_EQ(Line(), expected());
    EXPECT_FALSE(ParamHelp().isTimerRunning());
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"host", [this] { SetFromHost("Cutoff", 0.9f); }},
        {"twin control", [this] { Get<JuceBrevoniLib::Slider>("Twin").SetNormalizedValue(
                                      JuceBrevoniLib::DeclarativeUI::kNoParamId, 0.1f, true); }},
    };
    for (const auto& [source, change] : changes)
    {
        const std::string before = Line();
        change();
        EXPECT_EQ(Line(), before) << source;
        EXPECT_TRUE(PumpUntil([&] { return Line() == expected() && !ParamHelp().isTimerRunning(); })) << source;
        EXPECT_NE(Line(), before) << source;
    }
    // A value of another parameter leaves the line and the timer alone.
    SetFromHost("Width", 0.9f);
    EXPECT_FALSE(ParamHelp().isTimerRunning());
    // A change of the display mode shows at the pointer's next move.
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry mode;
    ASSERT_TRUE(Manager().GetSlot("ShowDescription", mode));
    boost::any_cast<std::function<void(int)>>(mode.mValue)(1);
    ParamHelp().OnComponentMouseMove(&knob, Event(knob));
    EXPECT_TRUE(PumpUntil([this] { return Line() == "Cutoff: Cutoff frequency"; }));
    Exit(knob);
    SetFromHost("Cutoff", 0.2f);
    EXPECT_FALSE(ParamHelp().isTimerRunning());
    EXPECT_FALSE(Manager().GetNotification().isVisible());
}

TEST_F(HelpDisplayTest, TagAtTheScreensRightEdgeTurnsLeftWithItsArrowOnTheRight)
{
    BuildWithKnob("popup-bg-color=\"0xFF00FF00\"", "param-tooltip-popup=\"1\"");
    const juce::Rectangle<int> screen
        = juce::Desktop::getInstance().getDisplays().getDisplayForPoint({0, 0})->userArea;
    mView.setTopLeftPosition(screen.getRight() - 160, 0);
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Manager().GetPopup();
    Enter(knob);
    ParamHelp().OnComponentMouseDrag(&knob, Event(knob));
    ParamHelp().timerCallback();
    ASSERT_TRUE(popup.isOnDesktop());
    EXPECT_TRUE(popup.IsFlipped());
    EXPECT_EQ(popup.getScreenBounds().getRight(), knob.getScreenBounds().getX() - 5);
    const juce::Image picture = popup.createComponentSnapshot(popup.getLocalBounds(), true, 1.0f);
    // The arrow's middle column is painted at the arrow's height only; the body
    // fills the left side. Where no compositor blends the tag's window, the strip
    // beside the arrow takes the bubble's colour rather than showing black.
    const int middle = popup.getHeight() / 2;
    const int arrow = popup.getWidth() - popup.getHeight() / 6;
    EXPECT_EQ(picture.getPixelAt(arrow, middle).getARGB(), 0xFF00FF00u);
    if (juce::Desktop::canUseSemiTransparentWindows())
        EXPECT_EQ(picture.getPixelAt(arrow, 1).getAlpha(), 0);
    else
        EXPECT_EQ(picture.getPixelAt(arrow, 1).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(picture.getPixelAt(popup.getHeight() / 2, 1).getARGB(), 0xFF00FF00u);
}

TEST_F(HelpDisplayTest, PopupPositionIsAnOffsetScaledByTheView)
{
    ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\"/>",
                      "<knob title=\"Knob\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" param=\"Cutoff\" "
                      "param-tooltip-popup=\"1\" popup-position=\"10,-20\"/>"))
        << mBuilder->GetLastError();
    JuceBrevoniLib::DeclarativeUI::ViewCompImageCache cache;
    cache.SetScale(1.5);
    Manager().GetPopup().SetViewImageCache(&cache);
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(knob);
    ParamHelp().OnComponentMouseDrag(&knob, Event(knob));
    ParamHelp().timerCallback();
    const juce::Rectangle<int> target = knob.getScreenBounds();
    EXPECT_EQ(Manager().GetPopup().getScreenBounds().getPosition(), target.getPosition().translated(15, -30));
    Exit(knob);
    Manager().GetPopup().SetViewImageCache(nullptr);
}

TEST_F(HelpDisplayTest, StatusLineScalesWithTheParentsWidth)
{
    BuildWithKnob("");
    MessageManager& manager = Manager();
    manager.ShowNotification("first");
    const float height = manager.GetNotificationFont().getHeight();
    const juce::Rectangle<int> bounds = manager.GetNotification().getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<int>(10, 270, 200, 20));
    mView.setSize(800, 300);
    EXPECT_EQ(manager.GetNotificationFont().getHeight(), height);
    manager.ShowNotification("second");
    EXPECT_FLOAT_EQ(manager.GetNotificationFont().getHeight(), 2.0f * height);
    EXPECT_EQ(manager.GetNotification().getBounds(), juce::Rectangle<int>(20, 540, 400, 40));
}

TEST_F(HelpDisplayTest, SlotsOfTheManager)
{
    BuildWithKnob("show-description=\"0\" popup-active=\"0\"");
    MessageManager& manager = Manager();
    const auto slot = [&manager]<typename Signature>(const std::string& inName, Signature*) {
        JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(manager.GetSlot(inName, entry)) << inName;
        return boost::any_cast<std::function<Signature>>(entry.mValue);
    };
    using TextSlot = void(const std::string&);
    slot("show-msg-window", static_cast<TextSlot*>(nullptr))("ignored");
    EXPECT_EQ(Line(), "");
    slot("show-msg-notif", static_cast<TextSlot*>(nullptr))("Saved");
    EXPECT_EQ(Line(), "Saved");
    slot("ShowDescription", static_cast<void (*)(int)>(nullptr))(2);
    EXPECT_EQ(manager.GetShowDescription(), 2);
}

TEST_F(HelpDisplayTest, ClickOnAComboBoxHidesTheHelp)
{
    ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\" popup-active=\"0\"/>",
                      "<combobox title=\"Combo\" x=\"10\" y=\"10\" w=\"80\" h=\"20\" param=\"Mode\"/>"))
        << mBuilder->GetLastError();
    auto& combo = Get<JuceBrevoniLib::Combobox>("Combo");
    Enter(combo);
    EXPECT_EQ(Line(), "Mode: A");
    ParamHelp().onSmartComponentClicked(&combo, Event(combo));
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(Manager().GetNotification().isVisible());
    EXPECT_EQ(ParamHelp().GetHovered(), nullptr);
    EXPECT_FALSE(ParamHelp().isTimerRunning());
}

TEST_F(HelpDisplayTest, BoundWidgetsRegisterForParameterHelpUnlessTheyOptOut)
{
    ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\"/>",
                      "<knob title=\"Knob\" x=\"10\" y=\"10\" w=\"50\" h=\"50\" param=\"Cutoff\"/>"
                      "<knob title=\"Quiet\" x=\"70\" y=\"10\" w=\"50\" h=\"50\" param=\"Cutoff\" param-tooltip=\"0\"/>"
                      "<buttoncontrolled title=\"Button\" x=\"130\" y=\"10\" w=\"50\" h=\"20\" param=\"Mode\" "
                      "param-tooltip-popup=\"1\"/>"
                      "<combobox title=\"Combo\" x=\"190\" y=\"10\" w=\"80\" h=\"20\" param=\"Mode\"/>"
                      "<double_knob title=\"Double\" x=\"280\" y=\"10\" w=\"50\" h=\"50\" param=\"Cutoff\">"
                      "<multiple_params param=\"Cutoff\"/><multiple_params param=\"Width\"/></double_knob>"
                      "<paramtext title=\"Label\" x=\"10\" y=\"100\" w=\"80\" h=\"20\" param=\"Cutoff\"/>"
                      "<circularbutton title=\"Circular\" x=\"100\" y=\"100\" w=\"20\" h=\"20\" param=\"Mode\"/>"
                      "<knob title=\"Number\" x=\"130\" y=\"100\" w=\"50\" h=\"20\" param=\"Cutoff\" "
                      "style=\"kDraggableText\"/>"
                      "<fader title=\"Untagged\" x=\"190\" y=\"100\" w=\"20\" h=\"80\" param=\"Cutoff\" "
                      "style=\"kVerticalBar\" param-tooltip-popup=\"0\"/>"))
        << mBuilder->GetLastError();
    for (const std::string title : {"Knob", "Button", "Combo", "Double", "Circular", "Number", "Untagged"})
        EXPECT_TRUE(ParamHelp().IsRegistered(mBuilder->GetComponent(title))) << title;
    for (const std::string title : {"Quiet", "Label"})
        EXPECT_FALSE(ParamHelp().IsRegistered(mBuilder->GetComponent(title))) << title;
    EXPECT_TRUE(Get<JuceBrevoniLib::ButtonControlled>("Button").GetTooltipPopup());
    // Every slider look but the draggable number tags its value unless told not to.
    EXPECT_TRUE(Get<JuceBrevoniLib::Slider>("Knob").GetTooltipPopup());
    EXPECT_FALSE(Get<JuceBrevoniLib::Slider>("Number").GetTooltipPopup());
    EXPECT_FALSE(Get<JuceBrevoniLib::Slider>("Untagged").GetTooltipPopup());
}

TEST_F(HelpDisplayTest, HoveringACircularButtonOrAKnobWithoutTagAttributesShowsItsHelpLineAndValueTag)
{
    BuildWithKnob("popup-bg-color=\"0xFF00FF00\"", "",
                  "<circularbutton title=\"Circular\" x=\"200\" y=\"100\" w=\"30\" h=\"30\" param=\"Mode\" "
                  "param-tooltip-popup=\"1\"/>");
    const std::pair<const char*, const char*> widgets[] = {{"Knob", "Cutoff"}, {"Circular", "Mode"}};
    for (const auto& [title, name] : widgets)
    {
        SCOPED_TRACE(title);
        auto& widget = Get<SmartComponent>(title);
        SmartComponent& line = Manager().GetNotification();
        JuceBrevoniLib::TooltipComponent& popup = Manager().GetPopup();
        Enter(widget);
        EXPECT_EQ(Line(), name);
        ASSERT_TRUE(line.isShowing());
        // The status line shows lettering: some of its pixels are painted.
        const juce::Image help = line.createComponentSnapshot(line.getLocalBounds(), true, 1.0f);
        int painted = 0;
        for (int y = 0; y < help.getHeight(); ++y)
            for (int x = 0; x < help.getWidth(); ++x)
                painted += help.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_GT(painted, 10);
        ASSERT_TRUE(PumpUntil([&] { return popup.isOnDesktop() && popup.isVisible(); }));
        EXPECT_EQ(popup.getScreenBounds().getX(), widget.getScreenBounds().getRight() + 5);
        const juce::Image tag = popup.createComponentSnapshot(popup.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(tag.getPixelAt(popup.getHeight() / 2, 1).getARGB(), 0xFF00FF00u);
        Exit(widget);
        EXPECT_FALSE(popup.isOnDesktop());
    }
}

TEST_F(HelpDisplayTest, TextHelpGoesToTheStatusLineForDescribedComponentsOnly)
{
    ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\"/>",
                      "<button title=\"Save\" x=\"10\" y=\"10\" w=\"50\" h=\"20\" tooltip=\"Saves the preset\"/>"
                      "<button title=\"Plain\" x=\"70\" y=\"10\" w=\"50\" h=\"20\" tooltip=\"\"/>"))
        << mBuilder->GetLastError();
    EXPECT_FALSE(TextHelp().IsRegistered(mBuilder->GetComponent("Plain")));
    auto& save = *mBuilder->GetComponent("Save");
    Enter(save);
    EXPECT_EQ(Line(), "Saves the preset");
    Exit(save);
    EXPECT_EQ(Line(), "");
}

TEST_F(HelpDisplayTest, BubbleShowsOnEnterAndFadesSoonAfterExit)
{
    ASSERT_TRUE(Build("<text_tooltip/>",
                      "<button title=\"Save\" x=\"10\" y=\"10\" w=\"50\" h=\"20\" tooltip=\"Saves the preset\"/>"
                      "<button title=\"Plain\" x=\"70\" y=\"10\" w=\"50\" h=\"20\"/>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(mBuilder->GetContext().mParamTooltipManager, nullptr);
    EXPECT_FALSE(TextHelp().IsRegistered(mBuilder->GetComponent("Plain")));
    auto& save = *mBuilder->GetComponent("Save");
    mView.addToDesktop(0);
    mView.setVisible(true);
    Enter(save);
    auto* bubble = dynamic_cast<JuceBrevoniLib::Tooltip*>(juce::Desktop::getInstance().getComponent(
        juce::Desktop::getInstance().getNumComponents() - 1));
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isShowing());
    Exit(save);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(bubble->IsExpiring());
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(PumpUntil([&] { return !bubble->isVisible(); }));
    EXPECT_GE(juce::Time::getMillisecondCounter() - start, static_cast<juce::uint32>(JuceBrevoniLib::Tooltip::kHideDelayMs));
    // The fading copy is a window of its own, which must go before the display does.
    EXPECT_TRUE(PumpUntil([] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    mView.removeFromDesktop();
}

TEST_F(HelpDisplayTest, HoveredComponentOutsideTheMapIsLoggedAndShowsNothing)
{
    BuildWithKnob("popup-active=\"0\"");
    SmartComponent stranger("Stranger");
    mView.addAndMakeVisible(stranger);
    ParamHelp().OnComponentDoubleClick(&stranger, Event(stranger));
    EXPECT_TRUE(mLog.Contains("Component Stranger not found in map, should never happened"));
    EXPECT_EQ(Line(), "");
    ParamHelp().Hide();
}

TEST_F(HelpDisplayTest, RequestsBeforeTheParentIsKnownAreIgnored)
{
    MessageManager loose("Loose");
    loose.ShowNotification("early");
    loose.SetPopupWanted(true);
    loose.ShowPopup({{1, "Cutoff", "440 Hz"}});
    EXPECT_EQ(loose.GetNotification().GetText(), "");
    EXPECT_FALSE(loose.GetPopup().isOnDesktop());

    juce::Component plain;
    plain.addChildComponent(loose);
    try
    {
        loose.UpdateAfterChildrenLoading();
        ADD_FAILURE() << "a manager without a smart parent loaded";
    }
    catch (const std::exception& inError)
    {
        EXPECT_THAT(inError.what(),
                    HasSubstr("The parent component of toplevel Loose should be a smartcomponent"));
    }
    plain.removeChildComponent(&loose);
}

TEST_F(HelpDisplayTest, DescriptionErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<text_tooltip/><messagemanager x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>",
         "Can't have both \"text_tooltip\" and \"messagemanager\"."},
        {"<messagemanager x=\"0\" y=\"0\" w=\"10\" h=\"10\" parent=\"Nowhere\"/>",
         "Widget (Nowhere) not found on node messagemanager"},
        {"<messagemanager multiple_params=\"1\" param=\"TOOLTIP_UPDATE\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>",
         "needs a request and an answer parameter"},
    };
    for (const auto& [shared, message] : cases)
        EXPECT_THAT(BuildError(shared, ""), HasSubstr(message)) << shared;
    EXPECT_FALSE(Build("", "<paramtext title=\"Label\" x=\"0\" y=\"0\" w=\"80\" h=\"20\"/>"));
}

TEST_F(HelpDisplayTest, ValueLabelFollowsTheParameterFromAnySource)
{
    ASSERT_TRUE(Build("", "<paramtext title=\"Label\" x=\"10\" y=\"10\" w=\"80\" h=\"20\" param=\"Mode\"/>"))
        << mBuilder->GetLastError();
    auto& label = Get<JuceBrevoniLib::ParamTextDisplay>("Label");
    EXPECT_EQ(label.GetText(), "A");
    SetFromHost("Mode", 1.0f);
    EXPECT_EQ(label.GetText(), "B");
}

class ProcessorHelpTest : public HelpDisplayTest
{
protected:
    // The knob's parameter is the engine's parameter 12; a list of Mode's items beside
    // it names its values itself.
    void BuildControlled(const std::string& inAttributes, const std::string& inKnobAttributes = "")
    {
        InstrumentParamDescArray::GetInstance()->GetAt(0).SetDescriptorPlugInsBinding(Id("Cutoff"), 12);
        InstrumentParamDescArray::GetInstance()->GetAt(0).SetDescriptorPlugInsBinding(Id("Mode"), 13);
        ASSERT_TRUE(Build("<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\" multiple_params=\"1\" "
                              + inAttributes
                              + "><multiple_params param=\"TOOLTIP_UPDATE\"/><multiple_params param=\"TOOLTIP_TEXT\"/>"
                                "</messagemanager>",
                          "<knob title=\"Knob\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" param=\"Cutoff\" "
                              + inKnobAttributes + "/>"
                          "<knob title=\"List\" x=\"200\" y=\"100\" w=\"50\" h=\"50\" param=\"Mode\"/>"))
            << mBuilder->GetLastError();
    }
    MessageManagerControlled& Controlled() { return Get<MessageManagerControlled>(kManager); }

    // What the host reads of Cutoff at that value.
    std::string HostText(float inValue)
    {
        Steinberg::Vst::String128 text{};
        mPanel.getParamStringByValue(Id("Cutoff"), inValue, text);
        std::string ascii;
        for (std::size_t i = 0; text[i] != 0; ++i)
            ascii += static_cast<char>(text[i]);
        return ascii;
    }
};

TEST_F(ProcessorHelpTest, ANumberReadsWithFourSignificantDigitsAndAnyOtherTextAsItCame)
{
    BuildControlled("popup-active=\"0\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(knob);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0.500000", "0.5"},    {"0.236220", "0.2362"},     {"12.345678", "12.35"},  {"-3.000000", "-3"},
        {"18000.4", "18000"},   {"0.000001", "0"},          {"440.00 Hz", "440.00 Hz"}, {"+3 semitone", "+3 semitone"},
        {"1e400", "1e400"},     {"0,5", "0,5"},
    };
    for (const auto& [answer, shown] : cases)
    {
        Answer(answer);
        EXPECT_EQ(Line(), "Cutoff: " + shown) << answer;
    }
}

// The answer is the engine's text of the value of the moment: the host reads it for
// that value once a second answer agrees while the value stays, and for that value
// alone. A list names its values itself, the processor unasked.
TEST_F(ProcessorHelpTest, ASettledAnswerIsWhatTheHostReadsForThatValueAndAListShowsItsItems)
{
    BuildControlled("popup-active=\"0\"");
    const std::string own = HostText(0.25f);
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(knob);
    Answer("1234.56 Hz");
    EXPECT_EQ(HostText(0.25f), own) << "one answer may be of the value before";
    Answer("1234.56 Hz");
    EXPECT_EQ(HostText(0.25f), "1234.56 Hz");
    EXPECT_EQ(knob.GetController(0)->GetValueText(), "1234.56 Hz");
    EXPECT_NE(HostText(0.5f), "1234.56 Hz");
    SetFromHost("Cutoff", 0.5f);
    Answer("1234.56 Hz");
    EXPECT_NE(HostText(0.5f), "1234.56 Hz") << "the first answer since the value moved";
    Exit(knob);

    auto& list = Get<JuceBrevoniLib::Slider>("List");
    Enter(list);
    EXPECT_FALSE(Controlled().IsAsking());
    EXPECT_EQ(Line(), "Mode: A");
    Answer("engine text");
    EXPECT_EQ(Line(), "Mode: A");
    Exit(list);
    EXPECT_EQ(Line(), "");
}

// The processor answers from the audio thread, and not at all while the host renders
// nothing: the tag shows at once what the panel knows of the value and follows it until
// the first answer with a text, then shows the last answer until the next.
TEST_F(ProcessorHelpTest, TheTagShowsTheOwnTextUntilTheFirstAnswerThenTheLastAnswer)
{
    BuildControlled("popup-active=\"1\"", "param-tooltip-popup=\"1\"");
    ShowOnScreen();
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Controlled().GetPopup();
    const auto own = [&knob] { return knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId); };
    const std::string first = own();
    ASSERT_FALSE(first.empty());
    Enter(knob);
    ASSERT_TRUE(PumpUntil([&] { return popup.isOnDesktop() && popup.isVisible(); }));
    EXPECT_EQ(popup.GetText(), first);
    SetFromHost("Cutoff", 0.9f);
    EXPECT_NE(own(), first);
    EXPECT_EQ(popup.GetText(), own());
    // No text kept by the engine for the parameter: the panel's own goes on.
    Answer("");
    SetFromHost("Cutoff", 0.7f);
    EXPECT_EQ(popup.GetText(), own());
    Answer("1234.56 Hz");
    EXPECT_EQ(popup.GetText(), "1234.56 Hz");
    SetFromHost("Cutoff", 0.2f);
    EXPECT_EQ(popup.GetText(), "1234.56 Hz");
    Answer("456.00 Hz");
    EXPECT_EQ(popup.GetText(), "456.00 Hz");
    Exit(knob);
    EXPECT_FALSE(popup.isOnDesktop());
}

// A text too long for the cell even in the tag's smallest letters widens the tag
// evenly past the cell: the tag draws it whole rather than "16050.0...". A shorter
// one keeps to the cell.
TEST_F(ProcessorHelpTest, ATextTooLongForTheCellWidensTheTagEvenlyAndIsDrawnWhole)
{
    BuildControlled("popup-active=\"1\"", "param-tooltip-popup=\"1\" popup-position=\"-8,-48\"");
    ShowOnScreen();
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Controlled().GetPopup();
    Enter(knob);
    ASSERT_TRUE(PumpUntil([&] { return popup.isOnDesktop() && popup.isVisible(); }));
    const juce::Rectangle<int> cell = knob.getScreenBounds().expanded(8, 0);
    for (const std::string text : {"440 Hz", "16050.00 Hz, a long way above the keyboard"})
    {
        Answer(text);
        EXPECT_EQ(popup.GetShownText().toStdString(), text);
        const juce::Rectangle<int> tag = popup.getScreenBounds();
        EXPECT_EQ(tag.getY(), knob.getScreenY() - 48);
        if (text.size() > 10)
            EXPECT_LE(std::abs(tag.getCentreX() - cell.getCentreX()), 1) << tag.toString() << " " << cell.toString();
        else
            EXPECT_TRUE(cell.getHorizontalRange().contains(tag.getHorizontalRange()))
                << tag.toString() << " " << cell.toString();
    }
    Exit(knob);
}

// A drag shows the tag at once, also before the processor's first answer.
TEST_F(ProcessorHelpTest, ADragShowsTheTagAtOnceWithoutAnAnswer)
{
    BuildControlled("popup-active=\"1\"", "param-tooltip-popup=\"1\"");
    ShowOnScreen();
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    JuceBrevoniLib::TooltipComponent& popup = Controlled().GetPopup();
    Enter(knob);
    ParamHelp().OnComponentMouseDrag(&knob, Event(knob));
    SetFromHost("Cutoff", 0.8f);
    EXPECT_TRUE(popup.isOnDesktop());
    EXPECT_EQ(popup.GetText(), knob.GetValueText(JuceBrevoniLib::DeclarativeUI::kNoParamId));
    Exit(knob);
}

TEST_F(ProcessorHelpTest, HoverWritesTheEngineIndexAndShowsTheAnswer)
{
    // The engine knows Cutoff as its parameter 12: the request carries 12, not a
    // position in 0..1.
    InstrumentParamDescArray::GetInstance()->GetAt(0).SetDescriptorPlugInsBinding(Id("Cutoff"), 12);
    BuildControlled("popup-active=\"0\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(knob);
    EXPECT_EQ(Controlled().GetCurrentText(), MessageManagerControlled::kWaitingText);
    EXPECT_EQ(Line(), "");
    Controlled().timerCallback();
    EXPECT_EQ(FloatOf(Id("TOOLTIP_UPDATE")), 12.0f);
    EXPECT_TRUE(mEdits.Take().empty());
    Answer("440 Hz");
    EXPECT_EQ(Line(), "Cutoff: 440 Hz");
    Exit(knob);
    EXPECT_EQ(Line(), "");
}

TEST_F(ProcessorHelpTest, AnswerIsReadWithinItsBlockAndCutAtACodePoint)
{
    BuildControlled("popup-active=\"0\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(knob);
    // 255 bytes, then the first byte of a two-byte sequence, and no zero anywhere.
    Answer(std::string(255, 'x') + "\xC3");
    EXPECT_EQ(Controlled().GetCurrentText(), std::string(255, 'x'));
}

TEST_F(ProcessorHelpTest, ContinuedAnswersAndTheWaitInDescriptionMode)
{
    BuildControlled("show-description=\"2\" popup-active=\"0\"");
    auto& knob = Get<JuceBrevoniLib::Slider>("Knob");
    // The line as an earlier message left it.
    Controlled().MessageManager::ShowNotification("before");
    Enter(knob);
    ParamHelp().OnComponentDoubleClick(&knob, Event(knob));
    EXPECT_EQ(Line(), "before");
    Answer("440 Hz");
    ParamHelp().timerCallback();
    EXPECT_EQ(Line(), "Cutoff: 440 Hz [Cutoff frequency]");
    ParamHelp().Hide();

    // Without descriptions, an answer ending with "@" waits for the text that follows.
    BuildControlled("show-description=\"0\" popup-active=\"0\"");
    auto& again = Get<JuceBrevoniLib::Slider>("Knob");
    Enter(again);
    Answer("part one@");
    EXPECT_EQ(Line(), "");
    ParamHelp().OnComponentDoubleClick(&again, Event(again));
    EXPECT_THAT(Line(), testing::StartsWith("part one, Cutoff"));
    ParamHelp().Hide();
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
