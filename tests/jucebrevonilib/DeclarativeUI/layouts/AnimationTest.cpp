#include "ParameterStub.h"
#include "BuilderTestSupport.h"

#include "DeclarativeUI/layouts/Animation.h"
#include "DeclarativeUI/layouts/FunctionGenerator.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IParameterControllerGenerator.h"
#include "DeclarativeUI/layouts/MultipleStepComponentAnimator.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
class AnimationTest : public TestSupport::BuilderTest
{
protected:
    static std::string Description(const std::string& inActions)
    {
        return R"(<rootnode><predefined-styles><predefined-style title="styled" component="panel"/></predefined-styles>
                  <components x="0" y="0" w="PW" h="PH">
                    <wired title="panel" x="0" y="0" w="100" h="100"/>
                    <toggle title="switch" x="0" y="0" w="10" h="10"/>
                  </components><actions>)"
               + inActions + "</actions></rootnode>";
    }

    // Records the animation's signals, and the frame after every tick the test runs.
    void Record(Animation& ioAnimation)
    {
        for (const char* name : {"AnimationStarted", "AnimationLastStep", "AnimationEnded"})
        {
            SignalSlotEntry entry;
            ASSERT_TRUE(ioAnimation.GetSignal(name, entry));
            boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([this, name] {
                mEvents.push_back(name);
            });
        }
    }

    void Tick(Animation& ioAnimation)
    {
        ioAnimation.timerCallback();
        mEvents.push_back("frame " + std::to_string(ioAnimation.GetFrame()));
    }

    SmartComponent& Panel() const { return *Component<SmartComponent>("panel"); }

    std::vector<std::string> mEvents;
};
} // namespace

TEST_F(AnimationTest, AHideAnimationPlaysItsFramesBeforeTheComponentGoes)
{
    ASSERT_TRUE(BuildText(Description(
        R"(<animation title="fade" component="panel" type="hide" time-ms="900" nb-step="10" alpha-fading="0"/>)")))
        << mBuilder->GetLastError();
    Animation& animation = *Action<Animation>("fade");
    Record(animation);
    // The first change after construction only records the visibility.
    Panel().setVisible(true);
    EXPECT_TRUE(mEvents.empty());

    Panel().setVisible(false);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(animation.getTimerInterval(), 100);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"AnimationStarted"}));
    for (int frame = 1; frame < 10; ++frame)
        Tick(animation);
    EXPECT_FLOAT_EQ(Panel().getAlpha(), 0.0f);
    EXPECT_EQ(mEvents[mEvents.size() - 2], "AnimationLastStep");
    EXPECT_EQ(mEvents.back(), "frame 10");
    EXPECT_TRUE(Panel().isVisible());
    Tick(animation);
    EXPECT_EQ(mEvents.back(), "frame -1");
    EXPECT_EQ(mEvents[mEvents.size() - 2], "AnimationEnded");
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(animation.isTimerRunning());
    EXPECT_EQ(mEvents.size(), 13u);

    // Showing is not animated by a hide animation.
    Panel().setVisible(true);
    EXPECT_TRUE(Panel().isVisible());
}

