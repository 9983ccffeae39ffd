#include "BuilderTestSupport.h"
#include "ParameterStub.h"

#include "DeclarativeUI/smart/FakeComponent.h"
#include "widgets/sliders/FakeSlider.h"
#include "widgets/sliders/KnobMover.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponentMover.h"
#include "widgets/windows/AboutPanel.h"
#include "widgets/windows/ColorSelector.h"
#include "widgets/displays/CpuMeter.h"
#include "widgets/sliders/Slider.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

namespace
{
constexpr std::uint32_t kKnobParameter = 1;

// A parsed element that lives as long as the holder.
class Element
{
public:
    explicit Element(const std::string& inText) : mText(inText) { mDocument.parse<0>(mText.data()); }
    Brevoni::XMLNode& Get() { return *mDocument.first_node(); }

private:
    std::string mText;
    Brevoni::XMLDocument mDocument;
};

// Counts the calls of the slot "Count".
class Counter : public Slots
{
public:
    Counter() { RegisterSlot<void()>("Count", [this] { ++mCount; }); }
    int mCount = 0;
};

juce::MouseEvent MouseOn(SmartComponent& ioComponent, juce::ModifierKeys inModifiers, float inX = 1.0f,
                         float inDownX = 1.0f)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {inX, 1.0f}, inModifiers, 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &ioComponent, &ioComponent, now, {inDownX, 1.0f}, now, 1, false);
}

const juce::ModifierKeys kAlt = juce::ModifierKeys::altModifier;

// A container holding a knob over a stub parameter and a label, all named in a
// build context as the builder would have them.
class KnobMoverTest : public TestSupport::InterfaceTest
{
protected:
    KnobMoverTest()
    {
        mParameters.mParameters[kKnobParameter].mValue = 0.9f;
        SliderAttributes attributes;
        attributes.mImageStripFrames = 64;
        mKnob = std::make_unique<Slider>("knob", attributes, &mParameters, kKnobParameter);
        mKnob->setBounds(10, 10, 40, 40);
        mLabel.setBounds(60, 10, 40, 20);
        mBox.setSize(200, 100);
        mContext.mNamedComponents = {{"knob", mKnob.get()}, {"lbl", &mLabel}, {"box", &mBox}};
    }

    std::unique_ptr<KnobMover> Mover(const std::string& inType, int inSteps = 10)
    {
        Element element("<knob-mover time-ms=\"500\" nb-step=\"" + std::to_string(inSteps) + "\" type=\"" + inType
                        + "\"><knob title=\"knob\"/><smartcomponent title=\"lbl\"/></knob-mover>");
        const KnobMoverSettings settings = KnobMover::Create(element.Get());
        auto mover = std::make_unique<KnobMover>("mover", &mBox, settings.mTimeMs, settings.mStepCount, settings.mType);
        mover->GetComponents(element.Get(), mContext);
        SignalConnector(mover.get(), &mEnded).Connect("AnimationEnded", "Count");
        SignalConnector(mover.get(), &mLastStep).Connect("AnimationLastStep", "Count");
        return mover;
    }

    TestSupport::StubGenerator mParameters;
    std::unique_ptr<Slider> mKnob;
    SmartComponent mLabel{"lbl"};
    SmartComponent mBox{"box"};
    Brevoni::UIBuildContext mContext;
    Counter mEnded;
    Counter mLastStep;
};
} // namespace

