// The joystick pad built by the edit controller's UI builder over real parameters,
// in a window of its own: the frame each (X, Y) shows, relative drags with their
// gestures, the recentring double click, value texts and the description errors.
#include "SliderTestSupport.h"

#include "widgets/selectors/Joystick.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Joystick;
using testing::HasSubstr;

Description JoystickInstrument()
{
    Description description;
    description.mVst = "<param name=\"PadX\" defaultvalnorm=\"0.2\" resetable=\"1\"/>"
                       "<param name=\"PadY\" defaultvalnorm=\"0.5\" resetable=\"1\"/>"
                       "<param name=\"Fixed\" defaultvalnorm=\"0.3\"/>"
                       "<param name=\"Cut\" mapping-min=\"20\" mapping-max=\"220\" mapping-precision=\"3\"/>"
                       "<param name=\"Res\" mapping-min=\"-1\" mapping-max=\"1\"/>";
    return description;
}

// The pad is 100 x 100 pixels at (100, 450) in the window; its centre:
constexpr float kCentreX = 150.0f;
constexpr float kCentreY = 500.0f;

class JoystickTest : public SliderTest
{
protected:
    JoystickTest() : SliderTest(JoystickInstrument())
    {
        mWithTestViews = false;
        std::filesystem::create_directories(mResources / "bitmap");
        const std::filesystem::path strips = std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/joystick";
        std::filesystem::copy(strips, mResources / "bitmap/joystick");
        // The same nine frames under a name that does not tell their count.
        for (int frame = 1; frame <= 9; ++frame)
            std::filesystem::copy_file(strips / ("pad_9" + std::to_string(frame) + ".png"),
                                       mResources / "bitmap/joystick" / ("stick" + std::to_string(frame) + ".png"));
    }

    bool BuildPad(const std::string& inAttributes, const std::string& inX = "PadX", const std::string& inY = "PadY")
    {
        // A title names the newest pad only once the earlier ones are gone.
        mBuilder.reset();
        DeleteChildren();
        std::string children;
        for (const std::string& name : {inX, inY})
            if (!name.empty())
                children += "<multiple_params param=\"" + name + "\"/>";
        return Build("<joystick title=\"Pad\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" " + inAttributes + ">" +
                     children + "</joystick>");
    }

    Joystick& Pad(const std::string& inAttributes = "image=\"bitmap/joystick/pad_9.png\"",
                  const std::string& inX = "PadX", const std::string& inY = "PadY")
    {
        EXPECT_TRUE(BuildPad(inAttributes, inX, inY)) << mBuilder->GetLastError();
        auto* pad = dynamic_cast<Joystick*>(mBuilder->GetComponent("Pad"));
        if (pad == nullptr)
            throw std::runtime_error("no pad built: " + mBuilder->GetLastError());
        return *pad;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    // A press at the pad's centre, a drag of inPixels to the right in steps of 10, and
    // the release there.
    void DragRight(float inPixels, int inKeys = 0)
    {
        Mouse().Hold(inKeys);
        Mouse().Down(kCentreX, kCentreY);
        for (float moved = 10.0f; moved <= inPixels; moved += 10.0f)
            Mouse().Drag(kCentreX + moved, kCentreY);
        Mouse().Up(kCentreX + inPixels, kCentreY);
        Mouse().Hold(0);
        Mouse().Pause();
    }
};
} // namespace