TEST_F(AnimationTest, ATriggeredHideWaitsForItsSignalAndButtonsPlayOnTheirState)
{
    ASSERT_TRUE(BuildText(Description(R"(
        <animation title="later" component="panel" type="hide" time-ms="100" nb-step="2" trig-on-signal="1"
                   trig-even-on-first-time="1"/>
        <animation title="press" component="switch" type="on" time-ms="100" nb-step="3"/>)")))
        << mBuilder->GetLastError();
    Animation& later = *Action<Animation>("later");
    Panel().setVisible(false);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(later.GetFrame(), -1);
    SignalSlotEntry trigger;
    ASSERT_TRUE(later.GetSlot("TrigAnimation", trigger));
    boost::any_cast<const std::function<void()>&>(trigger.mValue)();
    EXPECT_EQ(later.GetFrame(), 1);
    Tick(later);
    Tick(later);
    EXPECT_FALSE(Panel().isVisible());

    Animation& press = *Action<Animation>("press");
    auto& button = *Component<Button>("switch");
    button.SetToggleState(true);
    EXPECT_EQ(press.GetFrame(), 1);
    Tick(press);
    Tick(press);
    Tick(press);
    EXPECT_EQ(press.GetFrame(), -1);
    button.SetToggleState(false);
    EXPECT_EQ(press.GetFrame(), -1);
}

TEST_F(AnimationTest, AnimationElementsThatCannotPlayAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<animation title="a" component="panel" type="on" time-ms="100" nb-step="2"/>)",
         "a should be a button to have access to type on or off"},
        {R"(<animation title="a" component="panel" type="blink" time-ms="100" nb-step="2"/>)",
         "Type not known for animation a. Enabled are show or hide"},
        {R"(<animation title="a" component="panel" type="hide" time-ms="100" nb-step="1"/>)",
         "Animation nb-step must be at least 2: 1"},
        {R"(<animation title="a" predefined-style="styled" type="hide" time-ms="100" nb-step="2"/>)",
         "Attribute (component) required not defined"},
        {R"(<animation title="a" component="nobody" type="hide" time-ms="100" nb-step="2"/>)",
         "Widget (nobody) not found on node animation"},
        {R"(<animation title="a" component="panel" type="hide" nb-step="2"/>)", "Attribute (time-ms) required not defined"},
        {R"(<animation title="a" component="panel" type="hide" time-ms="100" nb-step="2" img-path="anim/frame"/>)",
         "Can't find image anim/frame1.png for animation. "},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(actions))) << actions;
        EXPECT_EQ(Failure(), message) << actions;
    }
}

namespace
{
// Parameters whose values the test sets and whose writes it records.
class RecordingParameters : public IParameterControllerGenerator
{
public:
    class Controller : public TestSupport::QuietParameterController
    {
    public:
        Controller(RecordingParameters& ioOwner, std::uint32_t inId) : mOwner(ioOwner), mId(inId) {}
        float GetValue() const override { return mOwner.mValues[mId]; }
        bool IsDiscrete() const override { return false; }
        std::int32_t GetItemCount() const override { return 0; }
        float GetNormalizedValue() const override { return mOwner.mValues[mId]; }
        std::int32_t GetEngineParamIndex() const override { return -1; }
        std::string GetDescriptorName() const override { return {}; }
        std::string GetParamName() const override { return {}; }
        std::string GetValueText() const override { return {}; }
        std::string GetDescriptionText() const override { return {}; }
        std::vector<std::string> GetItemNames() const override { return {}; }
        bool IsMidiAssignable() const override { return false; }
        void BeginGesture() override {}
        void EndGesture() override {}
        bool SelectForMidiLearn(bool, bool) override { return false; }
        void SetNormalizedValue(float inValue, bool) override
        {
            mOwner.mValues[mId] = inValue;
            mOwner.mSent.push_back(inValue);
        }
        void SetDataValue(const void*, std::size_t, bool) override {}
        std::uint32_t GetParamId() const override { return mId; }

    private:
        RecordingParameters& mOwner;
        std::uint32_t mId;
    };

    IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent*, IViewControlled*) override
    {
        return new Controller(*this, inId);
    }
    void ChangeParameterId(IParameterController*, std::uint32_t) override {}

    std::map<std::uint32_t, float> mValues;
    std::vector<float> mSent;
};

FunctionSettings Settings(const std::string& inAttributes)
{
    std::string text = "<function-generator " + inAttributes + "/>";
    Brevoni::XMLDocument document;
    document.parse<0>(text.data());
    return FunctionGenerator::Create(*document.first_node());
}
} // namespace

TEST(FunctionGeneratorTest, ALinearRampClimbsAStepPerTickAndStartsAgain)
{
    RecordingParameters parameters;
    FunctionGenerator generator("ramp", Settings(R"(increment-time="50" function-time="1000" function-type="linear")"),
                                &parameters, {7});
    EXPECT_EQ(generator.getTimerInterval(), 50);
    EXPECT_EQ(generator.GetTicksPerPeriod(), 20);
    for (int tick = 0; tick < 23; ++tick)
        generator.timerCallback();
    ASSERT_EQ(parameters.mSent.size(), 23u);
    for (int tick = 0; tick <= 20; ++tick)
        EXPECT_NEAR(parameters.mSent[std::size_t(tick)], 0.05f * float(tick), 1e-5f) << tick;
    EXPECT_FLOAT_EQ(parameters.mSent[21], 0.0f);
    EXPECT_NEAR(parameters.mSent[22], 0.05f, 1e-5f);
}