TEST_F(KnobMoverTest, ShowTurnsTheCopyFromTheMiddleAndEndsOneStepShort)
{
    std::unique_ptr<KnobMover> mover = Mover("show");
    FakeSlider& knob = *mover->GetFakeSliders().at(0);
    FakeComponent& label = *mover->GetFakeComponents().at(0);
    EXPECT_EQ(knob.getName(), "Fake knob");
    EXPECT_EQ(knob.getParentComponent(), &mBox);
    EXPECT_FALSE(mBox.isVisible());
    EXPECT_FALSE(knob.isVisible());

    mover->StartAnimation();
    EXPECT_EQ(mover->getTimerInterval(), 50);
    EXPECT_TRUE(mBox.isVisible() && knob.isVisible() && label.isVisible());
    EXPECT_EQ(knob.getBounds(), mKnob->getBounds());
    std::vector<float> positions;
    std::vector<float> alphas;
    for (int tick = 0; tick < 9; ++tick)
    {
        alphas.push_back(label.getAlpha());
        mover->timerCallback();
        positions.push_back(knob.mCurrent);
        EXPECT_EQ(mLastStep.mCount, tick >= 8 ? 1 : 0) << tick;
    }
    EXPECT_THAT(positions,
                Pointwise(FloatNear(1e-5f), std::vector<float>{0.54f, 0.58f, 0.62f, 0.66f, 0.7f, 0.74f, 0.78f, 0.82f,
                                                               0.86f}));
    // Alphas are kept in eight bits.
    EXPECT_THAT(alphas, Pointwise(FloatNear(0.005f),
                                  std::vector<float>{0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}));
    EXPECT_EQ(mover->GetStepCount(), 9);
    EXPECT_EQ(mEnded.mCount, 0);

    mover->timerCallback();
    EXPECT_EQ(mEnded.mCount, 1);
    EXPECT_EQ(mover->GetStepCount(), 0);
    EXPECT_FALSE(mover->isTimerRunning());
    EXPECT_FALSE(mBox.isVisible() || knob.isVisible());
}

TEST_F(KnobMoverTest, HideFadesOutAndAStopKeepsTheCount)
{
    std::unique_ptr<KnobMover> mover = Mover("hide");
    FakeSlider& knob = *mover->GetFakeSliders().at(0);
    FakeComponent& label = *mover->GetFakeComponents().at(0);
    mover->StartAnimation();
    EXPECT_FLOAT_EQ(knob.mCurrent, 0.9f);
    EXPECT_FLOAT_EQ(label.getAlpha(), 1.0f);
    for (int tick = 0; tick < 3; ++tick)
        mover->timerCallback();
    mover->StopAnimation();
    EXPECT_FALSE(mover->isTimerRunning());
    EXPECT_TRUE(knob.isVisible());

    // The copies start again from their start, the count goes on at 3: six moving
    // steps and the closing one.
    mover->StartAnimation();
    EXPECT_FLOAT_EQ(knob.mCurrent, 0.9f);
    int ticks = 0;
    while (mEnded.mCount == 0 && ticks < 20)
    {
        mover->timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_NEAR(label.getAlpha(), 0.2f, 0.005f);
    EXPECT_NEAR(knob.mCurrent, 0.9f - 6 * 0.04f, 1e-5f);
}

TEST_F(KnobMoverTest, TheContainerGoingTakesTheCopiesWithIt)
{
    std::unique_ptr<KnobMover> mover;
    {
        SmartComponent box("short-lived");
        mContext.mNamedComponents["box"] = &box;
        Element element("<knob-mover><knob title=\"knob\"/></knob-mover>");
        mover = std::make_unique<KnobMover>("mover", &box, 500, 10, "show");
        mover->GetComponents(element.Get(), mContext);
        mover->StartAnimation();
    }
    EXPECT_TRUE(mover->GetFakeSliders().empty());
    EXPECT_FALSE(mover->isTimerRunning());
    mover->StartAnimation();
    EXPECT_FALSE(mover->isTimerRunning());
}

TEST_F(KnobMoverTest, AKnobWithoutAReadableParameterTurnsFromTheMiddle)
{
    Slider unbound("unbound", {}, &mParameters, 99);
    mContext.mNamedComponents["knob"] = &unbound;
    std::unique_ptr<KnobMover> mover = Mover("hide");
    LogCapture log;
    EXPECT_NO_THROW(mover->StartAnimation());
    EXPECT_FLOAT_EQ(mover->GetFakeSliders().at(0)->mCurrent, 0.5f);
    EXPECT_FLOAT_EQ(mover->GetFakeSliders().at(0)->mTarget, 0.5f);
    EXPECT_FALSE(log.mEntries.empty());
}

TEST(FakeSliderFrames, TheStripFrameFollowsThePosition)
{
    struct Case
    {
        int mFrames;
        float mPosition;
        int mFrame;
    };
    for (const Case& test : {Case{64, 0.5f, 33}, Case{64, 0.0f, 1}, Case{64, 1.0f, 64}, Case{64, -0.2f, 1},
                             Case{0, 0.5f, 1}, Case{10, 0.86f, 9}})
        EXPECT_EQ(FakeSlider::StripFrameNumber(test.mFrames, test.mPosition), test.mFrame)
            << test.mFrames << " " << test.mPosition;
}

namespace
{
class KnobMoverBuildTest : public TestSupport::BuilderTest
{
protected:
    bool BuildMover(const std::string& inMover)
    {
        return BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                         "<smartcomponent title=\"box\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
                         "<label title=\"lbl\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></components><actions>"
                         + inMover + "</actions></rootnode>");
    }
};
} // namespace

