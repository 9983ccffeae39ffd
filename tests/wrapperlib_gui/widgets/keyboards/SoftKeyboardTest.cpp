// The drawn keyboard built by the edit controller's builder over note parameters: the
// uneven black keys, the darkened inactive keys, presses and drags written without
// gestures, the margin that scales with the width, and the ranges it refuses.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/keyboards/SoftKeyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::IKeyboard;
using JuceBrevoniLib::SoftKeyboard;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr float kStep = IKeyboard::kVelocityStep;

Description NotesInstrument()
{
    Description description;
    for (int note = 48; note <= 84; ++note)
        description.mVst += "<param name=\"K" + std::to_string(note) + "\" defaultvalnorm=\"0\"/>";
    // MIDI learn stays off: presses are the widgets' own.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

EditCallRecorder::Call Perform(uint32_t inId, double inValue)
{
    return {"perform", inId, inValue};
}

class SoftKeyboardTest : public BuiltPanelTest
{
protected:
    SoftKeyboardTest() : BuiltPanelTest(NotesInstrument(), "softkeyboard_gui.xml")
    {
        // White pictures 23 x 120, black ones 14 x 76.
        std::filesystem::copy(std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/keyboard/soft", mResources / "soft");
        mPanelSize = {800, 300};
    }

    // 12 keys from 60 on a 700 x 120 keyboard: seven white keys 100 px apart, black keys
    // int(14 * 100 / 23) = 60 px wide and 76 px tall.
    static std::string Element(const std::string& inMore, int inCount = 12, int inFirst = 60,
                               const std::string& inBlackReleased = "soft/black_released.png")
    {
        return "<soft-keyboard title=\"sk\" x=\"0\" y=\"0\" w=\"700\" h=\"120\" param=\"K" + std::to_string(inFirst)
               + "\" nb-keys=\"" + std::to_string(inCount) + "\" first-midi-note=\"" + std::to_string(inFirst)
               + "\" black-released=\"" + inBlackReleased
               + "\" black-pressed=\"soft/black_pressed.png\" white-released=\"soft/white_released.png\" "
                 "white-pressed=\"soft/white_pressed.png\" white-margin=\"2\" "
               + inMore + "/>";
    }

    static std::string Without(std::string inText, const std::string& inPart)
    {
        return inText.erase(inText.find(inPart), inPart.size());
    }

    static bool IsNearColour(juce::Colour inActual, juce::Colour inExpected)
    {
        return std::abs(inActual.getRed() - inExpected.getRed()) <= 2
               && std::abs(inActual.getGreen() - inExpected.getGreen()) <= 2
               && std::abs(inActual.getBlue() - inExpected.getBlue()) <= 2;
    }
};
} // namespace

TEST_F(SoftKeyboardTest, BlackKeysSitUnevenlyLeftOfTheWhiteKeyAfterThem)
{
    ASSERT_TRUE(Build(Element(""))) << mBuilder->GetLastError();
    auto& keyboard = Get<SoftKeyboard>("sk");
    const std::vector<SoftKeyboard::KeyRect>& rects = keyboard.GetKeyRects();
    ASSERT_EQ(rects.size(), 12u);
    EXPECT_EQ(keyboard.GetBlackKeyHeight(), 76);
    EXPECT_EQ(keyboard.GetMargin(), 2);
    // White keys of notes 60, 62, 64, 65, 67, 69 and 71, each 100 px less the margin.
    const int whites[] = {0, 2, 4, 5, 7, 9, 11};
    for (int w = 0; w < 7; ++w)
    {
        EXPECT_EQ(rects[static_cast<size_t>(whites[w])].mLeft, 100 * w) << whites[w];
        EXPECT_EQ(rects[static_cast<size_t>(whites[w])].mRight, 100 * w + 98) << whites[w];
    }
    // Each black key lies a fraction of its 60 px left of the next white key.
    struct Case
    {
        int mKey;
        float mFraction;
    };
    for (const Case& test : {Case{1, 0.6f}, Case{3, 0.4f}, Case{6, 0.6f}, Case{8, 0.5f}, Case{10, 0.4f}})
    {
        const int nextWhite = rects[static_cast<size_t>(test.mKey + 1)].mLeft;
        EXPECT_EQ(rects[static_cast<size_t>(test.mKey)].mLeft, nextWhite - static_cast<int>(60 * test.mFraction))
            << test.mKey;
        EXPECT_EQ(rects[static_cast<size_t>(test.mKey)].mRight, rects[static_cast<size_t>(test.mKey)].mLeft + 60);
    }
    // Black keys win where they lie over white ones; below them the white key answers.
    EXPECT_EQ(keyboard.KeyAt({70, 30}), 1);
    EXPECT_EQ(keyboard.KeyAt({70, 100}), 0);
    EXPECT_EQ(keyboard.KeyAt({99, 100}), -1);

    // A range ending on a black key leaves it without a place.
    ASSERT_TRUE(BuildAfresh(Element("", 2))) << mBuilder->GetLastError();
    auto& short_ = Get<SoftKeyboard>("sk");
    EXPECT_GT(short_.GetKeyRects()[1].mLeft, short_.GetKeyRects()[1].mRight);
    EXPECT_EQ(short_.KeyAt({0, 10}), 0);
}

// The keyboard opens no gesture of its own; the host records each press as the user's
// edit, in one gesture per key that the press's action holds.
TEST_F(SoftKeyboardTest, PressesWriteTheVelocityAsTheUsersEditsAndInactiveKeysAreDarkenedAndDeaf)
{
    ASSERT_TRUE(Build(Element("first-active-midi-note=\"64\""))) << mBuilder->GetLastError();
    auto& keyboard = Get<SoftKeyboard>("sk");
    TestSupport::InjectedMouse mouse(mView);

    // The black key 66 at half its height, the white 64 half-way down; presses on the
    // inactive 60, 61 and 63 write nothing.
    const int middleOf66 = (keyboard.GetKeyRects()[6].mLeft + keyboard.GetKeyRects()[6].mRight) / 2;
    const int middleOf63 = (keyboard.GetKeyRects()[3].mLeft + keyboard.GetKeyRects()[3].mRight) / 2;
    for (const juce::Point<int> point : {juce::Point<int>(middleOf66, 38), juce::Point<int>(250, 60),
                                         juce::Point<int>(30, 100), juce::Point<int>(70, 30),
                                         juce::Point<int>(middleOf63, 30)})
    {
        mouse.Click(static_cast<float>(point.x), static_cast<float>(point.y));
        mouse.Pause();
        FinishAction();
    }
    const EditCallRecorder::Call begin66{"begin", Id("K66")};
    const EditCallRecorder::Call end66{"end", Id("K66")};
    const EditCallRecorder::Call begin64{"begin", Id("K64")};
    const EditCallRecorder::Call end64{"end", Id("K64")};
    EXPECT_THAT(mEdits.Take(), ElementsAre(begin66, Perform(Id("K66"), 63 * kStep), Perform(Id("K66"), 0.0), end66,
                                           begin64, Perform(Id("K64"), 63 * kStep), Perform(Id("K64"), 0.0), end64));

    // A drag from 64 across the gap beside it releases it; onto 65 plays with the
    // plain ratio of the keyboard's height.
    mouse.Down(250, 60);
    mouse.Drag(299, 60);
    mouse.Drag(310, 90);
    mouse.Up(310, 90);
    FinishAction();
    EXPECT_THAT(mEdits.Take(), ElementsAre(begin64, Perform(Id("K64"), 63 * kStep), Perform(Id("K64"), 0.0),
                                           EditCallRecorder::Call{"begin", Id("K65")}, Perform(Id("K65"), 95 * kStep),
                                           Perform(Id("K65"), 0.0), end64, EditCallRecorder::Call{"end", Id("K65")}));

    // The white keys 60 and 62 are shaded up to 62's right edge, the black keys over
    // them are not, and 64 is not.
    const juce::Image picture = Paint(keyboard);
    const juce::Colour white = picture.getPixelAt(250, 100);
    const juce::Colour black = picture.getPixelAt(600, 30);
    EXPECT_TRUE(IsNearColour(picture.getPixelAt(30, 100), white.overlaidWith(juce::Colour(0x7F000000u))))
        << picture.getPixelAt(30, 100).toString();
    EXPECT_TRUE(IsNearColour(picture.getPixelAt(130, 100), white.overlaidWith(juce::Colour(0x7F000000u))));
    EXPECT_TRUE(IsNearColour(picture.getPixelAt(70, 30), black)) << picture.getPixelAt(70, 30).toString();
    EXPECT_TRUE(IsNearColour(picture.getPixelAt(middleOf63, 30), black));
}

TEST_F(SoftKeyboardTest, ParameterValuesShowTheKeysPressedAndTheMarginFollowsTheWidth)
{
    ASSERT_TRUE(Build(Element(""))) << mBuilder->GetLastError();
    auto& keyboard = Get<SoftKeyboard>("sk");
    const juce::Colour released = Paint(keyboard).getPixelAt(450, 100);
    for (const float value : {0.3f, 1.0f})
    {
        SetFromHost("K67", value);
        EXPECT_TRUE(keyboard.IsPressed(7)) << value;
    }
    EXPECT_NE(Paint(keyboard).getPixelAt(450, 100), released);
    SetFromHost("K67", 0.0f);
    EXPECT_FALSE(keyboard.IsPressed(7));
    EXPECT_EQ(Paint(keyboard).getPixelAt(450, 100), released);
    EXPECT_TRUE(mEdits.Take().empty());

    keyboard.setSize(1400, 240);
    EXPECT_EQ(keyboard.GetMargin(), 4);
    EXPECT_EQ(keyboard.GetKeyRects()[0].mRight, 196);
    EXPECT_EQ(keyboard.GetBlackKeyHeight(), 152);
}

TEST_F(SoftKeyboardTest, RangesWithoutKeysOrWithoutWhiteKeysAndMissingPicturesAreRefused)
{
    struct Case
    {
        std::string mElement;
        std::string mError;
    };
    for (const Case& test :
         {Case{Element("", 0), "soft-keyboard sk: nb-keys must be at least 1, not 0"},
          Case{Element("", -3), "soft-keyboard sk: nb-keys must be at least 1, not -3"},
          Case{Element("", 1, 61), "soft-keyboard sk: the keys from note 61 hold no white key"},
          Case{Element("", 12, 60, "soft/none.png"), "Can't find image soft/none.png for soft-keyboard sk"},
          Case{Without(Element(""), "white-margin=\"2\""), "sk: Attribute (white-margin) required not defined"}})
    {
        EXPECT_FALSE(BuildAfresh(test.mElement)) << test.mElement;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError)) << test.mElement;
    }
}
} // namespace Brevoni::WrapperLib::Testing