TEST(FunctionGeneratorTest, ASecondParameterSetsThePeriod)
{
    RecordingParameters parameters;
    parameters.mValues[8] = 1.0f;
    FunctionGenerator generator("wave", Settings(R"(increment-time="50" function-time="1000" function-type="sine")"),
                                &parameters, {7, 8});
    generator.timerCallback();
    EXPECT_EQ(generator.GetTicksPerPeriod(), 1);
    EXPECT_EQ(generator.GetCurrentType(), kFunctionSquare);
    generator.timerCallback();
    generator.timerCallback();
    EXPECT_EQ(parameters.mSent, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    // At 0 the period is the maximum time: 10000 / 50 ticks.
    parameters.mValues[8] = 0.0f;
    generator.timerCallback();
    EXPECT_EQ(generator.GetTicksPerPeriod(), 200);
    EXPECT_EQ(generator.GetCurrentType(), kFunctionSine);
}

TEST(FunctionGeneratorTest, SettingsAndParametersThatLeaveNoWaveformAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(increment-time="50" function-time="100" function-type="linear")", "Invalid increment time for this action"},
        {R"(increment-time="50" function-time="101" function-type="linear")", "Invalid increment time for this action"},
        {R"(increment-time="0" function-time="101" function-type="linear")", "Invalid increment time for this action"},
        {R"(increment-time="50" function-time="102" function-type="saw")", "Invalid function type : saw"},
        {R"(increment-time="50" function-type="linear")", "Attribute (function-time) required not defined"},
        {R"(increment-time="50" function-time="102" function-type="linear" min-val="0.8")",
         "Attribute (max-val) required not defined"},
        {R"(increment-time="50" function-time="102" function-type="linear" min-val="0.8" max-val="0.2")",
         "Invalid range : min is higher than max"},
    };
    for (const auto& [attributes, message] : cases)
    {
        try
        {
            Settings(attributes);
            ADD_FAILURE() << attributes;
        }
        catch (const Brevoni::CException& inError)
        {
            EXPECT_EQ(TestSupport::MessageOf(inError), message) << attributes;
        }
    }
    const FunctionSettings clamped
        = Settings(R"(increment-time="50" function-time="102" function-type="random" min-val="-0.5" max-val="2")");
    EXPECT_EQ(clamped.mMinimum, 0.0f);
    EXPECT_EQ(clamped.mMaximum, 1.0f);

    RecordingParameters parameters;
    EXPECT_THROW(FunctionGenerator("g", clamped, &parameters, {1, 2, 3}), Brevoni::CException);
    EXPECT_THROW(FunctionGenerator("g", clamped, &parameters, {}), Brevoni::CException);
}

namespace
{
// A box of 200 x 200 with a knob of 20 x 20 that goes right (step A), then down (step B).
class MultipleStepTest : public TestSupport::InterfaceTest
{
protected:
    MultipleStepTest()
    {
        mBox.setSize(200, 200);
        mBox.addAndMakeVisible(mKnob);
        mBox.AddChild(mKnob);
        mKnob->setBounds(0, 0, 20, 20);
    }

    ~MultipleStepTest() override
    {
        mAnimator.reset();
        delete mBox.RemoveChild("knob");
    }