TEST(JoystickFrames, TheFrameFollowsTheGridRowByRowFromTheTopLeft)
{
    struct Case
    {
        int mFrames;
        bool mRotate;
        float mX;
        float mY;
        int mFrame;
    };
    const std::vector<Case> cases{
        {25, false, 0.0f, 1.0f, 1},   {25, false, 1.0f, 0.0f, 25}, {25, false, 0.5f, 0.5f, 13},
        {25, false, 1.0f, 1.0f, 5},   {9, false, 0.0f, 0.0f, 7},   {25, true, 0.5f, 0.5f, 13},
        {25, true, 1.0f, 0.5f, 9},    {25, true, 1.0f, 1.0f, 15},  {25, true, 0.0f, 0.0f, 11},
        {25, true, 1.0f, 0.0f, 3},    {0, false, 0.7f, 0.2f, 1},   {1, false, 0.7f, 0.2f, 1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Joystick::ComputeFrameIndex(test.mFrames, test.mRotate, test.mX, test.mY), test.mFrame)
            << test.mFrames << " " << test.mRotate << " (" << test.mX << ", " << test.mY << ")";

    // A strip that is not a square uses the largest square grid it holds.
    std::set<int> used;
    for (int step = 0; step <= 20; ++step)
        for (int other = 0; other <= 20; ++other)
            used.insert(Joystick::ComputeFrameIndex(24, false, float(step) / 20.0f, float(other) / 20.0f));
    EXPECT_EQ(used.size(), 16u);
    EXPECT_EQ(*used.begin(), 1);
    EXPECT_EQ(*used.rbegin(), 16);
}

TEST(JoystickFrames, TheFrameCountIsTheNumberAfterTheLastUnderscore)
{
    const std::vector<std::pair<std::string, int>> cases{{"bitmap/joystick/pad_25.png", 25},
                                                         {"pad_9.png", 9},
                                                         {"pad_9x.png", 9},
                                                         {"16.png", 16},
                                                         {"pad.png", 0},
                                                         {"pad_a9.png", 0},
                                                         {"my_pads/pad.png", 0}};
    for (const auto& [name, frames] : cases)
        EXPECT_EQ(Joystick::FrameCountFromName(name), frames) << name;
}

TEST_F(JoystickTest, ThePadShowsTheFrameOfItsValuesFromTheGeneratedStrip)
{
    SetValue("PadX", 0.0f);
    SetValue("PadY", 1.0f);
    Joystick& pad = Pad("image=\"bitmap/joystick/pad_25.png\"");
    EXPECT_EQ(pad.GetFrameCount(), 25);
    EXPECT_EQ(pad.GetCurrentFrame(), 1);
    // The knob of the top left frame is drawn at the top left of the pad; the pad's
    // middle keeps the stick's base.
    const juce::Image top = pad.createComponentSnapshot(pad.getLocalBounds());
    EXPECT_GT(top.getPixelAt(25, 25).getRed(), 200);
    SetValue("PadX", 1.0f);
    SetValue("PadY", 0.0f);
    EXPECT_EQ(pad.GetCurrentFrame(), 25);
    const juce::Image bottom = pad.createComponentSnapshot(pad.getLocalBounds());
    EXPECT_LT(bottom.getPixelAt(25, 25).getRed(), 100);
    EXPECT_GT(bottom.getPixelAt(75, 75).getRed(), 200);
}

TEST_F(JoystickTest, DescriptionErrorsStopTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"image=\"bitmap/joystick/stick.png\"", "Attribute (image-nb) required not defined"},
        {"image=\"bitmap/joystick/none_9.png\"", "Can't find image bitmap/joystick/none_9.png for joystick Pad"},
        {"image=\"bitmap/joystick/pad_9.png\" mapping-min=\"0\"", "Attribute (mapping-max) required not defined"},
        {"image=\"bitmap/joystick/pad_9.png\" mapping=\"linear\" mapping-max=\"1\"",
         "Attribute (mapping-min) required not defined"},
        {"image=\"bitmap/joystick/pad_9.png\" rotate=\"yes\"", "Invalid argument for attribute"},
    };
    for (const auto& [attributes, message] : cases)
    {
        EXPECT_FALSE(BuildPad(attributes)) << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << attributes;
    }
    EXPECT_FALSE(BuildPad("image=\"bitmap/joystick/pad_9.png\"", "PadX", ""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Pad: a joystick needs two parameters"));

    Joystick& pad = Pad("image=\"bitmap/joystick/stick.png\" image-nb=\"9\" rotate=\"1\"");
    EXPECT_EQ(pad.GetFrameCount(), 9);
    EXPECT_TRUE(pad.IsRotated());
    EXPECT_EQ(Pad("image=\"bitmap/joystick/pad_9.png\"").GetFrameCount(), 9);
}

TEST_F(JoystickTest, DraggingMovesBothValuesRelativeToWhereTheDragStarted)
{
    Pad();
    DragRight(250.0f);
    EXPECT_FLOAT_EQ(Value("PadX"), 1.0f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.5f);

    SetValue("PadX", 0.2f);
    DragRight(250.0f, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(Value("PadX"), 0.2625f, 1e-6f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.5f);

    // Dragging up raises Y.
    Mouse().Down(kCentreX, kCentreY);
    Mouse().Drag(kCentreX, kCentreY - 25.0f);
    Mouse().Up(kCentreX, kCentreY - 25.0f);
    EXPECT_NEAR(Value("PadY"), 0.6f, 1e-6f);
}

TEST_F(JoystickTest, APressAndADragWithoutMovementLeaveBothValuesAndMakeOneGesturePerAxis)
{
    for (const char* rotate : {"0", "1"})
    {
        Pad(std::string("image=\"bitmap/joystick/pad_9.png\" rotate=\"") + rotate + "\"");
        SetValue("PadX", 0.3f);
        SetValue("PadY", 0.4f);
        // The window only passes on drags that move, so the pointer steps aside and
        // comes back: the last drag event is back where the press was.
        Mouse().Down(kCentreX, kCentreY);
        Mouse().Drag(kCentreX + 1.0f, kCentreY);
        Mouse().Drag(kCentreX, kCentreY);
        Mouse().Up(kCentreX, kCentreY);
        Mouse().Pause();
        EXPECT_FLOAT_EQ(Value("PadX"), 0.3f) << rotate;
        EXPECT_FLOAT_EQ(Value("PadY"), 0.4f) << rotate;
        int begins = 0;
        int ends = 0;
        std::set<Steinberg::Vst::ParamID> begun;
        for (const Edit& edit : mEdits.mEdits)
        {
            begins += edit.mKind == "begin";
            ends += edit.mKind == "end";
            if (edit.mKind == "begin")
                begun.insert(edit.mId);
        }
        EXPECT_EQ(begins, 2) << rotate;
        EXPECT_EQ(ends, 2) << rotate;
        EXPECT_EQ(begun, (std::set<Steinberg::Vst::ParamID>{Id("PadX"), Id("PadY")})) << rotate;
        EXPECT_EQ(mEdits.mEdits.front().mKind, "begin");
        EXPECT_EQ(mEdits.mEdits.back().mKind, "end");
        mEdits.mEdits.clear();
    }
}

TEST_F(JoystickTest, TheRotatedPadTurnsTheDragWithItsGrid)
{
    Pad("image=\"bitmap/joystick/pad_9.png\" rotate=\"1\"");
    SetValue("PadX", 0.5f);
    SetValue("PadY", 0.5f);
    // Right on the screen is towards X = 1, Y = 1 on the turned grid.
    DragRight(100.0f);
    EXPECT_NEAR(Value("PadX"), 0.9f, 1e-5f);
    EXPECT_NEAR(Value("PadY"), 0.9f, 1e-5f);
}

TEST_F(JoystickTest, ADoubleClickRecentresOnlyWhenBothParametersAreResetable)
{
    SetValue("Fixed", 0.3f);
    SetValue("PadX", 0.9f);
    Pad("image=\"bitmap/joystick/pad_9.png\"", "PadX", "Fixed");
    Mouse().DoubleClick(kCentreX, kCentreY);
    Mouse().Pause();
    EXPECT_FLOAT_EQ(Value("PadX"), 0.9f);
    EXPECT_FLOAT_EQ(Value("Fixed"), 0.3f);

    SetValue("PadY", 0.1f);
    Pad();
    Mouse().DoubleClick(kCentreX, kCentreY);
    EXPECT_FLOAT_EQ(Value("PadX"), 0.5f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.5f);
}

TEST_F(JoystickTest, InMidiLearnModeThePadTakesNoDrag)
{
    Joystick& pad = Pad();
    SetValue("PadX", 0.2f);
    pad.GetOverlay(0).SetLearnVisible(true);
    DragRight(100.0f);
    Mouse().DoubleClick(kCentreX, kCentreY);
    EXPECT_FLOAT_EQ(Value("PadX"), 0.2f);
    EXPECT_FLOAT_EQ(Value("PadY"), 0.5f);
}

TEST_F(JoystickTest, ValueTextsUseEachParametersMappingOrTheElementsOwn)
{
    SetValue("Cut", 0.5f);
    SetValue("Res", 0.25f);
    Joystick& own = Pad("image=\"bitmap/joystick/pad_9.png\" mapping-precision=\"1\"", "Cut", "Res");
    EXPECT_EQ(own.GetValueText(Id("Cut")), "120.0");
    EXPECT_EQ(own.GetValueText(Id("Res")), "-0.5");
    EXPECT_EQ(own.GetXMapping().GetFineTunePrecision(), 1);
    JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos infos;
    own.AppendParamDisplayInfo(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, std::int32_t(Id("Cut")));
    EXPECT_EQ(infos[0].mText, "X:120.000, Y:-0.500");

    Joystick& given = Pad("image=\"bitmap/joystick/pad_9.png\" mapping-min=\"0\" mapping-max=\"10\"", "Cut", "Res");
    EXPECT_EQ(given.GetValueText(Id("Cut")), "5.00");
    EXPECT_EQ(given.GetValueText(Id("Res")), "2.50");
}
} // namespace Brevoni::WrapperLib::Testing
