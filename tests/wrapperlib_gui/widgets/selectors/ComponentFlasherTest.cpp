// The component flasher built from a description's actions over named components;
// its fade is stepped by calling the timer's callback, so no test waits on a clock.
#include "BuiltPanelTestSupport.h"
#include "panel_support/SignalRecorder.h"

#include "widgets/selectors/ComponentFlasher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ComponentFlasher;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

const juce::Colour kGrey(0xFF404040u);
const juce::Colour kRed(0xFFFF0000u);

class ComponentFlasherTest : public BuiltPanelTest
{
protected:
    ComponentFlasherTest() : BuiltPanelTest(Description(), "flasher_gui.xml") {}

    // Two boxes, "Box" grey and "Other" with red text, then the flasher.
    bool BuildFlasher(const std::string& inAttributes, const std::string& inChildren)
    {
        mBuilder.reset();
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
        const std::filesystem::path path = mRoot / "flasher_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                            << R"(<smartcomponent title="Box" x="0" y="0" w="50" h="50" bg-color="0xFF404040"/>)"
                            << R"(<smartcomponent title="Other" x="60" y="0" w="50" h="50" text-color="0xFFFF0000"/>)"
                            << R"(</components><actions><component-flasher title="Flash" )" << inAttributes << ">"
                            << inChildren << "</component-flasher></actions></rootnode>";
        mBuilder = MakeBuilder();
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    ComponentFlasher& Flasher() { return dynamic_cast<ComponentFlasher&>(*mBuilder->GetAction("Flash")); }
    SmartComponent& Box() { return Get<SmartComponent>("Box"); }

    static constexpr const char* kBoxChild = R"(<smartcomponent title="Box" flash-type="bg-color"/>)";
};
} // namespace

TEST_F(ComponentFlasherTest, AFlashWithoutFadeInStartsAtFullStrengthAndFadesOutOverItsTicks)
{
    ASSERT_TRUE(BuildFlasher(R"(refresh-rate="20" fade-out="1000")", kBoxChild)) << mBuilder->GetLastError();
    EXPECT_EQ(Flasher().GetSettings().mFadeOutTicks, 20);
    ASSERT_TRUE(CallSlot<void()>(Flasher(), "FlashComponents"));
    EXPECT_EQ(Box().GetBackgroundColour(), juce::Colours::white);
    EXPECT_EQ(Flasher().getTimerInterval(), 50);

    Flasher().timerCallback();
    EXPECT_EQ(Box().GetBackgroundColour(), kGrey.interpolatedWith(juce::Colours::white, 19.0f / 20.0f));
    for (int tick = 2; tick <= 20; ++tick)
        Flasher().timerCallback();
    EXPECT_EQ(Box().GetBackgroundColour(), kGrey);
    EXPECT_TRUE(Flasher().isTimerRunning());
    Flasher().timerCallback();
    EXPECT_FALSE(Flasher().isTimerRunning());
}

TEST_F(ComponentFlasherTest, FadesInFirstAndAHalfAlphaColourFlashesAtHalfStrength)
{
    ASSERT_TRUE(BuildFlasher(R"(refresh-rate="10" fade-in="200" fade-out="400" flash-color="0x80FF0000")", kBoxChild))
        << mBuilder->GetLastError();
    EXPECT_NEAR(Flasher().GetSettings().mStrength, 128.0f / 255.0f, 1e-6);
    ASSERT_TRUE(CallSlot<void(int)>(Flasher(), "FlashComponentsInt", 7));
    EXPECT_EQ(Box().GetBackgroundColour(), kGrey);
    Flasher().timerCallback();
    Flasher().timerCallback();
    EXPECT_EQ(Box().GetBackgroundColour(), kGrey.interpolatedWith(kRed, 128.0f / 255.0f));
    // The next tick turns to the fade-out from its full length.
    Flasher().timerCallback();
    EXPECT_EQ(Box().GetBackgroundColour(), kGrey.interpolatedWith(kRed, 3.0f / 4.0f * 128.0f / 255.0f));
}

TEST_F(ComponentFlasherTest, AColourChangedByOthersIsLeftAloneAndASecondTriggerRestoresFirst)
{
    ASSERT_TRUE(BuildFlasher("", std::string(kBoxChild)
                                     + R"(<smartcomponent title="Other" flash-type="text-color" flash-color="0xFF0000FF"/>)"))
        << mBuilder->GetLastError();
    SmartComponent& other = Get<SmartComponent>("Other");
    Flasher().FlashAll();
    EXPECT_EQ(other.GetTextColour(), juce::Colour(0xFF0000FFu));
    Flasher().timerCallback();
    const juce::Colour halfway = Box().GetBackgroundColour();

    // A second trigger gives the base colours back before it starts again.
    Flasher().FlashComponent(&Box());
    EXPECT_EQ(other.GetTextColour(), kRed);
    EXPECT_EQ(Box().GetBackgroundColour(), juce::Colours::white);
    EXPECT_NE(halfway, juce::Colours::white);

    Box().SetBackgroundColour(juce::Colours::green);
    Flasher().timerCallback();
    EXPECT_EQ(Box().GetBackgroundColour(), juce::Colours::green);
    Flasher().StopAndRestore();
    EXPECT_EQ(Box().GetBackgroundColour(), juce::Colours::green);
}

TEST_F(ComponentFlasherTest, BadDescriptionsFailTheBuildSayingWhat)
{
    EXPECT_FALSE(BuildFlasher("", R"(<smartcomponent title="X" flash-type="bg-color"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("[ComponentFlasher] Unknown component X"));
    EXPECT_FALSE(BuildFlasher("", R"(<smartcomponent title="Box" flash-type="border"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Unknown flash-type in component-flasher Flash: border"));
    EXPECT_FALSE(BuildFlasher("", R"(<smartcomponent flash-type="bg-color"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (title) required not defined"));
    for (const char* rate : {"0", "-5"})
    {
        EXPECT_FALSE(BuildFlasher(std::string("refresh-rate=\"") + rate + "\"", kBoxChild)) << rate;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("refresh-rate must be above 0"));
    }
    EXPECT_THROW(ComponentFlasher("Direct", ComponentFlasher::Settings{juce::Colours::white, 1.0f, 0, 1, 0.0}),
                 CException);
    ComponentFlasher flasher("Direct", {});
    EXPECT_THROW(flasher.FlashComponent(nullptr), std::out_of_range);
}
} // namespace Brevoni::WrapperLib::Testing
