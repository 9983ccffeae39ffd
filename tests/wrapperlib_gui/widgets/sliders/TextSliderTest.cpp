// The text view of the slider: the texts it shows for a value, typed entry through
// its inline editor, and the span bar it draws for features.
#include "SliderTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/TextSlider.h"

#include <gmock/gmock.h>

#include <optional>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::TextSlider;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

class TextSliderTest : public SliderTest
{
protected:
    TextSliderTest() { mCreators["textslider"] = CreateFor<TextSlider>; }

    TextSlider& Make(const std::string& inParam, const std::string& inAttributes = "")
    {
        const bool built = Build("<textslider title=\"Text\" x=\"100\" y=\"450\" w=\"200\" h=\"30\" param=\"" + inParam
                                 + "\" " + inAttributes + "/>");
        auto* slider = built ? dynamic_cast<TextSlider*>(mBuilder->GetComponent("Text")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    // The editor tells its listeners from the message loop.
    static void Settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }

    // A press as the composer hands it to the view arms the entry. The window stays off
    // the screen: taking the display's keyboard focus would disturb other tests'
    // windows on the same display.
    void Arm(TextSlider& ioSlider)
    {
        std::uint32_t id = ioSlider.GetCurrentParamId();
        EXPECT_FALSE(ioSlider.GetEditedParamId(TextSlider::kActionPress, PressOn(ioSlider), id));
        ASSERT_TRUE(ioSlider.IsEntryArmed());
        mEdits.mEdits.clear();
    }

    static juce::MouseEvent PressOn(juce::Component& inComponent)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &inComponent, &inComponent, now, {5.0f, 5.0f}, now, 1, false);
    }

    void Type(TextSlider& ioSlider, const std::string& inText)
    {
        for (const char character : inText)
        {
            const juce::KeyPress key(character, {}, character);
            if (ioSlider.IsEditing())
                ioSlider.GetEditor()->keyPressed(key);
            else
                ioSlider.keyPressed(key);
            Settle();
        }
    }

    void PressReturn(TextSlider& ioSlider)
    {
        ioSlider.GetEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        Settle();
    }
};

TEST_F(TextSliderTest, AFixedTextShowsOnlyAtItsExactValue)
{
    TextSlider& slider = Make("Level", "text-for-value=\"0.5;Centre\"");
    SetValue("Level", 0.5f);
    EXPECT_EQ(slider.GetShownText(), "Centre");
    SetValue("Level", 0.25f);
    EXPECT_NE(slider.GetShownText(), "Centre");
    EXPECT_FALSE(slider.GetShownText().empty());
    DeleteChildren();

    TextSlider& plain = Make("Level", "text-for-value=\"0.5;Centre\" display-mapping=\"0\"");
    SetValue("Level", 0.5f);
    EXPECT_EQ(plain.GetShownText(), "0.500");
}

TEST_F(TextSliderTest, TheDisplayMappingSlotSwitchesTheText)
{
    TextSlider& slider = Make("Shape");
    SetValue("Shape", 0.5f);
    EXPECT_EQ(slider.GetShownText(), "Square");
    SignalSlotEntry slot;
    ASSERT_TRUE(slider.GetSlot("DisplayMapping", slot));
    const auto displayMapping = boost::any_cast<std::function<void(int)>>(slot.mValue);
    displayMapping(0);
    EXPECT_EQ(slider.GetShownText(), "0.500");
    displayMapping(1);
    EXPECT_EQ(slider.GetShownText(), "Square");
}