TEST_F(KnobMoverBuildTest, TheActionFactoryBuildsTheMoverAndRefusesWhatItCannotCopy)
{
    ASSERT_TRUE(BuildMover("<knob-mover title=\"m\" component=\"box\" time-ms=\"500\" nb-step=\"10\" type=\"show\">"
                           "<smartcomponent title=\"lbl\"/></knob-mover>"))
        << mBuilder->GetLastError();
    ASSERT_NE(Action<KnobMover>("m"), nullptr);
    EXPECT_EQ(Action<KnobMover>("m")->GetFakeComponents().size(), 1u);

    const std::vector<std::pair<std::string, std::string>> cases{
        {"type=\"show\"><knob title=\"lbl\"/>", "The child component lbl is not a slider."},
        {"type=\"show\"><smartcomponent title=\"nobody\"/>", "The child component nobody has not been found."},
        {"type=\"show\"><group title=\"lbl\"/>", "[Fake Animator] Unknown node group"},
        {"type=\"fade\">", "Invalid type for knob mover: valid types are 'show' and 'hide'."},
    };
    for (const auto& [rest, failure] : cases)
    {
        EXPECT_FALSE(BuildMover("<knob-mover title=\"m\" component=\"box\" time-ms=\"500\" nb-step=\"10\" " + rest
                                + "</knob-mover>"));
        EXPECT_EQ(Failure(), failure) << rest;
    }
    // A step count of 0 would divide the duration by zero.
    EXPECT_FALSE(BuildMover("<knob-mover title=\"m\" component=\"box\" time-ms=\"500\" nb-step=\"0\" type=\"show\"/>"));
    EXPECT_EQ(Failure(), "Invalid knob mover: nb-step must be at least 1 and time-ms not negative.");
    EXPECT_FALSE(BuildMover("<knob-mover title=\"m\" component=\"box\" nb-step=\"1\" type=\"show\"/>"));
    EXPECT_EQ(Failure(), "Attribute (time-ms) required not defined");
}

namespace
{
// A parent with one child and the layout tools watching the child.
class ComponentMoverTest : public TestSupport::InterfaceTest
{
protected:
    ComponentMoverTest()
    {
        mParent.setSize(200, 100);
        mChild = new SmartComponent("child");
        mChild->setBounds(50, 20, 30, 10);
        mParent.addAndMakeVisible(mChild);
        mParent.AddChild(mChild);
        mChild->AddListener(&mMover);
    }
    ~ComponentMoverTest() override { mChild->RemoveListener(&mMover); }

    std::vector<std::string> Fields()
    {
        std::vector<std::string> fields;
        for (std::size_t index = 0; index < 5; ++index)
            fields.push_back(mMover.GetEditor(index).GetEditedText());
        return fields;
    }

    void Type(const std::string& inX, const std::string& inY, const std::string& inWidth, const std::string& inHeight)
    {
        const std::string texts[] = {inX, inY, inWidth, inHeight};
        for (std::size_t index = 0; index < 4; ++index)
            mMover.GetEditor(index + 1).SetEditedText(texts[index]);
        mMover.textEditorReturnKeyPressed(mMover.GetEditor(1).GetTextEditor());
    }

    SmartComponentMover mMover{"Component Mover"};
    SmartComponent mParent{"parent"};
    SmartComponent* mChild;
};
} // namespace

TEST_F(ComponentMoverTest, AltClickSelectsAndAPlainClickClears)
{
    EXPECT_EQ(mMover.getBounds(), juce::Rectangle<int>(0, 0, 500, 30));
    EXPECT_THAT(Fields(), ElementsAre("Undefined", "", "", "", ""));
    mChild->mouseDown(MouseOn(*mChild, kAlt));
    EXPECT_EQ(mMover.GetSelectedComponent(), mChild);
    EXPECT_TRUE(mChild->IsHighlighted());
    EXPECT_THAT(Fields(), ElementsAre("child", "50", "20", "30", "10"));

    mChild->mouseDown(MouseOn(*mChild, {}));
    EXPECT_EQ(mMover.GetSelectedComponent(), nullptr);
    EXPECT_FALSE(mChild->IsHighlighted());
    EXPECT_EQ(Fields()[0], "Undefined");

    // A disabled component tells no listener of the click.
    mChild->setEnabled(false);
    mChild->mouseDown(MouseOn(*mChild, kAlt));
    EXPECT_EQ(mMover.GetSelectedComponent(), nullptr);
}

