// The picture keyboard built by the edit controller's builder over note parameters:
// its picture folders, velocities, drags between keys, pictures following values
// written from anywhere, and the spacing pass. Presses go through the window's peer.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/KeyboardKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::IKeyboard;
using JuceBrevoniLib::Keyboard;
using JuceBrevoniLib::KeyboardKey;
using testing::ElementsAreArray;
using testing::HasSubstr;

constexpr float kStep = IKeyboard::kVelocityStep;

// Note parameters K36 to K84 (consecutive ids), and a discrete one.
Description KeyboardInstrument()
{
    Description description;
    for (int note = 36; note <= 84; ++note)
        description.mVst += "<param name=\"K" + std::to_string(note) + "\" defaultvalnorm=\"0\"/>";
    description.mVst += "<param name=\"Stepped\"><item text=\"A\"/><item text=\"B\"/></param>";
    // MIDI learn stays off: presses are the widgets' own.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

std::vector<EditCallRecorder::Call> Gestures(const std::vector<std::pair<uint32_t, double>>& inWrites)
{
    std::vector<EditCallRecorder::Call> calls;
    for (const auto& [id, value] : inWrites)
        for (const EditCallRecorder::Call& call : EditCallRecorder::Gesture(id, value))
            calls.push_back(call);
    return calls;
}

class KeyboardTest : public BuiltPanelTest
{
protected:
    KeyboardTest() : BuiltPanelTest(KeyboardInstrument(), "keyboard_gui.xml") {}

    static std::filesystem::path Generated(const std::string& inName)
    {
        return std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/keyboard" / inName;
    }

    // The generated folder of notes 36 to 96, white keys 24 px apart from x = 0.
    void CopyGeneratedKeys(const std::string& inFolder)
    {
        std::filesystem::copy(Generated("keys"), mResources / inFolder);
    }

    // A folder holding "info.txt" only.
    std::filesystem::path MarkedFolder(const std::string& inFolder)
    {
        Write(inFolder + "/info.txt", "");
        return mResources / inFolder;
    }

    // One picture of the drawn keyboard's (white 23 x 120, black 14 x 76) under a name.
    void AddPicture(const std::string& inFolder, const std::string& inFile, const std::string& inPicture)
    {
        std::filesystem::copy_file(Generated("soft") / (inPicture + ".png"), mResources / inFolder / inFile,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Both pictures of a note at x, of its own colour.
    void AddKey(const std::string& inFolder, int inNote, int inX)
    {
        const std::string colour = IKeyboard::IsBlackNote(inNote) ? "black" : "white";
        const std::string bounds = std::to_string(inNote) + "_bounds_" + std::to_string(inX) + ".png";
        AddPicture(inFolder, "key_up_" + bounds, colour + "_released");
        AddPicture(inFolder, "key_down_" + bounds, colour + "_pressed");
    }

    static std::string Element(const std::string& inFolder, int inFirst, int inCount,
                               const std::string& inMore = "", const std::string& inParam = "K60")
    {
        return "<keyboard title=\"kbd\" x=\"0\" y=\"0\" w=\"200\" h=\"120\" param=\"" + inParam + "\" img-path=\""
               + inFolder + "\" midi-first=\"" + std::to_string(inFirst) + "\" nb-keys=\"" + std::to_string(inCount)
               + "\" " + inMore + "/>";
    }

    // The keys are the keyboard's children, named after it and their note.
    KeyboardKey& Key(int inNote)
    {
        auto* key = dynamic_cast<KeyboardKey*>(Get<Keyboard>("kbd").GetChild("kbd_" + std::to_string(inNote), false));
        EXPECT_NE(key, nullptr) << inNote;
        return *key;
    }
};
} // namespace

TEST_F(KeyboardTest, PictureFoldersAreReadByTheirNamesAndRefusedWhenMalformedOrShort)
{
    const std::filesystem::path accepted = MarkedFolder("accepted");
    AddKey("accepted", 60, 0);
    AddKey("accepted", 61, 301);
    Write("accepted/info_old.txt", "skipped like the marker");
    AddKey("accepted", 20, 900);
    std::filesystem::create_directories(accepted / "sub_folder");
    ASSERT_TRUE(Build(Element("accepted", 60, 2, "scale-keys-pos-x=\"0.5\""))) << mBuilder->GetLastError();
    auto& keyboard = Get<Keyboard>("kbd");
    ASSERT_EQ(keyboard.GetKeys().size(), 2u);
    EXPECT_EQ(keyboard.GetKeys().count(20), 0u);
    EXPECT_EQ(Key(61).getX(), 150);

    MarkedFolder("malformed");
    AddPicture("malformed", "key_up_61_40_bounds.png", "white_released");
    EXPECT_FALSE(BuildAfresh(Element("malformed", 61, 1)));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND /"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("/malformed/key_up_61_40_bounds.png"));

    MarkedFolder("empty");
    EXPECT_FALSE(BuildAfresh(Element("empty", 60, 1)));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Nb keys in xml (1) is different of nb resources files (0)"));

    // A note with its released picture only has no pressed one to show.
    MarkedFolder("half");
    AddPicture("half", "key_up_60_bounds_0.png", "white_released");
    EXPECT_FALSE(BuildAfresh(Element("half", 60, 1)));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Can't find image  for keyboard kbd"));

    EXPECT_FALSE(BuildAfresh(Element("accepted", 60, 2, "", "Stepped")));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                          "inactive due to a velocity < 0.5"));
}

