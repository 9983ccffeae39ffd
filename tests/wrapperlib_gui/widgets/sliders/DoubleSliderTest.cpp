// The two-parameter knob and fader built by the edit controller's builder: which
// parameter a press edits, the double click's reset of both, the drag sensitivity
// and the description errors found at creation.
#include "SliderTestSupport.h"

#include "widgets/sliders/DoubleSlider.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DoubleSlider;
using testing::HasSubstr;

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

std::string TwoParams(const std::string& inFirst, const std::string& inSecond)
{
    return "<multiple_params param=\"" + inFirst + "\"/><multiple_params param=\"" + inSecond + "\"/>";
}

class DoubleSliderTest : public SliderTest
{
protected:
    // A 100 x 100 slider at (100, 450) over inFirst then inSecond.
    std::string Element(const std::string& inAttributes, const std::string& inFirst = "Cutoff",
                        const std::string& inSecond = "Level", const std::string& inName = "double_knob")
    {
        return "<" + inName + " title=\"D\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" unbounded-drag=\"0\" param=\""
               + inFirst + "\" " + inAttributes + ">" + TwoParams(inFirst, inSecond) + "</" + inName + ">";
    }

    DoubleSlider& Make(const std::string& inAttributes, const std::string& inFirst = "Cutoff",
                       const std::string& inSecond = "Level", const std::string& inName = "double_knob")
    {
        if (!Build(Element(inAttributes, inFirst, inSecond, inName)))
            throw std::runtime_error(mBuilder->GetLastError());
        auto* slider = dynamic_cast<DoubleSlider*>(mBuilder->GetComponent("D"));
        if (slider == nullptr)
            throw std::runtime_error("no double slider built");
        return *slider;
    }

    void Rebuild()
    {
        mMouse.reset();
        DeleteChildren();
        mEdits.mEdits.clear();
    }
};

TEST_F(DoubleSliderTest, ShiftOrTheRightButtonEditTheSecondParameterForOneGesture)
{
    struct Case
    {
        std::string mName;
        std::string mAttributes;
        int mKeys;
        int mButton;
        float mFirst;
        float mSecond;
    };
    for (const Case& test : {
             Case{"plain", "", 0, kLeft, 0.14f, 0.1f},
             Case{"shift", "", kShift, kLeft, 0.1f, 0.14f},
             Case{"right button, never fine", "", 0, kRight, 0.1f, 0.14f},
             Case{"follow-mouse without ctrl", "follow-mouse=\"1\"", 0, kLeft, 0.14f, 0.1f},
             Case{"ctrl fine-tunes", "", kCtrl, kLeft, 0.1025f, 0.1f},
             Case{"ctrl with follow-mouse", "follow-mouse=\"1\"", kCtrl, kLeft, 0.2f, 0.1f},
         })
    {
        SCOPED_TRACE(test.mName);
        DoubleSlider& slider = Make(test.mAttributes);
        SetValue("Cutoff", 0.1f);
        SetValue("Level", 0.1f);
        PressDragRelease(10.0f, test.mKeys, test.mButton);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), test.mFirst, 1e-5);
        EXPECT_NEAR(FloatOf(Id("Level")), test.mSecond, 1e-5);
        // The release shows the first parameter again.
        EXPECT_EQ(slider.GetCurrentIndex(), 0);
        SetValue("Cutoff", 0.6f);
        EXPECT_NEAR(slider.GetPosition(), 0.6f, 1e-6);
        Rebuild();
    }
}

TEST_F(DoubleSliderTest, ADoubleClickSetsBothParametersToTheirDefaults)
{
    for (const std::string element : {"double_knob", "double_fader"})
    {
        Make("", "Cutoff", "Level", element);
        SetValue("Cutoff", 0.9f);
        SetValue("Level", 0.9f);
        Mouse().DoubleClick(kKnobX, kKnobY);
        EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.25f, 1e-6) << element;
        EXPECT_NEAR(FloatOf(Id("Level")), 0.5f, 1e-6) << element;
        Rebuild();
    }
}

TEST_F(DoubleSliderTest, TheDiscreteCountFollowsTheEditedParameter)
{
    DoubleSlider& slider = Make("discrete-value-offset=\"1\"", "Digits", "Shape");
    EXPECT_EQ(slider.GetDiscreteCount(), 5);
    SetValue("Shape", 0.0f);
    Mouse().Hold(kShift);
    Mouse().Down(kKnobX, kKnobY);
    EXPECT_EQ(slider.GetDiscreteCount(), 3);
    EXPECT_EQ(slider.GetParamValueText(-1), "1");
    Mouse().Up(kKnobX, kKnobY);
    Mouse().Hold(0);
    EXPECT_EQ(slider.GetDiscreteCount(), 5);
}

TEST_F(DoubleSliderTest, DescriptionErrorsAreFoundAtCreation)
{
    const std::pair<std::string, std::string> kCases[] = {
        {Element("discrete-value-offset=\"1\"", "Digits", "Level"),
         "The slider attribute discrete-value-offset can be used only for discrete parameters."},
        {Element("image=\"images/none.png\" style=\"kVerticalFader\""),
         "Can't find image images/none.png for double slider D"},
        {Element("image=\"images/none_4.png\""), "Can't find image strip images/none_4.png for double slider D"},
        {"<double_knob title=\"D\" param=\"Cutoff\"/>", "The double slider D needs two parameters."},
    };
    for (const auto& [element, message] : kCases)
    {
        SCOPED_TRACE(element);
        EXPECT_FALSE(Build(element));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message));
        Rebuild();
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