    MultipleStepComponentAnimator& Make(const std::vector<std::uint32_t>& inIds = {7, 8})
    {
        mAnimator = std::make_unique<MultipleStepComponentAnimator>("steps", &mBox, &mParameters, inIds);
        mAnimator->SetClock([this] { return mNow; });
        mAnimator->AddStep(mKnob, Step({0.0f, 0.0f, 0.1f, 0.1f}, {0.5f, 0.0f, 0.1f, 0.1f}));
        mAnimator->AddStep(mKnob, Step({0.5f, 0.0f, 0.1f, 0.1f}, {0.5f, 0.5f, 0.1f, 0.1f}));
        for (const char* name : {"mscompanim_isrunning", "mscompanim_direction"})
        {
            SignalSlotEntry entry;
            EXPECT_TRUE(mAnimator->GetSignal(name, entry));
            boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect(
                [this, name](int inValue) { mEvents.push_back(std::string(name).substr(11) + std::to_string(inValue)); });
        }
        SignalSlotEntry ended;
        EXPECT_TRUE(mAnimator->GetSignal("mscompanim_ended", ended));
        boost::any_cast<boost::signals2::signal<void()>*>(ended.mValue)->connect([this] { mEvents.push_back("ended"); });
        return *mAnimator;
    }

    static AnimationStep Step(juce::Rectangle<float> inFrom, juce::Rectangle<float> inTo)
    {
        AnimationStep step;
        step.mInitial = inFrom;
        step.mFinal = inTo;
        step.mTimeMs = 100.0f;
        return step;
    }

    juce::Point<int> Tick(std::int64_t inMilliseconds)
    {
        mNow += inMilliseconds * 1000000;
        mAnimator->timerCallback();
        return mKnob->getPosition();
    }

    RecordingParameters mParameters;
    SmartComponent mBox{"box"};
    SmartComponent* mKnob = new SmartComponent("knob");
    std::unique_ptr<MultipleStepComponentAnimator> mAnimator;
    std::int64_t mNow = 1000000000;
    std::vector<std::string> mEvents;
};
} // namespace

TEST_F(MultipleStepTest, StepsPlayInTurnAndAReversalGoesBackFromWhereTheComponentIs)
{
    MultipleStepComponentAnimator& animator = Make();
    animator.Animate(1);
    EXPECT_EQ(mKnob->getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(animator.getTimerInterval(), 40);
    EXPECT_EQ(Tick(50), juce::Point<int>(50, 0));
    EXPECT_EQ(Tick(60), juce::Point<int>(100, 0));
    EXPECT_EQ(Tick(0), juce::Point<int>(100, 0));
    EXPECT_EQ(Tick(50), juce::Point<int>(100, 50));
    animator.Animate(0);
    EXPECT_EQ(mKnob->getPosition(), juce::Point<int>(100, 50));
    EXPECT_EQ(Tick(60), juce::Point<int>(100, 0));
    EXPECT_EQ(Tick(0), juce::Point<int>(100, 0));
    EXPECT_EQ(Tick(101), juce::Point<int>(0, 0));
    EXPECT_FALSE(animator.IsRunning(mKnob));
    EXPECT_FALSE(animator.isTimerRunning());
    ASSERT_GE(mEvents.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(mEvents.end() - 2, mEvents.end()),
              (std::vector<std::string>{"isrunning0", "ended"}));
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "direction0"), 1);
}

TEST_F(MultipleStepTest, OneWayAndOutOfRangeRequestsMoveNothing)
{
    MultipleStepComponentAnimator& animator = Make();
    animator.SetOneWay(true);
    animator.Animate(0);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"direction0"}));
    mEvents.clear();
    animator.Animate(-1);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"direction-1", "isrunning1", "isrunning0", "ended"}));
    EXPECT_EQ(mKnob->getPosition(), juce::Point<int>(0, 0));
}

TEST_F(MultipleStepTest, ThePositionParameterPlacesTheComponentsAtLoadAndTheDisableOneMakesThemJump)
{
    mParameters.mValues[8] = 0.7f;
    MultipleStepComponentAnimator& animator = Make();
    animator.SetParameterRoles(7, 8);
    animator.InitAfterAllGUILoaded();
    EXPECT_EQ(mKnob->getPosition(), juce::Point<int>(100, 100));
    EXPECT_EQ(mEvents.back(), "ended");

    mParameters.mValues[7] = 1.0f;
    animator.ParamChanged(7);
    mParameters.mValues[8] = 0.2f;
    animator.ParamChanged(8);
    EXPECT_EQ(mKnob->getPosition(), juce::Point<int>(0, 0));
    EXPECT_FALSE(animator.isTimerRunning());
}