// Building the keys of an empty keyboard reads no record of a lowest key.
TEST_F(KeyboardTest, AKeyboardWithoutKeysBuildsNone)
{
    MarkedFolder("empty");
    ASSERT_TRUE(Build(Element("empty", 60, 0))) << mBuilder->GetLastError();
    auto& keyboard = Get<Keyboard>("kbd");
    EXPECT_TRUE(keyboard.GetKeys().empty());
    EXPECT_EQ(keyboard.getNumChildComponents(), 0);
}

TEST_F(KeyboardTest, VelocityGrowsDownTheKeyAndBlackKeysReachTheTopHalfWayDown)
{
    MarkedFolder("none");
    ASSERT_TRUE(Build(Element("none", 60, 0))) << mBuilder->GetLastError();
    auto& keyboard = Get<Keyboard>("kbd");
    struct Case
    {
        bool mBlack;
        bool mPlain;
        int mY;
        int mExpected;
    };
    for (const Case& test : {Case{false, false, 0, 1}, Case{false, false, 120, 127}, Case{false, false, 60, 63},
                             Case{true, false, 38, 127}, Case{true, false, 19, 63}, Case{true, true, 38, 63},
                             Case{false, false, 500, 127}})
        EXPECT_EQ(keyboard.ComputeVelocity(test.mBlack, test.mPlain, test.mY, test.mBlack ? 76 : 120), test.mExpected)
            << test.mBlack << " " << test.mPlain << " " << test.mY;
}

// Front to back: without transparency every key lies over its higher neighbour; with
// it, the lower half lies over the upper half and under its own higher neighbours.
TEST_F(KeyboardTest, TransparencyDecidesWhichKeysLieInFront)
{
    CopyGeneratedKeys("keys");
    struct Case
    {
        std::string mAttributes;
        std::vector<int> mFrontToBack;
    };
    for (const Case& test : {Case{"", {60, 61, 62, 63}}, Case{"transparency=\"1\"", {61, 60, 62, 63}}})
    {
        ASSERT_TRUE(BuildAfresh(Element("keys", 60, 4, test.mAttributes))) << mBuilder->GetLastError();
        auto& keyboard = Get<Keyboard>("kbd");
        std::vector<int> frontToBack;
        for (int index = keyboard.getNumChildComponents() - 1; index >= 0; --index)
            frontToBack.push_back(dynamic_cast<KeyboardKey&>(*keyboard.getChildComponent(index)).GetNote());
        EXPECT_EQ(frontToBack, test.mFrontToBack) << test.mAttributes;
    }
}