TEST_F(ComponentMoverTest, DragsAndArrowKeysKeepTheSelectionInsideItsParent)
{
    mChild->mouseDown(MouseOn(*mChild, kAlt));
    mChild->mouseDrag(MouseOn(*mChild, kAlt, 0.0f, 100.0f));
    EXPECT_EQ(mChild->getPosition(), juce::Point<int>(0, 20));
    EXPECT_EQ(Fields()[1], "0");
    mChild->mouseDrag(MouseOn(*mChild, kAlt, 500.0f, 0.0f));
    EXPECT_EQ(mChild->getX(), 170);

    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(mChild->getX(), 170);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mChild->getPosition(), juce::Point<int>(169, 21));
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress('a')));

    // The parent re-places the child where the moves left it.
    mParent.setSize(400, 200);
    EXPECT_EQ(mChild->getPosition(), juce::Point<int>(338, 42));

    mChild->mouseDown(MouseOn(*mChild, {}));
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}

TEST_F(ComponentMoverTest, TypedBoundsApplyAndBadTextIsOnlyLogged)
{
    mChild->mouseDown(MouseOn(*mChild, kAlt));
    Type("10*2", "5", "40.7", "12");
    EXPECT_EQ(mChild->getBounds(), juce::Rectangle<int>(20, 5, 40, 12));

    LogCapture log;
    EXPECT_NO_THROW(Type("abc", "5", "40", "12"));
    EXPECT_EQ(mChild->getBounds(), juce::Rectangle<int>(20, 5, 40, 12));
    EXPECT_FALSE(log.mEntries.empty());
    EXPECT_EQ(log.mEntries.back().mLevel, "error");
}

TEST_F(ComponentMoverTest, ADeletedSelectionIsForgotten)
{
    mChild->mouseDown(MouseOn(*mChild, kAlt));
    mChild->RemoveListener(&mMover);
    delete mParent.RemoveChild("child");
    mChild = new SmartComponent("other");
    mParent.addAndMakeVisible(mChild);
    mParent.AddChild(mChild);
    EXPECT_EQ(mMover.GetSelectedComponent(), nullptr);
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}

namespace
{
class PaintedMeter : public CpuMeter
{
public:
    PaintedMeter(TestSupport::StubGenerator& ioParameters) : CpuMeter("cpu", &ioParameters, 2)
    {
        mBgColour = juce::Colours::black;
        mForegroundColour = juce::Colours::white;
        setSize(93, 20);
    }

    // Runs of foreground pixels along the middle row.
    int CountBars()
    {
        juce::Image image(juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics graphics(image);
        PaintComponent(graphics);
        int bars = 0;
        bool inBar = false;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const bool lit = image.getPixelAt(x, getHeight() / 2) == juce::Colours::white;
            bars += lit && !inBar ? 1 : 0;
            inBar = lit;
        }
        return bars;
    }
};
} // namespace

TEST_F(KnobMoverTest, TheCpuMeterLightsOneBarMoreThanItsLevel)
{
    mParameters.mParameters[2].mValue = 0.0f;
    PaintedMeter meter(mParameters);
    meter.ParamChanged(2);
    EXPECT_EQ(meter.CountBars(), 1);
    mParameters.mParameters[2].mValue = 1.0f;
    meter.ParamChanged(2);
    EXPECT_EQ(meter.GetLevel(), 10);
    EXPECT_EQ(meter.CountBars(), 11);
    mParameters.mParameters[2].mValue = 0.44f;
    meter.ParamChanged(2);
    EXPECT_EQ(meter.CountBars(), 5);
}