TEST_F(TextSliderTest, AFixedTextWithoutASemicolonFails)
{
    EXPECT_FALSE(Build("<textslider title=\"Text\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" param=\"Level\" "
                       "text-for-value=\"1\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("text-for-value attribute malformed in Text. Should be 'value_in_float;text'."));
}

TEST_F(TextSliderTest, NamesThatAreNumbersAreAnalysedForTheirOrder)
{
    const std::pair<const char*, int> kCases[] = {{"Rising", TextSlider::kNamesIncreasing},
                                                  {"Falling", TextSlider::kNamesDecreasing},
                                                  {"Mixed", TextSlider::kNamesUnordered}};
    for (const auto& [param, order] : kCases)
    {
        TextSlider& slider = Make(param);
        EXPECT_TRUE(slider.NamesAreNumbers()) << param;
        EXPECT_EQ(slider.GetValueNamesOrder(), order) << param;
        DeleteChildren();
    }
    EXPECT_FALSE(Make("Switch").NamesAreNumbers());
}

TEST_F(TextSliderTest, ATypedValueSelectsTheItemItsNamesPointTo)
{
    struct Case
    {
        std::string mParam;
        std::string mTyped;
        std::optional<double> mWritten;
    };
    const Case kCases[] = {
        {"Rising", "3", 2.0 / 3.0}, {"Rising", "9", 1.0},   {"Falling", "3", 2.0 / 3.0},
        {"Mixed", "3", std::nullopt}, {"Mixed", "4", 1.0}, {"Switch", "1", 1.0},
        {"Switch", "5", 1.0},
    };
    for (const Case& test : kCases)
    {
        TextSlider& slider = Make(test.mParam);
        SetValue(test.mParam, 0.0f);
        Arm(slider);
        Type(slider, test.mTyped);
        ASSERT_TRUE(slider.IsEditing()) << test.mParam << " " << test.mTyped;
        PressReturn(slider);
        const std::vector<double> written = mEdits.Performed();
        if (test.mWritten)
        {
            ASSERT_FALSE(written.empty()) << test.mParam << " " << test.mTyped;
            EXPECT_NEAR(written.back(), *test.mWritten, 1e-6) << test.mParam << " " << test.mTyped;
            EXPECT_FALSE(slider.IsEditing());
            EXPECT_FALSE(slider.IsEntryArmed());
        }
        else
        {
            EXPECT_TRUE(written.empty()) << test.mParam << " " << test.mTyped;
            EXPECT_TRUE(slider.IsEditing()) << "the editor stays open";
        }
        DeleteChildren();
    }
}

TEST_F(TextSliderTest, EscapeOrAClickElsewhereEndTheOpenEditorWithoutWriting)
{
    const std::function<void(TextSlider&)> kEndings[] = {
        [](TextSlider& ioSlider) {
            ioSlider.GetEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            Settle();
        },
        // What the desktop hands the slider, a global mouse listener, for a press elsewhere.
        [this](TextSlider& ioSlider) { ioSlider.mouseDown(PressOn(mView)); },
    };
    int ending = 0;
    for (const auto& end : kEndings)
    {
        TextSlider& slider = Make("Rising");
        Arm(slider);
        Type(slider, "4");
        ASSERT_TRUE(slider.IsEditing());
        end(slider);
        EXPECT_FALSE(slider.IsEditing()) << ending;
        EXPECT_FALSE(slider.IsEntryArmed()) << ending;
        EXPECT_TRUE(slider.GetEditor()->isEmpty()) << ending;
        EXPECT_TRUE(mEdits.Performed().empty()) << ending;
        ++ending;
        DeleteChildren();
    }
}

TEST_F(TextSliderTest, ALetterWhileArmedGoesBackToIdleAndWhileEditingIsFiltered)
{
    TextSlider& slider = Make("Level");
    Arm(slider);
    EXPECT_FALSE(slider.keyPressed(juce::KeyPress('a', {}, 'a')));
    EXPECT_FALSE(slider.IsEntryArmed());
    EXPECT_FALSE(slider.IsEditing());

    Arm(slider);
    Type(slider, "4x");
    EXPECT_TRUE(slider.IsEditing());
    EXPECT_EQ(slider.GetEditor()->getText(), "4");
    EXPECT_TRUE(mEdits.Performed().empty());
}

TEST_F(TextSliderTest, TheEditorTakesAtMostSixAcceptedCharacters)
{
    TextSlider& slider = Make("Level");
    Arm(slider);
    Type(slider, "-1.2345678");
    EXPECT_EQ(slider.GetEditor()->getText(), "-1.234");
}

TEST_F(TextSliderTest, ASpanBarGrowsFromTheCentre)
{
    TextSlider& slider = Make("Level");
    juce::Image image(juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics graphics(image);
        slider.DrawValueSpan(graphics, 0.3f, 1.0f, juce::Colours::red, juce::Colours::transparentBlack, false);
    }
    const int row = 30 - 3;
    int first = -1;
    int end = -1;
    for (int x = 0; x < 200; ++x)
        if (image.getPixelAt(x, row).getAlpha() > 200)
        {
            first = first < 0 ? x : first;
            end = x + 1;
        }
    EXPECT_EQ(first, 100);
    EXPECT_EQ(end, 199);
    EXPECT_EQ(image.getPixelAt(150, 10).getAlpha(), 0) << "the bar keeps to the bottom fifth";
}
TEST_F(TextSliderTest, AValueMarkerTextsTheLowerHalfUnderTheValue)
{
    // Rows of a 200 x 30 picture that something was drawn on.
    const auto inkedRows = [](const juce::Image& inImage) {
        std::pair<int, int> rows{inImage.getHeight(), -1};
        for (int y = 0; y < inImage.getHeight(); ++y)
            for (int x = 0; x < inImage.getWidth(); ++x)
                if (inImage.getPixelAt(x, y).getAlpha() > 0)
                {
                    rows = {std::min(rows.first, y), std::max(rows.second, y)};
                    break;
                }
        return rows;
    };
    for (const bool marker : {false, true})
    {
        TextSlider& slider = Make("Level", marker ? "value-marker=\"1\" text-color=\"0xFFFFFFFF\"" : "text-color=\"0xFFFFFFFF\"");
        SetValue("Level", 0.5f);
        const auto [valueTop, valueBottom] = inkedRows(slider.createComponentSnapshot(slider.getLocalBounds()));
        EXPECT_LE(valueTop, valueBottom) << "the value is shown";
        juce::Image image(juce::Image::ARGB, 200, 30, true);
        {
            juce::Graphics graphics(image);
            slider.DrawValueMarker(graphics, 0.25f, juce::Colours::white, juce::Colours::transparentBlack);
        }
        const auto [markerTop, markerBottom] = inkedRows(image);
        if (marker)
        {
            EXPECT_LT(valueBottom, 15) << "the value keeps to the upper half";
            EXPECT_GE(markerTop, 15) << "the marker's text keeps to the lower half";
            EXPECT_LE(markerTop, markerBottom);
        }
        else
        {
            EXPECT_GT(valueBottom, 15) << "the value is centred in the whole height";
            EXPECT_GT(markerTop, markerBottom) << "no marker without value-marker";
        }
        DeleteChildren();
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