// Keys 60 to 72 of the generated folder, all 120 px tall: white keys 24 px apart from
// x = 0, the black key 61 from x = 16 to 30, opaque down to 76 px, lying over key 62
// but under key 60.
TEST_F(KeyboardTest, PressesPlayInOneGestureAndADragMovesTheNoteOnlyWhenItEntersAnotherKey)
{
    CopyGeneratedKeys("keys");
    ASSERT_TRUE(Build(Element("keys", 60, 13))) << mBuilder->GetLastError();
    auto& keyboard = Get<Keyboard>("kbd");
    EXPECT_EQ(keyboard.GetKeys().size(), 13u);
    const uint32_t k60 = Id("K60");
    const uint32_t k61 = Id("K61");
    TestSupport::InjectedMouse mouse(mView);

    mouse.Click(10, 0);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(Gestures({{k60, 1 * kStep}, {k60, 0.0}})));
    mouse.Pause();
    mouse.Click(26, 60);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(Gestures({{k61, 127 * kStep}, {k61, 0.0}})));
    mouse.Pause();
    // The key's last row of pixels: 119 / 120 of its height.
    mouse.Click(10, 119);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(Gestures({{k60, 125 * kStep}, {k60, 0.0}})));

    mouse.Pause();
    mouse.Down(10, 40);
    EXPECT_EQ(keyboard.GetCurrentKey(), 60);
    EXPECT_TRUE(Key(60).GetToggleState());
    mEdits.Take();
    // The gap between keys 60 and 62, below the black key, is no key.
    mouse.Drag(23, 100);
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_EQ(keyboard.GetCurrentKey(), 60);
    // The plain ratio of the height in the first key (40) to the new key's 120 px,
    // without the black key's doubling.
    mouse.Drag(26, 40);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(Gestures({{k60, 0.0}, {k61, 42 * kStep}})));
    EXPECT_EQ(keyboard.GetCurrentKey(), 61);
    mouse.Up(26, 40);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(Gestures({{k61, 0.0}})));
    EXPECT_FALSE(Key(61).GetToggleState());

    mLog.Clear();
    keyboard.NoteOffMouse();
    EXPECT_TRUE(mLog.Contains("Midi Note sent not enabled on Keyboard\n[LOG] ## mCurrentKey = -1"))
        << testing::PrintToString(mLog.GetLines());
    keyboard.NoteOnMouse(20, 100);
    EXPECT_TRUE(mLog.Contains("Midi Note sent not enabled on Keyboard\n[LOG] ## inKeyNum = 20"));
    EXPECT_TRUE(mEdits.Take().empty());
}

// Key 64's pressed picture is narrower than its released one once both are scaled to
// the keyboard's height.
TEST_F(KeyboardTest, AValueFromTheHostShowsThePressedPictureAtItsBoundsAndZeroRestoresTheReleasedOne)
{
    MarkedFolder("narrow");
    AddPicture("narrow", "key_up_64_bounds_0.png", "white_released");
    AddPicture("narrow", "key_down_64_bounds_0.png", "black_pressed");
    ASSERT_TRUE(Build(Element("narrow", 64, 1, "", "K64"))) << mBuilder->GetLastError();
    auto& keyboard = Get<Keyboard>("kbd");
    KeyboardKey& key = Key(64);
    const Keyboard::KeyInfo& info = keyboard.GetKeys().at(64);
    EXPECT_EQ(info.mPressedWidth, 22);
    EXPECT_EQ(info.mReleasedWidth, 23);
    const juce::Colour released = Paint(key).getPixelAt(11, 60);

    SetFromHost("K64", 0.5f);
    EXPECT_TRUE(key.GetToggleState());
    EXPECT_EQ(key.getBounds(), juce::Rectangle<int>(info.mPressedX, 0, 22, 120));
    EXPECT_NE(Paint(key).getPixelAt(11, 60), released);
    EXPECT_TRUE(mEdits.Take().empty());

    SetFromHost("K64", 0.0f);
    EXPECT_FALSE(key.GetToggleState());
    EXPECT_EQ(key.getBounds(), juce::Rectangle<int>(info.mReleasedX, 0, 23, 120));
    EXPECT_EQ(Paint(key).getPixelAt(11, 60), released);
}

// White keys 60, 62, 64 and 65 at 0, 26, 53 and 79, 23 px wide: gaps of 3, 4 and 3.
TEST_F(KeyboardTest, TheSpacingPassEvensTheWhiteKeyGaps)
{
    MarkedFolder("gaps");
    for (const auto& [note, x] : {std::pair{60, 0}, std::pair{61, 16}, std::pair{62, 26}, std::pair{63, 45},
                                  std::pair{64, 53}, std::pair{65, 79}})
        AddKey("gaps", note, x);
    struct Case
    {
        std::string mAttributes;
        std::vector<int> mWhiteWidths;
    };
    for (const Case& test : {Case{"", {23, 23, 23, 23}}, Case{"adjust-spacing=\"1\"", {23, 24, 23, 23}},
                             Case{"adjust-spacing=\"1\" minimal-spacing=\"5\"", {21, 22, 21, 23}}})
    {
        ASSERT_TRUE(BuildAfresh(Element("gaps", 60, 6, test.mAttributes))) << mBuilder->GetLastError();
        const Keyboard::KeyMap& keys = Get<Keyboard>("kbd").GetKeys();
        std::vector<int> widths;
        for (const int note : {60, 62, 64, 65})
        {
            widths.push_back(keys.at(static_cast<uint32_t>(note)).mReleasedWidth);
            EXPECT_EQ(keys.at(static_cast<uint32_t>(note)).mKey->getWidth(), widths.back()) << note;
        }
        EXPECT_EQ(widths, test.mWhiteWidths) << test.mAttributes;
    }
}
} // namespace Brevoni::WrapperLib::Testing