namespace
{
// The Desktop of a home folder of the test's own.
class ColorSelectorTest : public TestSupport::InterfaceTest
{
protected:
    ColorSelectorTest() : mHome(TestSupport::UniqueTempPath("colour-home-"))
    {
        const char* home = std::getenv("HOME");
        mSavedHome = home != nullptr ? home : "";
        std::filesystem::create_directories(mHome / "Desktop");
        setenv("HOME", mHome.c_str(), 1);
    }
    ~ColorSelectorTest() override
    {
        setenv("HOME", mSavedHome.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }

    std::filesystem::path mHome;
    std::string mSavedHome;
};
} // namespace

TEST_F(ColorSelectorTest, KeysStepThroughTheListAndChangesAreWrittenToTheDesktop)
{
    ColorSelector selector;
    EXPECT_NO_THROW(selector.SelectPrevious());
    selector.SetColours({{0xFFFF0000u, "Red"}, {0xFF00FF00u, "Green"}, {0x800000FFu, "Blue"}});
    selector.ShowCurrentEntry();
    EXPECT_EQ(selector.getName(), "Color Selector : Red");
    selector.SelectPrevious();
    EXPECT_EQ(selector.GetCurrentIndex(), 2);
    EXPECT_EQ(selector.getName(), "Color Selector : Blue");
    EXPECT_EQ(selector.GetSelector().getCurrentColour(), juce::Colour(0x800000FFu));
    selector.SelectNext();
    EXPECT_EQ(selector.GetCurrentIndex(), 0);

    Counter changed;
    SignalConnector(&selector, &changed).Connect("ColorChanged", "Count");
    selector.GetSelector().setCurrentColour(juce::Colour(0xFF0A0B0Cu), juce::dontSendNotification);
    selector.changeListenerCallback(&selector.GetSelector());
    EXPECT_EQ(changed.mCount, 1);
    std::ifstream file(mHome / "Desktop" / "color.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Red : ff0a0b0c\nGreen : ff00ff00\nBlue : 800000ff\n");
}

TEST_F(KnobMoverTest, TheAboutPanelFillsItsTextsAndClosesOnAClickOnItsContent)
{
    AboutPanel panel("AboutPanel");
    auto add = [](SmartComponent& ioParent, const std::string& inName) -> SmartComponent& {
        auto* child = new SmartComponent(inName);
        ioParent.addAndMakeVisible(child);
        ioParent.AddChild(child);
        return *child;
    };
    SmartComponent& content = add(panel, "AboutPanel_Content");
    SmartComponent& scrollable = add(content, "AboutPanel_ScrollableContent");
    SmartComponent& version = add(scrollable, "AboutPanel_Version");
    SmartComponent& name = add(content, "AboutPanel_Name");
    SmartComponent& buildTime = add(content, "AboutPanel_BuildTime");
    buildTime.SetText("2026-12-17");
    panel.UpdateAfterChildrenLoading();
    EXPECT_EQ(version.GetText(), "3.4.1.2810");
    EXPECT_EQ(name.GetText(), "Tarsine Synth3");
    EXPECT_EQ(buildTime.GetText(), "2026-12-17");
    EXPECT_EQ(panel.mShadeColour, juce::Colour(0x7F000000u));

    panel.setVisible(true);
    name.mouseUp(MouseOn(name, {}));
    EXPECT_TRUE(panel.isVisible());
    scrollable.mouseUp(MouseOn(scrollable, {}));
    EXPECT_FALSE(panel.isVisible());
}

namespace
{
class BuiltInComponentsTest : public TestSupport::BuilderTest
{
};
} // namespace

TEST_F(BuiltInComponentsTest, TheBuilderMakesTheColourWindowAndTheAboutPanel)
{
    ASSERT_TRUE(BuildText("<rootnode><sharedcomponents><color_selector/></sharedcomponents>"
                          "<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                          "<aboutpanel title=\"AboutPanel\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/></components>"
                          "</rootnode>"))
        << mBuilder->GetLastError();
    ColorSelector* selector = mBuilder->GetColorSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getName(), "Color Selector : MyColor");
    ASSERT_EQ(selector->GetColours().size(), 1u);
    EXPECT_EQ(selector->GetColours()[0].mColour, 0xFFFF0000u);
    EXPECT_EQ(selector->GetSelector().getCurrentColour(), juce::Colours::red);
    EXPECT_EQ(selector->getWidth(), 400);

    auto* about = Component<AboutPanel>("AboutPanel");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->GetTopLevelFlags().mCloseOnClick && about->GetTopLevelFlags().mCloseOnEscape);
    EXPECT_FALSE(about->GetTopLevelFlags().mDarkeningParent);
    EXPECT_EQ(about->mShadeColour, juce::Colour(0x7F000000u));
}
